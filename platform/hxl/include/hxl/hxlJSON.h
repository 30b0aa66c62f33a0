#pragma once

#include <nlohmann/json.hpp>

namespace hxl {
namespace JSON {

/// True only when `value` is an object holding `key`; a null key is absent.
bool hasField(const nlohmann::json& value, const char* key);

}  // namespace JSON
}  // namespace hxl
