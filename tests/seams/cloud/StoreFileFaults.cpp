#include "cloud/StoreFileFaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "cloud/StoreFileCalls.h"

namespace Brevant::Testing {

namespace {

struct PendingReplaceFault {
  bool armed;
  ReplaceFault fault;
  std::size_t bytesLeft;
};
PendingReplaceFault pendingReplaceFault{false, ReplaceFault::PartWayWrite, 0};
struct PendingReadFault {
  bool armed;
  ReadFault fault;
  int error;
};
PendingReadFault pendingReadFault{false, ReadFault::Open, 0};
void (*beforeRenameHook)() = nullptr;
void (*beforeOpenHook)() = nullptr;

bool replaceFaultArmed(ReplaceFault fault) {
  return pendingReplaceFault.armed && pendingReplaceFault.fault == fault;
}

// Disarms the fault and sets errno when it was armed.
bool takeReplaceFault(ReplaceFault fault, int error) {
  if (!replaceFaultArmed(fault)) return false;
  pendingReplaceFault.armed = false;
  errno = error;
  return true;
}

bool takeReadFault(ReadFault fault) {
  if (!pendingReadFault.armed || pendingReadFault.fault != fault) return false;
  pendingReadFault.armed = false;
  errno = pendingReadFault.error;
  return true;
}

}  // namespace

void injectReplaceFault(ReplaceFault fault, std::size_t bytesWritten) {
  pendingReplaceFault = PendingReplaceFault{true, fault, bytesWritten};
}

void setBeforeRenameHook(void (*hook)()) { beforeRenameHook = hook; }

void setBeforeOpenHook(void (*hook)()) { beforeOpenHook = hook; }

void injectReadFault(ReadFault fault, int error) {
  pendingReadFault = PendingReadFault{true, fault, error};
}

void clearStoreFileFaults() {
  pendingReplaceFault.armed = false;
  pendingReadFault.armed = false;
}

}  // namespace Brevant::Testing

namespace Brevant::Impl::StoreFileCalls {

using Testing::ReadFault;
using Testing::ReplaceFault;

int openForReading(int folderFd, const char* name, int flags) {
  if (Testing::beforeOpenHook != nullptr) Testing::beforeOpenHook();
  if (Testing::takeReadFault(ReadFault::Open)) return -1;
  return ::openat(folderFd, name, flags);
}

ssize_t read(int fd, void* buffer, std::size_t size) {
  if (Testing::takeReadFault(ReadFault::Read)) return -1;
  return ::read(fd, buffer, size);
}

// With 5 bytes allowed and a 12-byte write, the first call writes 5 and returns that short count;
// a further call finds 0 left, fails with ENOSPC and disarms the fault.
ssize_t write(int fd, const void* data, std::size_t size) {
  if (!Testing::replaceFaultArmed(ReplaceFault::PartWayWrite)) return ::write(fd, data, size);
  std::size_t& left = Testing::pendingReplaceFault.bytesLeft;
  if (left == 0) {
    (void)Testing::takeReplaceFault(ReplaceFault::PartWayWrite, ENOSPC);
    return -1;
  }
  const ssize_t written = ::write(fd, data, std::min(size, left));
  // The count is a reference into the pending fault, so it carries over between calls; a failed
  // write leaves it unchanged.
  if (written > 0) left -= static_cast<std::size_t>(written);
  return written;
}

int renameIntoPlace(int folderFd, const char* from, const char* to) {
  // A replace that wrote no more than the part-way write allowed still fails.
  if (Testing::takeReplaceFault(ReplaceFault::PartWayWrite, ENOSPC)) return -1;
  if (Testing::beforeRenameHook != nullptr) Testing::beforeRenameHook();
  if (Testing::takeReplaceFault(ReplaceFault::Rename, EIO)) return -1;
  return ::renameat(folderFd, from, folderFd, to);
}

int syncFolder(int folderFd) {
  if (Testing::takeReplaceFault(ReplaceFault::FolderSync, EIO)) return -1;
  return ::fsync(folderFd);
}

}  // namespace Brevant::Impl::StoreFileCalls
