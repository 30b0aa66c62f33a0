/*
 * Starts an entity's JSON as an object tagged with its type name, and reads entities back through
 * the factory registry.
 */
#include <brevant/foundation/JsonSerializable.h>

#include "foundation/ClassRegistry.h"

namespace Brevant {

const char* const JsonSerializable::_s11n_class_field_ = "_s11n_class_";

json JsonSerializable::createJSON() const {
  json document(json::value_t::object);
  document[_s11n_class_field_] = getJSONType();
  return document;
}

// A target that already holds something keeps its tag and fields.
void JsonSerializable::initializeJSON(json& target) const {
  if (target.is_null()) target = createJSON();
}

std::shared_ptr<JsonSerializable> JsonSerializable::fromJSON(const json& document) {
  return Impl::createFromRegistry(Impl::factoryRegistry(), document);
}

}  // namespace Brevant
