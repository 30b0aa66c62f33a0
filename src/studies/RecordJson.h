#pragma once

// Shared steps of the plain records' JSON: their generic fields and their
// 32-bit numbers.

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

}  // namespace Brevant::Impl
