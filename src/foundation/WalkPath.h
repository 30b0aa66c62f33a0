#pragma once

// Refuses a walk that meets a node again on its own path: a variation or
// selection tree built in memory may contain itself, and following it would
// never end. The same node in several branches is not on one path.
//
// Bounds the path too: a tree deeper than its documents can hold is refused
// before the walk recurses past that depth, so no walk can exhaust the stack.

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "foundation/ClassRegistry.h"
#include "foundation/JsonNesting.h"

namespace Brevant::Impl {

/// Option lists a variation tree may nest: the deepest tree whose document
/// every reader takes back. Each option list costs four JSON levels (the
/// list, its "options", an option, its "variations") and two entity levels
/// (the list and the option); below the deepest option a parameter variation
/// takes four JSON levels more (its parameter, that parameter's path and the
/// path's entries) and two entity levels.
constexpr std::size_t kMaxOptionListNesting =
    static_cast<std::size_t>(std::min((kMaxJsonNesting - 4) / 4, (kMaxEntityNesting - 2) / 2));

/// Option selections a selection tree may nest, by the same rule for its
/// deepest document, a study case's: the case and its "selections" take two
/// JSON levels and one entity level; each option selection two JSON levels
/// (itself and its "dependentSelections") and one entity level; below the
/// deepest one a parameter value selection with its parameter value and that
/// value's path takes four JSON levels, and with the value three entity levels.
constexpr std::size_t kMaxOptionSelectionNesting =
    static_cast<std::size_t>(std::min((kMaxJsonNesting - 2 - 4) / 2, kMaxEntityNesting - 1 - 3));

/// The trees whose walks hold a path: a variation tree's path holds its
/// option lists, a selection tree's its option selections.
enum class WalkedTree { Variations, Selections };

/// The one refusal of a tree nested deeper than its bound above: `std::length_error`.
[[noreturn]] void throwTreeTooDeep(WalkedTree tree);

/// The option lists, or option selections, a reader on this thread is inside.
/// Holds one more for its scope; one past the tree's bound is refused as the
/// writers refuse it, so no tree is read that they would not write back.
class ReadDepth {
 public:
  ReadDepth(std::size_t& depth, WalkedTree tree) : depth_(depth) {
    if (depth >=
        (tree == WalkedTree::Variations ? kMaxOptionListNesting : kMaxOptionSelectionNesting)) {
      throwTreeTooDeep(tree);
    }
    ++depth_;
  }
  ~ReadDepth() { --depth_; }
  ReadDepth(const ReadDepth&) = delete;
  ReadDepth& operator=(const ReadDepth&) = delete;

 private:
  std::size_t& depth_;
};

/// The nodes from the walk's start down to where it is now.
using WalkPath = std::vector<const void*>;

/// Holds `node` on the path for its scope.
class PathEntry {
 public:
  /// Raises `std::logic_error` with `message()` when `node` is already on the
  /// path, and `std::length_error` when the path already holds as many nodes
  /// as the tree's bound allows.
  template <class Message>
  PathEntry(WalkPath& path, const void* node, const Message& message, WalkedTree tree)
      : path_(path) {
    if (std::find(path.begin(), path.end(), node) != path.end()) {
      throw std::logic_error(message());
    }
    const std::size_t bound =
        tree == WalkedTree::Variations ? kMaxOptionListNesting : kMaxOptionSelectionNesting;
    if (path.size() >= bound) throwTreeTooDeep(tree);
    path.push_back(node);
  }
  ~PathEntry() { path_.pop_back(); }
  PathEntry(const PathEntry&) = delete;
  PathEntry& operator=(const PathEntry&) = delete;

 private:
  WalkPath& path_;
};

}  // namespace Brevant::Impl
