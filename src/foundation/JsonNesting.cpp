#include "foundation/JsonNesting.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Brevant::Impl {

namespace {

// Kept from one count to the next on a thread unless a wide value grew it
// past this many entries: every writer counts what it made, so a count
// should cost no allocation.
constexpr std::size_t kKeptPending = 4096;

}  // namespace

int jsonNesting(const json& value, int limit) {
  int deepest = 0;
  if (!value.is_structured()) return deepest;
  // Only arrays and objects are held: a primitive adds no level.
  thread_local std::vector<std::pair<const json*, int>> pending;
  pending.clear();
  pending.emplace_back(&value, 1);
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (depth > deepest) deepest = depth;
    if (deepest > limit) break;
    for (const json& child : *node) {
      if (child.is_structured()) pending.emplace_back(&child, depth + 1);
    }
  }
  if (pending.capacity() > kKeptPending) {
    pending.clear();
    pending.shrink_to_fit();
  }
  return deepest;
}

void requireBoundedNesting(const json& value, int levelsAbove) {
  if (jsonNesting(value, kMaxJsonNesting - levelsAbove) > kMaxJsonNesting - levelsAbove) {
    throw json::out_of_range::create(
        408, "value nested deeper than " + std::to_string(kMaxJsonNesting) + " levels", nullptr);
  }
}

}  // namespace Brevant::Impl
