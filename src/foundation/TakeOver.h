#pragma once

#include <utility>

namespace Brevant::Impl {

/// Moves a container out and leaves the source empty, which a plain move
/// assignment does not promise.
template <class T>
T takeOverContents(T& source) noexcept {
  T taken = std::move(source);
  source.clear();
  return taken;
}

}  // namespace Brevant::Impl
