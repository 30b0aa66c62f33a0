#pragma once

// Readers of parsed documents: `JsonSerializable::fromJSON` and each class's
// own `create(const json&)`. An accepted document must give, written, read
// and written again, the same text twice.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <brevant/foundation/JsonSerializable.h>

#include "FuzzSupport.h"

namespace Brevant::Fuzz {

template <class... Classes>
struct ClassList {};

inline std::string documentText(const JsonSerializable& entity) {
  json document;
  entity.toJSON(document);
  return document.dump();
}

/// `read` turns a document into an entity pointer (null: nothing to write).
template <class Read>
void checkReader(const char* reader, const json& document, Read read) {
  decltype(read(document)) entity;
  const bool accepted = refusedCleanly(kSolverErrors, [&] { entity = read(document); });
  checkLogEntries();
  if (!accepted || entity == nullptr) return;

  std::string first;
  if (!refusedCleanly(kCommonErrors, [&] { first = documentText(*entity); })) {
    finding(reader, "an accepted document does not write");
  }
  decltype(entity) again;
  if (!refusedCleanly(kSolverErrors, [&] { again = read(json::parse(first)); })) {
    finding(reader, "a written document does not read: " + first);
  }
  if (again == nullptr) finding(reader, "a written document reads as nothing: " + first);
  std::string second;
  if (!refusedCleanly(kCommonErrors, [&] { second = documentText(*again); })) {
    finding(reader, "a read-back document does not write");
  }
  if (first != second && !sameButForDocumentedLoss(first, second)) {
    finding(reader, "write, read, write changed the text: " + first + "\n---\n" + second);
  }
  checkLogEntries();
}

/// The registry's reader, then every listed class's own `create`.
template <class... Classes>
int fuzzDocument(ClassList<Classes...>, const std::uint8_t* data, std::size_t size) {
  // The parser builds any depth without recursing; what our code does with
  // it is under test.
  const json document = json::parse(asText(data, size), nullptr, false);
  if (document.is_discarded()) return 0;
  checkReader("JsonSerializable::fromJSON", document,
              [](const json& d) { return JsonSerializable::fromJSON(d); });
  (checkReader(Classes::JSON_TYPE, document, [](const json& d) { return Classes::create(d); }),
   ...);
  return 0;
}

}  // namespace Brevant::Fuzz
