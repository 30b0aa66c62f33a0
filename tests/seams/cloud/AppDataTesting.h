#pragma once

namespace Brevant::Testing {

/// Destroys both stores as unload does (encrypted first) and then forgets
/// the encrypt and decrypt functions, so the next call starts afresh.
void resetAppData();

}  // namespace Brevant::Testing
