#pragma once

// Writing and reading the entities nested in an entity, one or an array of
// them, as pairs; the other reading rules are in `JsonReading.h`.

#include <memory>
#include <vector>

#include <brevant/foundation/JsonSerializable.h>

#include "foundation/JsonReading.h"

namespace Brevant::Impl {

/// Writes the entity's document into `slot` in place; an empty pointer
/// (an entity read as another class, or never set) is written as null.
template <class T>
void writeEntityOrNull(json& slot, const std::shared_ptr<T>& entity) {
  if (entity) {
    static_cast<const JsonSerializable&>(*entity).toJSON(slot);
  } else {
    slot = nullptr;
  }
}

/// Writes an array of the elements' documents into `slot` in place. An empty
/// element holds nothing to write and would be dropped on reading anyway.
template <class T>
void writeEntityArray(json& slot, const std::vector<std::shared_ptr<T>>& list) {
  slot = json::array();
  auto& elements = slot.get_ref<json::array_t&>();
  elements.reserve(list.size());
  for (const auto& element : list) {
    if (!element) continue;
    elements.emplace_back();
    static_cast<const JsonSerializable&>(*element).toJSON(elements.back());
  }
}

/// The counterpart of `writeEntityOrNull`: null gives an empty pointer, as
/// does an entity of another class; anything else is read through the registry.
template <class T>
std::shared_ptr<T> readEntityOrNull(const json& value) {
  if (value.is_null()) return nullptr;
  return fromJSONAs<T>(value);
}

/// Appends the elements read from the required array at `key`.
template <class T>
void appendEntityArray(const json& document, const char* key,
                       std::vector<std::shared_ptr<T>>& target) {
  std::vector<std::shared_ptr<T>> read = fromJSONArray<T>(document.at(key));
  target.insert(target.end(), std::make_move_iterator(read.begin()),
                std::make_move_iterator(read.end()));
}

}  // namespace Brevant::Impl
