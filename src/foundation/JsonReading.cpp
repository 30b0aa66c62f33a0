#include "foundation/JsonReading.h"

#include <string_view>

#include "foundation/JsonNesting.h"

namespace Brevant::Impl {

bool getOptionalField(const json& document, const char* name, std::string& text) {
  // The toolkit's presence test (only an object holding the key) in the same
  // look-up that fetches the value: the registry reader calls this for every
  // entity it reads.
  if (name == nullptr || !document.is_object()) return false;
  const auto& members = document.get_ref<const json::object_t&>();
  const auto found = members.find(std::string_view(name));
  if (found == members.end() || !found->second.is_string()) return false;
  text = found->second.get_ref<const std::string&>();
  return true;
}

bool getOptionalField(const json& document, const char* name, std::map<std::string, json>& fields) {
  // One look-up for the presence test and the value.
  if (name == nullptr || !document.is_object()) return false;
  const auto& members = document.get_ref<const json::object_t&>();
  const auto found = members.find(std::string_view(name));
  if (found == members.end()) return false;
  requireBoundedNesting(found->second);
  fields = found->second.get<std::map<std::string, json>>();
  return true;
}

}  // namespace Brevant::Impl
