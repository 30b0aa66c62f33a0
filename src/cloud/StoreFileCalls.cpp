/*
 * Passes each step of reading and replacing a store file straight to the system, leaving errno,
 * short counts and interrupted calls to the caller.
 */
#include "cloud/StoreFileCalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace Brevant::Impl::StoreFileCalls {

int openForReading(int folderFd, const char* name, int flags) {
  return ::openat(folderFd, name, flags);
}

ssize_t read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }

ssize_t write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

int renameIntoPlace(int folderFd, const char* from, const char* to) {
  return ::renameat(folderFd, from, folderFd, to);
}

// Makes a rename in the folder durable; the file's content needs its own fsync.
int syncFolder(int folderFd) { return ::fsync(folderFd); }

}  // namespace Brevant::Impl::StoreFileCalls
