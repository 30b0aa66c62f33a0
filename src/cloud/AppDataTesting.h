#pragma once

namespace Brevant::Impl {

/// Test hook: destroys both stores as unload does (encrypted first) and then
/// forgets the encrypt and decrypt functions, so the next call starts afresh.
void resetAppDataForTesting();

}  // namespace Brevant::Impl
