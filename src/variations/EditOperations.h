#pragma once

// The edit operations of option lists and options on their pointer lists.
// A callback receives its own copy of the element's pointer and works by
// index, so one that changes the list it is called for cannot make the walk
// read freed memory.

#include <cstddef>
#include <memory>
#include <vector>

namespace Brevant::Impl {

/// Removes every element `match` accepts: after each removal the search
/// starts again from the first element with a fresh copy of `match`. True
/// when the list got shorter. Calling an empty `std::function` raises
/// `std::bad_function_call`, so an empty `match` fails only on a non-empty list.
template <class T, class Match>
bool removeMatching(std::vector<std::shared_ptr<T>>& list, const Match& match) {
  const std::size_t before = list.size();
  for (;;) {
    Match pass = match;
    bool found = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::shared_ptr<T> element = list[i];
      if (pass(element)) {
        if (i < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        found = true;
        break;
      }
    }
    if (!found) break;
  }
  return list.size() < before;
}

/// One pass: each element `match` accepts is offered to `replacer`, whose
/// non-empty result takes its place. True when anything was replaced.
template <class T, class Match, class Replacer>
bool replaceMatching(std::vector<std::shared_ptr<T>>& list, Match& match, Replacer& replacer) {
  bool replaced = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::shared_ptr<T> element = list[i];
    if (!match(element)) continue;
    std::shared_ptr<T> replacement = replacer(element);
    if (replacement && i < list.size()) {
      list[i] = std::move(replacement);
      replaced = true;
    }
  }
  return replaced;
}

}  // namespace Brevant::Impl
