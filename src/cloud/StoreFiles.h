#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/FileDescriptor.h"
#include "cloud/StoreFolder.h"

namespace Brevant::Impl {

/// Far above any real store; a larger file is refused unread rather than
/// let every call run out of memory.
constexpr std::size_t kMaxStoreFileSize = std::size_t{64} << 20;
/// The limit as messages give it.
std::string storeFileSizeLimitText();

/// Tells one version of a store file from another. Every replace makes a new
/// file; the size and times also catch a file changed in place and an inode
/// number that the file system hands out again.
struct FileVersion {
  dev_t device;
  ino_t inode;
  off_t size;
  timespec modified;
  timespec changed;

  static FileVersion of(const struct stat& info) noexcept;
  bool operator==(const FileVersion& other) const noexcept;
  bool operator!=(const FileVersion& other) const noexcept { return !(*this == other); }
};

/// The version of the file `name` in `folderFd`; nothing when there is none
/// or a link is in its place (a link is never read through, and a replace
/// puts a file in its place). Throws std::runtime_error naming `path` and the
/// cause when it cannot be looked up.
std::optional<FileVersion> currentFileVersion(int folderFd, const std::string& name,
                                              const std::string& path);

/// An exclusive flock(2) on a store's folder, held for its lifetime, so that
/// the read-change-write of every process of the user has the folder's store
/// files to itself. The lock is on the folder's own descriptor, which must be
/// open for reading (not O_PATH); it waits for a lock held elsewhere. Throws
/// std::runtime_error "Failed to lock folder <path>: <cause>".
class FolderLock {
 public:
  FolderLock(int folderFd, const std::string& path);
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

 private:
  int fd_;
};

/// The whole file `name` in `folderFd`, read in binary mode; nothing when
/// there is no file. Throws std::runtime_error naming `path` and the cause
/// when it exists but cannot be opened or read, is a link, or is larger than
/// kMaxStoreFileSize. Sets `version`, when given, to that of the file read.
std::optional<std::string> readFileContents(int folderFd, const std::string& name,
                                            const std::string& path,
                                            FileVersion* version = nullptr);

/// Replaces the file `name` in `folderFd` (shown as `path`) by one holding
/// `content` so that a reader sees either the old file whole or the new one
/// whole: a private temporary file beside it is written, synced and renamed
/// over it, under an exclusive lock held from its creation to its rename.
/// Throws std::runtime_error naming `path` when the new file could not be put
/// in place (the old one is then untouched). Returns false when the file is
/// in place but its folder could not be synced, so the replace may not
/// survive a power loss. Sets `written`, when given, to the version put in
/// place (one that matches no file when it cannot be told).
bool replaceFileAtomically(int folderFd, const std::string& name, const std::string& path,
                           std::string_view content, FileVersion* written = nullptr);

/// Removes what saves of `name` in `folderFd` left behind when they died
/// before their rename: the regular files named `name` + ".tmp-" + anything
/// that no live save holds locked (a save locks its temporary file while it
/// writes it). Links and other entries are left alone. Never throws.
void removeLeftoverTempFiles(int folderFd, const std::string& name) noexcept;

/// Renames `name` in `folderFd` to `name` + ".bad" or, when that exists,
/// `name` + ".bad.N" with the first free N from 1; gives the new name as
/// `path` + its ending. Throws std::runtime_error naming `path` when no name
/// could be taken.
std::string moveFileAside(int folderFd, const std::string& name, const std::string& path);

}  // namespace Brevant::Impl
