#pragma once

// Refuses a walk that meets a node again on its own path: a variation or
// selection tree built in memory may contain itself, and following it would
// never end. The same node in several branches is not on one path.

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace Brevant::Impl {

/// The nodes from the walk's start down to where it is now.
using WalkPath = std::vector<const void*>;

/// Holds `node` on the path for its scope.
class PathEntry {
 public:
  /// Raises `std::logic_error` with `message()` when `node` is already on the path.
  template <class Message>
  PathEntry(WalkPath& path, const void* node, const Message& message) : path_(path) {
    if (std::find(path.begin(), path.end(), node) != path.end()) {
      throw std::logic_error(message());
    }
    path.push_back(node);
  }
  ~PathEntry() { path_.pop_back(); }
  PathEntry(const PathEntry&) = delete;
  PathEntry& operator=(const PathEntry&) = delete;

 private:
  WalkPath& path_;
};

}  // namespace Brevant::Impl
