#pragma once

// Faults of the store files' system calls, for the test programs: they link
// the definitions of StoreFileFaults.cpp in place of the library's.

#include <cstddef>

namespace Brevant::Testing {

/// The next replace fails at the chosen step, once.
enum class ReplaceFault {
  /// The write stops after `bytesWritten` bytes with "no space left".
  PartWayWrite,
  /// The temporary file is complete but the rename fails.
  Rename,
  /// The file is replaced but its folder cannot be synced.
  FolderSync,
};
void injectReplaceFault(ReplaceFault fault, std::size_t bytesWritten = 0);

/// Runs in every replace once the temporary file is written and synced,
/// just before it is renamed into place; null for none.
void setBeforeRenameHook(void (*hook)());

/// Runs in every read of a store file once its folder has been walked and
/// checked, just before the file is opened; null for none.
void setBeforeOpenHook(void (*hook)());

/// The next read of a store file fails with `error` at the chosen step, once.
enum class ReadFault { Open, Read };
void injectReadFault(ReadFault fault, int error);

/// Clears both kinds of fault.
void clearStoreFileFaults();

}  // namespace Brevant::Testing
