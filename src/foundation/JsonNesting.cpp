/*
 * Measures how deeply arrays and objects nest by keeping a work list of nodes instead of calling
 * itself, and turns too deep a value into an exception.
 */
#include "foundation/JsonNesting.h"

#include <string>
#include <utility>
#include <vector>

namespace Brevant::Impl {

int jsonNesting(const json& value, int limit) {
  int deepest = 0;
  std::vector<std::pair<const json*, int>> pending{{&value, 1}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    if (depth > deepest) deepest = depth;
    if (deepest > limit) break;
    // Primitives are queued too and dropped when popped, so [[1]] gives 2.
    for (const json& child : *node) pending.emplace_back(&child, depth + 1);
  }
  return deepest;
}

void requireBoundedNesting(const json& value) {
  if (jsonNesting(value) > kMaxJsonNesting) {
    throw json::out_of_range::create(
        408, "value nested deeper than " + std::to_string(kMaxJsonNesting) + " levels", nullptr);
  }
}

}  // namespace Brevant::Impl
