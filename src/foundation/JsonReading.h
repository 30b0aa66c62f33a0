#pragma once

// Reading rules shared by every `create(const json&)`.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <brevant/foundation/JsonSerializable.h>

namespace Brevant::Impl {

/// Replaces `text` by the string at `name` when the document is an object
/// holding a string there; otherwise leaves it and gives false.
bool getOptionalField(const json& document, const char* name, std::string& text);

/// Replaces `fields` by the object at `name` when present; a present value
/// that is not an object raises the JSON library's type_error 302, one nested
/// deeper than kMaxJsonNesting levels its out_of_range 408.
bool getOptionalField(const json& document, const char* name, std::map<std::string, json>& fields);

/// Reads an entity through the registry and casts it: another class gives an
/// empty pointer, a failing read raises `Exception` 13.
template <class T>
std::shared_ptr<T> fromJSONAs(const json& document) {
  return std::dynamic_pointer_cast<T>(JsonSerializable::fromJSON(document));
}

/// Reads a required array of entities; a non-array raises type_error 302.
template <class T>
std::vector<std::shared_ptr<T>> fromJSONArray(const json& array) {
  if (!array.is_array()) {
    throw json::type_error::create(
        302, std::string("type must be array, but is ") + array.type_name(), &array);
  }
  std::vector<std::shared_ptr<T>> result;
  result.reserve(array.size());
  for (const json& element : array) result.push_back(fromJSONAs<T>(element));
  return result;
}

/// Applies generic fields to a freshly built entity, in key order, moving
/// each name and value out of `fields`, which is left empty.
template <class Entity>
void forEachAddGenericField(Entity& entity, std::map<std::string, json>& fields) {
  while (!fields.empty()) {
    auto field = fields.extract(fields.begin());
    entity.addGenericField(std::move(field.key()), std::move(field.mapped()));
  }
}

}  // namespace Brevant::Impl
