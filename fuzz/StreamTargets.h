#pragma once

// One generic target per kind of stream overload: the input is the stream.
// An accepted document must give, written, read and written again, the same
// text twice.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <brevant/foundation/JsonSerializable.h>
#include <brevant/foundation/Streams.h>
#include <ov/Orvane.h>
#include <ov/OrvaneObject.h>

#include "FuzzSupport.h"

namespace Brevant::Fuzz {

/// A root for object values, made once; the readers put objects there.
inline OV::Orvane& objectRoot() {
  static OV::Orvane root;
  static OV::DeserializeScope scope(root);
  return root;
}

inline void initStreamTarget() {
  captureLogsOnly();
  (void)objectRoot();
}

template <class Target>
std::string written(const Target& value) {
  std::ostringstream out;
  Impl::serialize(out, value);
  return out.str();
}

template <class Target>
Target readBack(const std::string& text) {
  Target value{};
  std::istringstream in(text);
  Impl::deserialize(in, value);
  return value;
}

/// Whether a read found something to write: a list always, an entity when
/// it is of the class asked for.
template <class T>
bool holdsSomething(const std::vector<std::shared_ptr<T>>&) {
  return true;
}
template <class T>
bool holdsSomething(const std::shared_ptr<T>& entity) {
  return entity != nullptr;
}

/// An entity's stream text, with either fill, is its whole document's text:
/// the model tree's writer makes it without holding that document.
template <class T>
void checkDocumentText(const std::shared_ptr<T>& entity) {
  for (const char fill : {' ', '\t'}) {
    std::string streamed;
    std::string whole;
    if (!refusedCleanly(kCommonErrors, [&] {
          std::ostringstream out;
          out.fill(fill);
          Impl::serialize(out, entity);
          streamed = out.str();
          json document;
          static_cast<const JsonSerializable&>(*entity).toJSON(document);
          whole = document.dump(4, fill);
        })) {
      finding("an accepted document does not write");
    }
    if (streamed != whole) finding("the stream text is not the document's text", streamed);
  }
}

/// A list's text is checked by its round trip alone.
template <class T>
void checkDocumentText(const std::vector<std::shared_ptr<T>>&) {}

/// `Target` is what the overload reads into: a list of shared pointers or one.
template <class Target>
int fuzzStream(const std::uint8_t* data, std::size_t size) {
  Target read{};
  const bool accepted = refusedCleanly(kSolverErrors, [&] {
    std::istringstream in{std::string(asText(data, size))};
    Impl::deserialize(in, read);
  });
  checkLogEntries();
  if (!accepted || !holdsSomething(read)) return 0;

  // What was accepted must write; writing raises only for texts that are
  // not UTF-8, which the parser never accepts.
  std::string first;
  if (!refusedCleanly(kCommonErrors, [&] { first = written(read); })) {
    finding("an accepted document does not write");
  }
  checkDocumentText(read);
  Target again{};
  if (!refusedCleanly(kSolverErrors, [&] { again = readBack<Target>(first); })) {
    finding("a written document does not read", first);
  }
  std::string second;
  if (!refusedCleanly(kCommonErrors, [&] { second = written(again); })) {
    finding("a read-back document does not write");
  }
  if (first != second && !sameButForDocumentedLoss(first, second)) {
    finding("write, read, write changed the text", first + "\n---\n" + second);
  }
  checkLogEntries();
  return 0;
}

template <class T>
int fuzzStreamList(const std::uint8_t* data, std::size_t size) {
  return fuzzStream<std::vector<std::shared_ptr<T>>>(data, size);
}

template <class T>
int fuzzStreamEntity(const std::uint8_t* data, std::size_t size) {
  return fuzzStream<std::shared_ptr<T>>(data, size);
}

}  // namespace Brevant::Fuzz
