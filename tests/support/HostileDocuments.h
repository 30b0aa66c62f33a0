#pragma once

// One valid document per class, changed one key at a time: the key missing,
// then holding each JSON kind in turn. What the class's reader and the class
// registry must raise follows from how the reader takes the key; whatever
// they accept must write, read and write again to the same text.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <brevant/foundation/Exception.h>
#include <brevant/foundation/JsonSerializable.h>

#include "support/Thrown.h"

namespace Brevant::Testing {

using DocumentReader = std::function<std::shared_ptr<JsonSerializable>(const json&)>;

/// How a reader takes a key.
enum class KeyKind {
  Text,           ///< required JSON string
  OptionalText,   ///< a string replaces the default; anything else is passed over
  Flag,           ///< required JSON boolean
  Integer,        ///< required number, or boolean, within the 32-bit range
  Number,         ///< required JSON number
  VersionNumber,  ///< required JSON integer from 0 to 2^32-1
  Entity,         ///< required: null, or an entity document
  PresentEntity,  ///< optional; when present, an entity document
  Entities,       ///< required array of entity documents
  Texts,          ///< required array of strings
  TextMap,        ///< required object of strings
  GenericFields,  ///< optional object
  Record,         ///< required object, its keys read with at(): `firstKey` is read first
  LenientRecord,  ///< required; only strings under its own optional keys are taken
  EnumText,       ///< required; a value outside the table reads as its first row
  Models,         ///< required; each element, or a single value itself, a model document
};

struct Key {
  const char* pointer;
  KeyKind kind;
  const char* firstKey = "";
};

struct ClassDocument {
  const char* name;  ///< the JSON type, as the registry names it
  DocumentReader create;
  std::string document;
  std::vector<Key> keys;
};

/// What the class registry makes of an error of the class's own reader.
inline std::string throughRegistry(const char* className, const std::string& error) {
  if (error == "none") return error;
  return std::string("Exception 13: For Class: ") + className +
         " Error: " + error.substr(error.find(": ") + 2);
}

inline std::string typeError(const std::string& expected, const json& sample) {
  return "json.type_error: [json.exception.type_error.302] type must be " + expected + ", but is " +
         sample.type_name();
}

inline std::string atError(const json& sample) {
  return std::string("json.type_error: [json.exception.type_error.304] cannot use at() with ") +
         sample.type_name();
}

inline const std::string kNoClassField = "Exception 13: Missing _s11n_class_field_ field";

inline bool isRequired(KeyKind kind) {
  return kind != KeyKind::OptionalText && kind != KeyKind::PresentEntity &&
         kind != KeyKind::GenericFields;
}

/// What reading raises with `sample` at the key; "none" when it reads.
inline std::string expectedError(const Key& key, const json& sample) {
  switch (key.kind) {
    case KeyKind::Text:
      return sample.is_string() ? "none" : typeError("string", sample);
    case KeyKind::OptionalText:
    case KeyKind::EnumText:
    case KeyKind::LenientRecord:
      return "none";
    case KeyKind::Flag:
      return sample.is_boolean() ? "none" : typeError("boolean", sample);
    case KeyKind::Integer:
      return sample.is_number() || sample.is_boolean() ? "none" : typeError("number", sample);
    case KeyKind::Number:
      return sample.is_number() ? "none" : typeError("number", sample);
    case KeyKind::VersionNumber: {
      if (!sample.is_number_integer()) {
        return std::string(
                   "json.type_error: [json.exception.type_error.302] type must be an "
                   "integer, but is ") +
               sample.type_name();
      }
      if (sample.get<long long>() >= 0) return "none";
      const json::json_pointer at(key.pointer);
      return "json.out_of_range: [json.exception.out_of_range.406] version number '" + at.back() +
             "' out of range: " + sample.dump();
    }
    case KeyKind::Entity:
      return sample.is_null() ? "none" : kNoClassField;
    case KeyKind::PresentEntity:
      return kNoClassField;
    case KeyKind::Entities:
      if (!sample.is_array()) return typeError("array", sample);
      return sample.empty() ? "none" : kNoClassField;
    case KeyKind::Texts:
      if (!sample.is_array()) return typeError("array", sample);
      return sample.empty() ? "none" : typeError("string", sample.at(0));
    case KeyKind::TextMap:
      if (!sample.is_object()) return typeError("object", sample);
      return sample.empty() ? "none" : typeError("string", sample.begin().value());
    case KeyKind::GenericFields:
      return sample.is_object() ? "none" : typeError("object", sample);
    case KeyKind::Record:
      if (!sample.is_object()) return atError(sample);
      return std::string("json.out_of_range: [json.exception.out_of_range.403] key '") +
             key.firstKey + "' not found";
    case KeyKind::Models:
      if (sample.is_null()) return "none";
      if (!sample.is_structured()) return atError(sample);
      return sample.empty() ? "none" : atError(sample.begin().value());
  }
  return "?";
}

/// The JSON kinds each key is given in turn.
inline const std::vector<json>& kindSamples() {
  static const std::vector<json> samples = {
      nullptr,        true,          7, -7, 2.5, "x", json::array(), json::array({1}),
      json::object(), json{{"a", 1}}};
  return samples;
}

inline std::string writtenText(const JsonSerializable& entity) {
  json document;
  entity.toJSON(document);
  return document.dump();
}

/// Reads, writes, reads the written text and writes again: both texts agree.
inline void expectStableRoundTrip(const DocumentReader& read, const json& document) {
  const std::shared_ptr<JsonSerializable> first = read(document);
  ASSERT_NE(first, nullptr);
  const std::string text = writtenText(*first);
  const std::shared_ptr<JsonSerializable> second = read(json::parse(text));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(writtenText(*second), text);
}

/// Checks `changed` through the class's reader and through the registry.
inline void expectRead(const ClassDocument& cls, const json& changed, const std::string& error) {
  const DocumentReader registry = [](const json& d) { return JsonSerializable::fromJSON(d); };
  EXPECT_EQ(thrown([&] { cls.create(changed); }), error);
  EXPECT_EQ(thrown([&] { registry(changed); }), throughRegistry(cls.name, error));
  if (error == "none") {
    expectStableRoundTrip(cls.create, changed);
    expectStableRoundTrip(registry, changed);
  }
}

inline void expectEveryKeyChecked(const ClassDocument& cls) {
  const json base = json::parse(cls.document);
  SCOPED_TRACE(cls.name);
  expectRead(cls, base, "none");
  for (const Key& key : cls.keys) {
    const json::json_pointer at(key.pointer);
    SCOPED_TRACE(key.pointer);
    ASSERT_TRUE(base.contains(at));
    json missing = base;
    missing[at.parent_pointer()].erase(at.back());
    expectRead(cls, missing,
               isRequired(key.kind) ? "json.out_of_range: [json.exception.out_of_range.403] key '" +
                                          at.back() + "' not found"
                                    : "none");
    for (const json& sample : kindSamples()) {
      SCOPED_TRACE(sample.dump());
      json changed = base;
      changed[at] = sample;
      expectRead(cls, changed, expectedError(key, sample));
    }
  }
}

}  // namespace Brevant::Testing
