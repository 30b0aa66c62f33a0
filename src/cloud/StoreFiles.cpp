#include "cloud/StoreFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "cloud/StoreFileCalls.h"

namespace Brevant::Impl {

namespace {

// More than any folder of ours will ever hold; ends the search on a folder
// full of leftovers instead of looping.
constexpr unsigned kMaxNameAttempts = 1000;

std::atomic<unsigned> nextTempNumber{0};

std::string reasonText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

[[noreturn]] void failRead(const std::string& path, int error) {
  throw std::runtime_error("Failed to read file " + path + ": " + reasonText(error));
}

[[noreturn]] void failTooLarge(const std::string& path) {
  throw std::runtime_error("Failed to read file " + path + ": larger than the limit of " +
                           storeFileSizeLimitText());
}

[[noreturn]] void failWrite(const std::string& path, int error) {
  throw std::runtime_error("Failed to write file " + path + ": " + reasonText(error));
}

// Removes the temporary file unless it was renamed into place.
class TempFileGuard {
 public:
  TempFileGuard(int folderFd, std::string name) : folderFd_(folderFd), name_(std::move(name)) {}
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;
  ~TempFileGuard() {
    if (!name_.empty()) (void)::unlinkat(folderFd_, name_.c_str(), 0);
  }
  void dismiss() noexcept { name_.clear(); }

 private:
  int folderFd_;
  std::string name_;
};

// Best effort: where the file system has no locks, a sweeper cannot take
// one either and so keeps the file.
void lockWhileWriting(int fd) noexcept {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

// True when `name` in `folderFd` still names the open file `fd`.
bool stillNamedBy(int fd, int folderFd, const std::string& name) noexcept {
  struct stat open {};
  struct stat named {};
  return ::fstat(fd, &open) == 0 &&
         ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

void writeAll(int fd, std::string_view content, const std::string& path) {
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t written = StoreFileCalls::write(fd, content.data() + done, content.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      failWrite(path, errno);
    }
    done += static_cast<std::size_t>(written);
  }
}

bool renameNoReplace(int folderFd, const std::string& from, const std::string& to) {
  if (::renameat2(folderFd, from.c_str(), folderFd, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the flag: the narrow race is accepted there.
  struct stat info {};
  if (::fstatat(folderFd, to.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::renameat(folderFd, from.c_str(), folderFd, to.c_str()) == 0;
}

}  // namespace

std::string storeFileSizeLimitText() {
  return std::to_string(kMaxStoreFileSize >> 20) + " MiB (" + std::to_string(kMaxStoreFileSize) +
         " bytes)";
}

FileVersion FileVersion::of(const struct stat& info) noexcept {
  return FileVersion{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

bool FileVersion::operator==(const FileVersion& other) const noexcept {
  const auto same = [](const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
  };
  return device == other.device && inode == other.inode && size == other.size &&
         same(modified, other.modified) && same(changed, other.changed);
}

std::optional<FileVersion> currentFileVersion(int folderFd, const std::string& name,
                                              const std::string& path) {
  struct stat info {};
  if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(info.st_mode)) return std::nullopt;
    return FileVersion::of(info);
  }
  if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
  failRead(path, errno);
}

FolderLock::FolderLock(int folderFd, const std::string& path) : fd_(folderFd) {
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    throw std::runtime_error("Failed to lock folder " + path + ": " + reasonText(errno));
  }
}

FolderLock::~FolderLock() { (void)::flock(fd_, LOCK_UN); }

std::optional<std::string> readFileContents(int folderFd, const std::string& name,
                                            const std::string& path, FileVersion* version) {
  // Non-blocking so that a FIFO put in the file's place cannot hang the open.
  FileDescriptor file(StoreFileCalls::openForReading(
      folderFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
  if (!file.valid()) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return std::nullopt;
    if (error == ELOOP) {
      throw std::runtime_error("Failed to open file " + path +
                               " for reading: it is a symbolic link");
    }
    throw std::runtime_error("Failed to open file " + path + " for reading: " + reasonText(error));
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) failRead(path, errno);
  if (!S_ISREG(info.st_mode)) {
    throw std::runtime_error("Failed to read file " + path + ": not a regular file");
  }
  if (static_cast<std::uint64_t>(info.st_size) > kMaxStoreFileSize) failTooLarge(path);
  if (version != nullptr) *version = FileVersion::of(info);
  std::string text;
  text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t count = StoreFileCalls::read(file.get(), buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      failRead(path, errno);
    }
    text.append(buffer, static_cast<std::size_t>(count));
    // The file may grow while it is read.
    if (text.size() > kMaxStoreFileSize) failTooLarge(path);
  }
  return text;
}

bool replaceFileAtomically(int folderFd, const std::string& name, const std::string& path,
                           std::string_view content, FileVersion* written) {
  FileDescriptor file;
  std::string tempName;
  for (unsigned attempt = 0; attempt < kMaxNameAttempts && !file.valid(); ++attempt) {
    tempName = name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(nextTempNumber++);
    file = FileDescriptor(::openat(folderFd, tempName.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.valid()) {
      if (errno != EEXIST) break;
      continue;
    }
    // The lock tells a sweeper that this file is being written; it is held
    // until the file is renamed or removed. A sweeper that took the file
    // before the lock did has removed it: then start again under a new name.
    lockWhileWriting(file.get());
    if (!stillNamedBy(file.get(), folderFd, tempName)) file = FileDescriptor();
  }
  if (!file.valid()) throw std::runtime_error("Failed to open file " + path + " for readings");

  TempFileGuard guard(folderFd, tempName);
  writeAll(file.get(), content, path);
  if (::fsync(file.get()) != 0) failWrite(path, errno);
  if (StoreFileCalls::renameIntoPlace(folderFd, tempName.c_str(), name.c_str()) != 0) {
    failWrite(path, errno);
  }
  guard.dismiss();
  if (written != nullptr) {
    // Taken after the rename, which changes the file's change time.
    struct stat info {};
    *written = ::fstat(file.get(), &info) == 0 ? FileVersion::of(info) : FileVersion{};
  }
  return StoreFileCalls::syncFolder(folderFd) == 0;
}

void removeLeftoverTempFiles(int folderFd, const std::string& name) noexcept {
  try {
    const std::string prefix = name + ".tmp-";
    FileDescriptor listing(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing.valid()) return;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listing.get()), &::closedir);
    if (!dir) return;
    (void)listing.release();  // closed with the listing
    while (const dirent* entry = ::readdir(dir.get())) {
      const std::string leftover = entry->d_name;
      if (leftover.compare(0, prefix.size(), prefix) != 0) continue;
      // Never through a link, and never a file that a live save holds locked.
      FileDescriptor candidate(::openat(folderFd, leftover.c_str(),
                                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
      if (!candidate.valid()) continue;
      struct stat info {};
      if (::fstat(candidate.get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
      if (::flock(candidate.get(), LOCK_EX | LOCK_NB) != 0) continue;
      if (stillNamedBy(candidate.get(), folderFd, leftover)) {
        (void)::unlinkat(folderFd, leftover.c_str(), 0);
      }
    }
  } catch (...) {
    // Leftovers only cost space; the next load or save tries again.
  }
}

std::string moveFileAside(int folderFd, const std::string& name, const std::string& path) {
  for (unsigned number = 0; number < kMaxNameAttempts; ++number) {
    std::string ending = ".bad";
    if (number > 0) ending += "." + std::to_string(number);
    if (renameNoReplace(folderFd, name, name + ending)) {
      (void)StoreFileCalls::syncFolder(folderFd);
      return path + ending;
    }
    if (errno != EEXIST) {
      throw std::runtime_error("Failed to move file " + path + " aside: " + reasonText(errno));
    }
  }
  throw std::runtime_error("Failed to move file " + path + " aside: no free name left");
}

}  // namespace Brevant::Impl
