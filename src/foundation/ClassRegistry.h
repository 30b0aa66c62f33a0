#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <brevant/foundation/JsonSerializable.h>

namespace Brevant::Impl {

using JsonFactory = std::function<std::shared_ptr<JsonSerializable>(const json&)>;
using FactoryRegistry = std::map<std::string, JsonFactory, std::less<>>;

/// Reads deeper than this are refused, so that a hostile document cannot
/// exhaust the stack through nested entities.
constexpr int kMaxEntityNesting = 256;

/// An entity read at work on this thread, for its scope; every class's own
/// `create(const json&)` starts with one. Called directly, outside any read,
/// it bounds the whole document and counts as its outermost entity, as the
/// registry does for a document it reads: a document is taken or refused
/// alike either way. Within a read, the enclosing one has done both.
class DocumentReader {
 public:
  /// Raises the JSON library's out_of_range 408 for a `document` nested
  /// deeper than the readers take, when outermost.
  explicit DocumentReader(const json& document);
  ~DocumentReader();
  DocumentReader(const DocumentReader&) = delete;
  DocumentReader& operator=(const DocumentReader&) = delete;

 private:
  bool outermost_;
};

/// The process-wide registry, complete before the first call.
const FactoryRegistry& factoryRegistry();

/// Every row, in one table (`src/ClassTable.cpp`, above the subsystems).
FactoryRegistry buildFactoryRegistry();

/// Creates the entity of the class the document names, through that class's
/// row of `registry`: the reader behind `JsonSerializable::fromJSON`.
std::shared_ptr<JsonSerializable> createFromRegistry(const FactoryRegistry& registry,
                                                     const json& document);

}  // namespace Brevant::Impl
