#pragma once

// The system calls by which a store file is read and replaced. The shared
// library links the plain ones (StoreFileCalls.cpp, an object library of its
// own); a test program links definitions of its own instead, which can make
// one of them fail, so the library carries no test code and no check for it.

#include <sys/types.h>

#include <cstddef>

namespace Brevant::Impl::StoreFileCalls {

/// openat(2) of a store file in its folder to read it.
int openForReading(int folderFd, const char* name, int flags);
/// read(2) of a store file.
ssize_t read(int fd, void* buffer, std::size_t size);
/// write(2) of a store's temporary file.
ssize_t write(int fd, const void* data, std::size_t size);
/// renameat(2) of a written temporary file over the store file, both in the
/// store's folder.
int renameIntoPlace(int folderFd, const char* from, const char* to);
/// fsync(2) of the folder of a store file that was renamed.
int syncFolder(int folderFd);

}  // namespace Brevant::Impl::StoreFileCalls
