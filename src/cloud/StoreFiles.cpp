#include "cloud/StoreFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "cloud/StoreFileCalls.h"

namespace Brevant::Impl {

namespace {

namespace fs = std::filesystem;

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

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) noexcept : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { reset(); }

  int get() const noexcept { return fd_; }
  bool valid() const noexcept { return fd_ >= 0; }

 private:
  void reset() noexcept {
    if (fd_ >= 0) (void)::close(std::exchange(fd_, -1));
  }
  int fd_;
};

// Removes the temporary file unless it was renamed into place.
class TempFileGuard {
 public:
  explicit TempFileGuard(std::string path) : path_(std::move(path)) {}
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;
  ~TempFileGuard() {
    if (!path_.empty()) (void)::unlink(path_.c_str());
  }
  void dismiss() noexcept { path_.clear(); }

 private:
  std::string path_;
};

// Best effort: where the file system has no locks, a sweeper cannot take
// one either and so keeps the file.
void lockWhileWriting(int fd) noexcept {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

// True when `path` still names the open file `fd`.
bool stillNamedBy(int fd, const std::string& path) noexcept {
  struct stat open {};
  struct stat named {};
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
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

bool syncFolder(const fs::path& folder) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return dir.valid() && StoreFileCalls::syncFolder(dir.get()) == 0;
}

bool renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the flag: the narrow race is accepted there.
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::string storeFileSizeLimitText() {
  return std::to_string(kMaxStoreFileSize >> 20) + " MiB (" + std::to_string(kMaxStoreFileSize) +
         " bytes)";
}

std::optional<std::string> readFileContents(const std::string& path) {
  // Non-blocking so that a FIFO put in the file's place cannot hang the open.
  FileDescriptor file(StoreFileCalls::openForReading(
      path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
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

void checkStoreFolder(const fs::path& folder) {
  const uid_t user = ::geteuid();
  // True when `path` is an existing folder that passes; throws when it fails.
  const auto check = [&](const fs::path& path, bool storeFolder) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
      if (errno == ENOENT || errno == ENOTDIR) return false;
      throw std::runtime_error("App-data folder " + folder.string() +
                               " cannot be checked: " + path.string() + ": " + reasonText(errno));
    }
    if (!S_ISDIR(info.st_mode)) return false;
    std::string fault;
    if (info.st_uid != user && info.st_uid != 0) {
      fault = "is owned by another user (uid " + std::to_string(info.st_uid) + ")";
    } else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 &&
               (storeFolder || (info.st_mode & S_ISVTX) == 0)) {
      // In a sticky folder others cannot rename or remove what the user made.
      fault = "is writable by group or others";
    }
    if (!fault.empty()) {
      throw std::runtime_error("App-data folder " + folder.string() +
                               " is not safe to use: " + path.string() + " " + fault);
    }
    return true;
  };
  std::vector<fs::path> prefixes;
  fs::path prefix;
  for (const fs::path& part : folder) {
    if (part.empty()) continue;
    prefix /= part;
    prefixes.push_back(prefix);
  }
  std::size_t existing = 0;
  while (existing < prefixes.size() && check(prefixes[existing], existing + 1 == prefixes.size()))
    ++existing;
  if (existing == 0) return;
  const bool complete = existing == prefixes.size();
  // The folders a link leads through are checked too.
  std::error_code error;
  const fs::path resolved = fs::canonical(prefixes[existing - 1], error);
  if (error) {
    throw std::runtime_error("App-data folder " + folder.string() + " cannot be checked: " +
                             prefixes[existing - 1].string() + ": " + error.message());
  }
  prefix.clear();
  std::vector<fs::path> resolvedPrefixes;
  for (const fs::path& part : resolved) {
    if (part.empty()) continue;
    prefix /= part;
    resolvedPrefixes.push_back(prefix);
  }
  for (std::size_t i = 0; i < resolvedPrefixes.size(); ++i) {
    (void)check(resolvedPrefixes[i], complete && i + 1 == resolvedPrefixes.size());
  }
}

bool createPrivateFolder(const fs::path& folder) {
  if (folder.empty()) return false;
  fs::path prefix;
  for (const fs::path& part : folder) {
    prefix /= part;
    if (::mkdir(prefix.c_str(), 0700) == 0) continue;
    // Existing folders (and ones we may not write into) are fine as they are.
    struct stat info {};
    if (::stat(prefix.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    return false;
  }
  return true;
}

bool replaceFileAtomically(const std::string& path, std::string_view content) {
  FileDescriptor file;
  std::string tempPath;
  for (unsigned attempt = 0; attempt < kMaxNameAttempts && !file.valid(); ++attempt) {
    tempPath = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(nextTempNumber++);
    file = FileDescriptor(
        ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.valid()) {
      if (errno != EEXIST) break;
      continue;
    }
    // The lock tells a sweeper that this file is being written; it is held
    // until the file is renamed or removed. A sweeper that took the file
    // before the lock did has removed it: then start again under a new name.
    lockWhileWriting(file.get());
    if (!stillNamedBy(file.get(), tempPath)) file = FileDescriptor();
  }
  if (!file.valid()) throw std::runtime_error("Failed to open file " + path + " for readings");

  TempFileGuard guard(tempPath);
  writeAll(file.get(), content, path);
  if (::fsync(file.get()) != 0) failWrite(path, errno);
  if (StoreFileCalls::renameIntoPlace(tempPath.c_str(), path.c_str()) != 0) failWrite(path, errno);
  guard.dismiss();
  return syncFolder(fs::path(path).parent_path());
}

void removeLeftoverTempFiles(const std::string& path) noexcept {
  try {
    const fs::path file(path);
    const std::string folder = file.parent_path().string();
    const std::string prefix = file.filename().string() + ".tmp-";
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir.get())) {
      const std::string name = entry->d_name;
      if (name.compare(0, prefix.size(), prefix) != 0) continue;
      std::string leftover = folder;
      leftover.append(1, '/').append(name);
      // Never through a link, and never a file that a live save holds locked.
      FileDescriptor candidate(
          ::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
      if (!candidate.valid()) continue;
      struct stat info {};
      if (::fstat(candidate.get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
      if (::flock(candidate.get(), LOCK_EX | LOCK_NB) != 0) continue;
      if (stillNamedBy(candidate.get(), leftover)) (void)::unlink(leftover.c_str());
    }
  } catch (...) {
    // Leftovers only cost space; the next load or save tries again.
  }
}

std::string moveFileAside(const std::string& path) {
  for (unsigned number = 0; number < kMaxNameAttempts; ++number) {
    std::string candidate = path + ".bad";
    if (number > 0) candidate += "." + std::to_string(number);
    if (renameNoReplace(path, candidate)) {
      (void)syncFolder(fs::path(path).parent_path());
      return candidate;
    }
    if (errno != EEXIST) {
      throw std::runtime_error("Failed to move file " + path + " aside: " + reasonText(errno));
    }
  }
  throw std::runtime_error("Failed to move file " + path + " aside: no free name left");
}

}  // namespace Brevant::Impl
