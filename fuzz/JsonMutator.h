/*
 * Turns a fuzzer input into a document tree, edits the tree and writes it back as JSON text for
 * libFuzzer to run. mutateJson parses, lists the nodes, applies a few edits and stores the result
 * in the same buffer; crossOverJson makes a single graft from one input into another and writes to
 * a separate buffer. Both thread one seeded generator through the helpers, so the order of draws
 * decides the outcome. The node lists are raw pointers into the tree, good just until the next
 * edit. When the new text does not fit, each function falls back to the input bytes. The macro at
 * the end defines functions with C linkage, so one source file per target may use it.
 */
#pragma once

// A mutator that edits parsed documents instead of bytes: bytes mostly make
// text that is not JSON, while the readers' faults hide behind documents
// that parse. Each edit changes one node: a key dropped, added or renamed, a
// value swapped for one of another kind, a subtree copied over another or
// taken from a second input. A quarter of the mutations, and every input
// that does not parse, are left to libFuzzer's byte mutations.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <brevant/foundation/Json.h>

#include "foundation/JsonNesting.h"

// libFuzzer supplies the definition. It changes the buffer in place and returns the new length, at
// most maxSize; the bytes between size and maxSize must be writable.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace Brevant::Fuzz {

namespace MutatorDetail {

using Random = std::minstd_rand;

// Limits the nesting of a document as it arrives, not of the edited one: copying a subtree onto a
// deep node can go past this before the text is written.
constexpr int kMaxEditedNesting = 1000;

// Gives an index below count by modulo, or 0 without a draw when count is 0. A caller about to
// index with the result must therefore check for an empty container first.
inline std::size_t pick(Random& random, std::size_t count) {
  return count == 0 ? 0 : static_cast<std::size_t>(random() % count);
}

// Keys and texts the readers look for: a renamed or added key is one of them.
inline const std::vector<const char*>& knownKeys() {
  // Built once and then shared; the entries are string literals, so the pointers stay good.
  // Selection is by position, so adding or moving an entry changes what a given seed produces.
  static const std::vector<const char*> keys = {"_s11n_class_",
                                                "guid",
                                                "name",
                                                "id",
                                                "genericFields",
                                                "nameI18NToken",
                                                "iconResource",
                                                "type",
                                                "orvaneType",
                                                "primVal",
                                                "obj",
                                                "path",
                                                "index",
                                                "units",
                                                "value",
                                                "parameter",
                                                "values",
                                                "min",
                                                "max",
                                                "step",
                                                "options",
                                                "paramValues",
                                                "variations",
                                                "parameterValue",
                                                "parameterValues",
                                                "dependentSelections",
                                                "selections",
                                                "nodeType",
                                                "parentNode",
                                                "filename",
                                                "stateGUID",
                                                "dependencyNames",
                                                "dependencies",
                                                "plmDetails",
                                                "compatibilityTags",
                                                "revisionId",
                                                "iterationId",
                                                "modifiedLocally",
                                                "machineInfo",
                                                "osInfo",
                                                "osKernelVersion",
                                                "cpuInfo",
                                                "machineRamGb",
                                                "maxCpuCores",
                                                "maxCpuThreads",
                                                "gpuInfo",
                                                "gpuCudaVersion",
                                                "gpuRamGb",
                                                "ovVersionInfo",
                                                "major",
                                                "minor",
                                                "patch",
                                                "build",
                                                "clientVersionInfo",
                                                "clientGUID",
                                                "clientName",
                                                "scheme",
                                                "V",
                                                "R",
                                                "M",
                                                "C",
                                                "pre_release",
                                                "unitSystem",
                                                "analysisTypes",
                                                "versionInfo",
                                                "description",
                                                "docId",
                                                "wsId",
                                                "appElmId",
                                                "vId",
                                                "mId",
                                                "transactionId",
                                                "permissions",
                                                "state",
                                                "contextInfo",
                                                "messages",
                                                "text",
                                                "clientConfiguration",
                                                "ovTaskRunInfo",
                                                "gpuUsed",
                                                "success",
                                                "threadsUsed",
                                                "actualIterations",
                                                "duration",
                                                "message",
                                                "variationDetails",
                                                "_parameter_values",
                                                "_study_variations",
                                                "_variation_selections",
                                                "_variation_details",
                                                "_loadcase_results",
                                                "_local_generation_details"};
  return keys;
}

// Values for the "_s11n_class_" member. sampleValue hands them out either as a bare text or inside
// an object that has that member alone.
inline const std::vector<const char*>& classNames() {
  static const std::vector<const char*> names = {"Value",
                                                 "StudyParameter",
                                                 "ParameterValue",
                                                 "VariationOption",
                                                 "VariationOptionList",
                                                 "ParameterVariationList",
                                                 "ParameterVariationRange",
                                                 "ParameterValueSelection",
                                                 "VariationOptionSelection",
                                                 "StudyCase",
                                                 "VariationOptionDetails",
                                                 "ClientConfiguration",
                                                 "ClientModelPLMDetails",
                                                 "ClientModel",
                                                 "BrevantStudyBase",
                                                 "GenerativeStudyBase",
                                                 "LoadCaseResult",
                                                 "LocalGenerationDetails",
                                                 "Message",
                                                 "StudyResult"};
  return names;
}

// Draws one of 18 values with nearly equal chance: cases 0 to 16, and 17 through the default. A
// new case needs the count raised as well, or it takes the default's place.
inline json sampleValue(Random& random) {
  switch (pick(random, 18)) {
    case 0:
      return nullptr;
    case 1:
      return true;
    case 2:
      return false;
    case 3:
      return 0;
    case 4:
      return -1;
    case 5:
      return 1.5;
    case 6:
      // One above the largest 32-bit signed integer; the next case is one below the smallest. A
      // reader that narrows to int meets both edges.
      return 2147483648LL;
    case 7:
      return -2147483649LL;
    case 8:
      return 18446744073709551615ULL;
    case 9:
      return -9223372036854775807LL - 1;
    // Written as a subtraction because 9223372036854775808 does not fit a long long, so the
    // smallest value cannot be spelled as one negated literal.
    case 10:
      return 1e300;
    case 11:
      return "";
    case 12:
      // The separator of composed GUIDs, here with nothing on either side.
      return ":";
    case 13:
      return knownKeys()[pick(random, knownKeys().size())];
    case 14:
      return json::array();
    case 15:
      return json::object();
    case 16:
      return classNames()[pick(random, classNames().size())];
    default:
      // The inner braces hold a text and a value, which the JSON library reads as a key and its
      // member, so this is an object and not a nested array.
      return json{{"_s11n_class_", classNames()[pick(random, classNames().size())]}};
  }
}

/// Every node of the document, parents before children, without recursion.
inline std::vector<json*> nodesOf(json& document) {
  // The list is also the work queue: children are appended while the index moves forward, which
  // gives breadth-first order. The root is entered first, so the result is not empty even for a
  // bare number.
  std::vector<json*> nodes{&document};
  // The limit is tested before a node is expanded, not for each child, so one wide node can
  // overshoot it: an array of 150000 numbers gives 150001 entries.
  for (std::size_t i = 0; i < nodes.size() && nodes.size() < 100000; ++i) {
    json& node = *nodes[i];
    // Iterating over a plain value yields that value itself once. Without this test a number would
    // queue itself again and again until the limit.
    if (node.is_structured()) {
      for (json& child : node) nodes.push_back(&child);
    }
  }
  return nodes;
}

// Lets libFuzzer alter a key or text, with room to grow by 16 bytes; that room also keeps the
// maximum above zero for an empty text. The outcome may be invalid UTF-8, which store copes with.
inline void mutateText(Random& random, std::string& text) {
  std::string buffer = text;
  buffer.resize(text.size() + 16);
  // The length passed is that of the old text, so the zero bytes added by the resize count as free
  // room and not as content.
  const std::size_t size =
      LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(buffer.data()), text.size(), buffer.size());
  buffer.resize(size);
  // Half the time the altered text replaces the old one; otherwise it follows it after a colon, so
  // "L1" altered to "L7" gives "L1:L7". This yields texts with more parts than before.
  text = pick(random, 2) == 0 ? buffer : text + ":" + buffer;
}

// Applies one randomly drawn edit to node. The cases that do not suit the node's kind break out of
// the switch and end in the replacement at the bottom, so every call does something. The list may
// hold node itself, its parents and its children; entries can dangle once node has changed, so it
// must not be used after that.
inline void editNode(Random& random, json& node, const std::vector<json*>& nodes) {
  switch (pick(random, 8)) {
    case 0:  // a value of another kind
      node = sampleValue(random);
      return;
    case 1:  // a key dropped
      if (node.is_object() && !node.empty()) {
        // Object iterators move one step at a time, hence the advance. The offset is below the
        // size, so the iterator is not the end and may be erased.
        auto it = node.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(pick(random, node.size())));
        node.erase(it);
        return;
      }
      if (node.is_array() && !node.empty()) {
        node.erase(pick(random, node.size()));
        return;
      }
      break;
    case 2:  // a key the readers know, with some value
      if (node.is_object()) {
        // An existing member of that name is overwritten. The object test matters because indexing
        // an array or a plain value by a key throws.
        node[knownKeys()[pick(random, knownKeys().size())]] = sampleValue(random);
        return;
      }
      break;
    case 3: {  // another node's value copied over this one
      // The copy is finished before node changes, so the source may be a parent or child of node.
      // With the root copied over the 1 in {"a":1}, the document becomes {"a":{"a":1}}.
      json copy = *nodes[pick(random, nodes.size())];
      node = std::move(copy);
      return;
    }
    case 4:  // an element repeated
      if (node.is_array() && !node.empty()) {
        json copy = node[pick(random, node.size())];
        node.push_back(std::move(copy));
        return;
      }
      if (node.is_object() && !node.empty()) {
        auto it = node.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(pick(random, node.size())));
        // For an object, repeating means storing the same value under an altered key. The key is
        // copied because the one inside the object cannot be edited. If the altered key already
        // exists, that member is overwritten.
        json copy = it.value();
        std::string key = it.key();
        mutateText(random, key);
        node[key] = std::move(copy);
        return;
      }
      break;
    case 5:  // a text edited
      if (node.is_string()) {
        // Edits the string inside the document through a reference; asking for it on another kind
        // of node would throw, hence the test.
        mutateText(random, node.get_ref<std::string&>());
        return;
      }
      break;
    case 6:  // a number moved
      if (node.is_number()) {
        // The old number plays no part; the new one is taken from edges of the 8, 16 and 32-bit
        // ranges and from awkward fractions. 1e-300 becomes zero when narrowed to float, and -0.0
        // keeps its sign in the text.
        static const json numbers[] = {
            0, 1, -1, 255, 256, 65536, 2147483647, 4294967295LL, 4294967296LL, 0.5, -0.0, 1e-300};
        node = numbers[pick(random, std::size(numbers))];
        return;
      }
      break;
    default:  // the node wrapped once more
      if (pick(random, 2) == 0) {
        // Adds one level: 5 becomes [5] here, or an object such as {"min":5} in the other branch.
        // The value is moved out and the wrapper assigned back, so the subtree is not copied.
        node = json::array({std::move(node)});
      } else {
        json wrapped = json::object();
        wrapped[knownKeys()[pick(random, knownKeys().size())]] = std::move(node);
        node = std::move(wrapped);
      }
      return;
  }
  // Reached by the breaks above, for example when a text edit is drawn for a number.
  node = sampleValue(random);
}

// Writes the document compact or indented, with equal chance. Zero means it did not fit, which is
// unambiguous because JSON text has at least one character. The replace handler puts a substitute
// character where mutateText left invalid UTF-8; the default handler would throw.
inline std::size_t store(const json& document, Random& random, std::uint8_t* data,
                         std::size_t maxSize) {
  const std::string text = pick(random, 2) == 0
                               ? document.dump(-1, ' ', false, json::error_handler_t::replace)
                               : document.dump(4, ' ', false, json::error_handler_t::replace);
  // Nothing is written before this test, so the buffer keeps its content for the caller's
  // fallback. {"a":1} takes 7 bytes compact and 14 indented, so with a maxSize of 10 the layout
  // drawn decides.
  if (text.size() > maxSize) return 0;
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

}  // namespace MutatorDetail

// Works in place: data holds size bytes and has room for maxSize. The return value is the new
// length.
inline std::size_t mutateJson(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                              unsigned seed) {
  using namespace MutatorDetail;
  Random random(seed);
  // With exceptions switched off, text that does not parse, including empty input, gives a
  // discarded value. That must be tested before the document is used.
  json document = json::parse(data, data + size, nullptr, false);
  // Copies and writing recurse: deep documents are left to the byte mutations.
  if (document.is_discarded() || pick(random, 4) == 0 ||
      Impl::jsonNesting(document, kMaxEditedNesting) > kMaxEditedNesting) {
    // The document is a separate copy, so data still holds the original bytes here.
    return LLVMFuzzerMutate(data, size, maxSize);
  }
  const std::size_t edits = 1 + pick(random, 3);
  for (std::size_t i = 0; i < edits; ++i) {
    // Listed afresh for each edit, since the previous one may have freed or moved nodes that an
    // older list points to.
    const std::vector<json*> nodes = nodesOf(document);
    editNode(random, *nodes[pick(random, nodes.size())], nodes);
  }
  const std::size_t written = store(document, random, data, maxSize);
  // A zero from store leaves data as it came in, so the byte mutation starts from the original
  // input.
  return written != 0 ? written : LLVMFuzzerMutate(data, size, maxSize);
}

/// A subtree of the second document put somewhere into the first.
inline std::size_t crossOverJson(const std::uint8_t* first, std::size_t firstSize,
                                 const std::uint8_t* second, std::size_t secondSize,
                                 std::uint8_t* out, std::size_t maxSize, unsigned seed) {
  using namespace MutatorDetail;
  Random random(seed);
  json target = json::parse(first, first + firstSize, nullptr, false);
  json source = json::parse(second, second + secondSize, nullptr, false);
  // Each input is measured alone, so the grafted document can be about twice as deep as the limit.
  if (target.is_discarded() || source.is_discarded() ||
      Impl::jsonNesting(target, kMaxEditedNesting) > kMaxEditedNesting ||
      Impl::jsonNesting(source, kMaxEditedNesting) > kMaxEditedNesting) {
    // The fallback hands back the first input unchanged, cut to maxSize. It has to be copied
    // because out is a separate buffer.
    const std::size_t size = firstSize < maxSize ? firstSize : maxSize;
    std::memcpy(out, first, size);
    return size;
  }
  const std::vector<json*> from = nodesOf(source);
  // Copied, not moved, so the piece stands alone. Either root may be drawn: the source's root
  // brings its whole document, and the target's root is replaced entirely.
  json piece = *from[pick(random, from.size())];
  const std::vector<json*> into = nodesOf(target);
  *into[pick(random, into.size())] = std::move(piece);
  const std::size_t written = store(target, random, out, maxSize);
  if (written != 0) return written;
  const std::size_t size = firstSize < maxSize ? firstSize : maxSize;
  std::memcpy(out, first, size);
  return size;
}

}  // namespace Brevant::Fuzz

/// Defines libFuzzer's mutation hooks with the document mutator.
#define BREVANT_FUZZ_JSON_MUTATOR                                                                  \
  extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,             \
                                                 std::size_t maxSize, unsigned seed) {             \
    return Brevant::Fuzz::mutateJson(data, size, maxSize, seed);                                   \
  }                                                                                                \
  extern "C" std::size_t LLVMFuzzerCustomCrossOver(                                                \
      const std::uint8_t* first, std::size_t firstSize, const std::uint8_t* second,                \
      std::size_t secondSize, std::uint8_t* out, std::size_t maxSize, unsigned seed) {             \
    return Brevant::Fuzz::crossOverJson(first, firstSize, second, secondSize, out, maxSize, seed); \
  }
