#pragma once

// The one core behind every overload of `Impl::serialize` and `Impl::deserialize`.

#include <istream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <brevant/foundation/JsonSerializable.h>

#include "foundation/DocumentWriter.h"

namespace Brevant::Impl {

/// Writes the document with four fill characters per level and no line end.
/// The text is made first, so a failing write (invalid UTF-8) leaves the
/// stream untouched.
void writeDocument(std::ostream& os, const json& document);

/// Writes a document's text made as `writeDocument` makes it.
void writeText(std::ostream& os, const std::string& text);

/// Parses the first JSON value of the stream; what follows is not examined.
json readDocument(std::istream& is);

template <class T>
std::ostream& writeEntity(std::ostream& os, const std::shared_ptr<T>& entity) {
  if (!entity) throw std::invalid_argument("serialize: null entity");
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): keeps the entity alive
  const std::shared_ptr<T> held = entity;
  // Checked here, not by the entity's writer: a host's writer is held to it too.
  const DocumentWriter writer;
  json document;
  static_cast<const JsonSerializable&>(*held).toJSON(document);
  writer.check(document);
  writeDocument(os, document);
  return os;
}

template <class T>
std::ostream& writeList(std::ostream& os, const char* wrapperKey,
                        const std::vector<std::shared_ptr<T>>& list) {
  for (const auto& element : list) {
    if (!element) throw std::invalid_argument("serialize: null element in a list");
  }
  // Each element on its own, as the list reader checks them.
  const DocumentWriter writer;
  json elements = json::array();
  auto& written = elements.get_ref<json::array_t&>();
  written.reserve(list.size());
  for (const auto& element : list) {
    static_cast<const JsonSerializable&>(*element).toJSON(written.emplace_back());
    writer.check(written.back());
  }
  json wrapper = json::object();
  wrapper.emplace(wrapperKey, std::move(elements));
  writeDocument(os, wrapper);
  return os;
}

template <class T>
std::istream& readEntity(std::istream& is, std::shared_ptr<T>& entity) {
  const json document = readDocument(is);
  entity = std::dynamic_pointer_cast<T>(JsonSerializable::fromJSON(document));
  return is;
}

template <class T>
std::istream& readList(std::istream& is, const char* wrapperKey,
                       std::vector<std::shared_ptr<T>>& list) {
  json document = readDocument(is);
  // The library's writable access: null becomes an object, another kind raises 305.
  const json& member = document[wrapperKey];
  if (member.is_array()) list.reserve(list.size() + member.size());
  for (const json& element : member) {
    if (auto cast = std::dynamic_pointer_cast<T>(JsonSerializable::fromJSON(element))) {
      list.push_back(std::move(cast));
    }
  }
  return is;
}

}  // namespace Brevant::Impl
