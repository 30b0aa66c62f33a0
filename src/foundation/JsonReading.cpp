#include "foundation/JsonReading.h"

#include <hxl/hxlJSON.h>

#include "foundation/JsonNesting.h"

namespace Brevant::Impl {

bool getOptionalField(const json& document, const char* name, std::string& text) {
  if (!hxl::JSON::hasField(document, name)) return false;
  const json& value = document.at(name);
  if (!value.is_string()) return false;
  text = value.get_ref<const std::string&>();
  return true;
}

bool getOptionalField(const json& document, const char* name,
                      std::map<std::string, json>& fields) {
  if (!hxl::JSON::hasField(document, name)) return false;
  const json& value = document.at(name);
  requireBoundedNesting(value);
  fields = value.get<std::map<std::string, json>>();
  return true;
}

}  // namespace Brevant::Impl
