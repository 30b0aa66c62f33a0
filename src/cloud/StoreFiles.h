#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace Brevant::Impl {

/// Far above any real store; a larger file is refused unread rather than
/// let every call run out of memory.
constexpr std::size_t kMaxStoreFileSize = std::size_t{64} << 20;
/// The limit as messages give it.
std::string storeFileSizeLimitText();

/// Owns an open file descriptor (none when negative) and closes it.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) noexcept : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { reset(); }

  int get() const noexcept { return fd_; }
  bool valid() const noexcept { return fd_ >= 0; }
  /// Gives the descriptor up without closing it.
  int release() noexcept { return std::exchange(fd_, -1); }

 private:
  void reset() noexcept;
  int fd_;
};

/// A store's folder, held open once it has been walked and checked: every
/// read, sweep, temporary file, rename and sync of the store's files goes
/// relative to it, so a folder swapped on the way after the check is never
/// used.
class StoreFolder {
 public:
  enum class Missing { Absent, Create };

  /// Walks the absolute path `folder` one component at a time from "/",
  /// opening each folder without following a link and checking it on what was
  /// opened, as ssh judges the folders of the files it trusts: owned by the
  /// user or root, writable by no one else, except by the owner's own group
  /// when that group has no other member; a sticky folder may sit above the
  /// store's folder, which is never sticky-exempt itself. A link is followed
  /// only when it is owned by the user or root (its target walked the same
  /// way, at most 40 links), and ".." goes back to the folder walked before.
  /// Throws std::runtime_error "App-data folder <folder> is not safe to use:
  /// <P> <why>" or "App-data folder <folder> cannot be checked: <P>: <cause>".
  /// Gives nothing when a folder on the way does not exist and `missing` is
  /// Absent; with Create each missing folder is made with mode 0700 from the
  /// last one opened and checked like the others, and nothing is given (errno
  /// says why) when one cannot be made.
  static std::optional<StoreFolder> open(const std::string& folder, Missing missing);

  int descriptor() const noexcept { return fd_.get(); }

 private:
  explicit StoreFolder(FileDescriptor fd) noexcept : fd_(std::move(fd)) {}
  FileDescriptor fd_;
};

/// The answer of the group rule for each group-writable folder met, by
/// device, inode, owner, group and mode, kept for the process's life: listing
/// the accounts of a directory service at every call could take long.
class FolderGroupAnswers {
 public:
  /// The kept answer (empty: trusted), or nothing when there is none yet.
  std::optional<std::string> find(const struct stat& info);
  void keep(const struct stat& info, std::string problem);
  /// Held while a group is judged, so that one judgement runs at a time.
  std::mutex& judging() noexcept { return judging_; }

 private:
  using Key = std::tuple<dev_t, ino_t, uid_t, gid_t, mode_t>;
  static Key keyOf(const struct stat& info) noexcept;

  std::mutex mutex_;
  std::mutex judging_;
  std::map<Key, std::string> answers_;
};
/// Defined with the library statics, so that it outlives the stores.
FolderGroupAnswers& folderGroupAnswers();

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
