#include "foundation/JsonNesting.h"

#include <string>
#include <utility>
#include <vector>

namespace Brevant::Impl {

int jsonNesting(const json& value, int limit) {
  int deepest = 0;
  if (!value.is_structured()) return deepest;
  // Only arrays and objects are held: a primitive adds no level. Every
  // writer runs this over what it made, so it stays one cheap pass.
  std::vector<std::pair<const json*, int>> pending{{&value, 1}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (depth > deepest) deepest = depth;
    if (deepest > limit) break;
    for (const json& child : *node) {
      if (child.is_structured()) pending.emplace_back(&child, depth + 1);
    }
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
