/*
 * Raises the length error shared by the depth checks on reading and walking, quoting the bound
 * that belongs to the given kind of tree.
 */
#include "foundation/WalkPath.h"

#include <string>

namespace Brevant::Impl {

void throwTreeTooDeep(WalkedTree tree) {
  if (tree == WalkedTree::Selections) {
    throw std::length_error("selection tree nested deeper than " +
                            std::to_string(kMaxOptionSelectionNesting) + " option selections");
  }
  throw std::length_error("variation tree nested deeper than " +
                          std::to_string(kMaxOptionListNesting) + " option lists");
}

}  // namespace Brevant::Impl
