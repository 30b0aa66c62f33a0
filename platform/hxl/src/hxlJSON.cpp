/*
 * Tests key presence in a JSON object; a field holding null counts.
 */
#include <hxl/hxlJSON.h>

namespace hxl {
namespace JSON {

bool hasField(const nlohmann::json& value, const char* key) {
  return key != nullptr && value.is_object() && value.find(key) != value.end();
}

}  // namespace JSON
}  // namespace hxl
