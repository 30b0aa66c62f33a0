#pragma once

#include <memory>

namespace Brevant::Impl {

/// Drops one reference. When that destroys objects which release further
/// references through this function, those are dropped one after another by
/// the outermost call instead of nested inside each other, so releasing a
/// chain of any length uses a bounded stack.
void releaseDeferred(std::shared_ptr<void> held) noexcept;

}  // namespace Brevant::Impl
