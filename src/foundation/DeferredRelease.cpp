#include "foundation/DeferredRelease.h"

#include <vector>

namespace Brevant::Impl {

namespace {
thread_local std::vector<std::shared_ptr<void>>* pendingReleases = nullptr;
}  // namespace

void releaseDeferred(std::shared_ptr<void> held) noexcept {
  if (!held) return;
  if (pendingReleases != nullptr) {
    try {
      pendingReleases->push_back(std::move(held));
      return;
    } catch (...) {
      // Out of memory: release in place; only the depth guarantee is lost.
      held.reset();
      return;
    }
  }
  std::vector<std::shared_ptr<void>> pending;
  pendingReleases = &pending;
  held.reset();
  while (!pending.empty()) {
    std::shared_ptr<void> next = std::move(pending.back());
    pending.pop_back();
    next.reset();
  }
  pendingReleases = nullptr;
}

}  // namespace Brevant::Impl
