#pragma once

// Shared steps of the plain records' JSON: their generic fields and their
// required fields.

#include <cstdint>
#include <string>

#include <brevant/foundation/GenericEntityStruct.h>

#include "foundation/CheckedNumbers.h"
#include "foundation/JsonReading.h"

namespace Brevant::Impl {

/// A new object holding "genericFields", written also when there are none.
inline json recordJSON(const GenericEntityStruct& record) {
  json target(json::value_t::object);
  json& fields = target["genericFields"];
  fields = json::object();
  for (const auto& [name, value] : record.genericFields) fields.emplace(name, value);
  return target;
}

/// Replaces the generic fields when the document holds them.
inline void readRecordFields(const json& document, GenericEntityStruct& record) {
  getOptionalField(document, "genericFields", record.genericFields);
}

inline void readRequired(const json& document, const char* key, std::string& text) {
  text = document.at(key).get<std::string>();
}

inline void readRequired(const json& document, const char* key, std::int32_t& number) {
  number = checkedNumber<std::int32_t>(document.at(key), "int");
}

inline void readRequired(const json& document, const char* key, bool& flag) {
  flag = document.at(key).get<bool>();
}

/// The library's conversion to double also takes a boolean; this one wants a number.
inline void readRequired(const json& document, const char* key, double& number) {
  const json& value = document.at(key);
  if (!value.is_number()) {
    throw json::type_error::create(
        302, std::string("type must be number, but is ") + value.type_name(), &value);
  }
  number = value.get<double>();
}

}  // namespace Brevant::Impl
