#include "cloud/StoreFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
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
// As many as the kernel follows in one path.
constexpr int kMaxLinks = 40;
// Each round makes one missing folder; more rounds than that mean that
// someone keeps removing what is made.
constexpr int kMaxCreateRounds = 256;
// Past this an account entry is not worth the memory: the look-up is refused.
constexpr std::size_t kMaxEntryBuffer = std::size_t{1} << 20;
// A directory service may list many accounts; the walk for other accounts
// of a group stops here, and the group is then refused.
constexpr unsigned long kMaxAccountsListed = 100000;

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

// --- the folder walk ---------------------------------------------------------

[[noreturn]] void failUnsafe(const std::string& folder, const std::string& path,
                             const std::string& why) {
  throw std::runtime_error("App-data folder " + folder + " is not safe to use: " + path + " " +
                           why);
}

[[noreturn]] void failUnchecked(const std::string& folder, const std::string& path, int error) {
  throw std::runtime_error("App-data folder " + folder + " cannot be checked: " + path + ": " +
                           reasonText(error));
}

struct GroupAnswer {
  std::string problem;  // empty: trusted
  bool lasting;         // false for a look-up that failed and may work later
};

// Calls `lookUp(buffer, size)` (a getXXX_r function) with a buffer that grows
// while the entry does not fit; gives its result code.
template <class LookUp>
int withEntryBuffer(std::vector<char>& buffer, LookUp lookUp) {
  if (buffer.empty()) buffer.resize(1024);
  for (;;) {
    const int result = lookUp(buffer.data(), buffer.size());
    if (result == EINTR) continue;
    if (result != ERANGE || buffer.size() >= kMaxEntryBuffer) return result;
    buffer.resize(buffer.size() * 2);
  }
}

enum class OtherAccounts { None, Some, TooMany, Unknown };

// Whether an account other than `owner` has `group` as its primary group. The
// account database offers no look-up by group, so it is listed, once per
// folder thanks to FolderGroupAnswers, and never beyond kMaxAccountsListed.
OtherAccounts otherAccountsOfGroup(uid_t owner, gid_t gid, int& error) {
  std::vector<char> buffer;
  OtherAccounts found = OtherAccounts::None;
  ::setpwent();
  for (unsigned long listed = 0;; ++listed) {
    if (listed == kMaxAccountsListed) {
      found = OtherAccounts::TooMany;
      break;
    }
    passwd entry{};
    passwd* next = nullptr;
    const int result = withEntryBuffer(buffer, [&](char* data, std::size_t size) {
      return ::getpwent_r(&entry, data, size, &next);
    });
    if (result == ENOENT || (result == 0 && next == nullptr)) break;
    if (result != 0) {
      error = result;
      found = OtherAccounts::Unknown;
      break;
    }
    if (entry.pw_gid == gid && entry.pw_uid != owner) {
      found = OtherAccounts::Some;
      break;
    }
  }
  ::endpwent();
  return found;
}

// The group rule: a folder writable by its group is trusted when that group
// has exactly one member, the folder's owner (a user's own private group).
GroupAnswer judgeGroup(uid_t owner, gid_t gid) {
  const std::string number = std::to_string(gid);
  std::vector<char> groupBuffer;
  group groupEntry{};
  group* groupFound = nullptr;
  int error = withEntryBuffer(groupBuffer, [&](char* data, std::size_t size) {
    return ::getgrgid_r(gid, &groupEntry, data, size, &groupFound);
  });
  if (error != 0 && error != ENOENT) {
    return {"is writable by group " + number + ", which cannot be looked up: " + reasonText(error),
            false};
  }
  if (groupFound == nullptr) {
    return {"is writable by group " + number + ", which is unknown to the system", true};
  }
  const std::string which = "is writable by group " + std::string(groupEntry.gr_name) + ", which ";

  std::vector<char> ownerBuffer;
  passwd ownerEntry{};
  passwd* ownerFound = nullptr;
  error = withEntryBuffer(ownerBuffer, [&](char* data, std::size_t size) {
    return ::getpwuid_r(owner, &ownerEntry, data, size, &ownerFound);
  });
  if (error != 0 && error != ENOENT) {
    return {which + "cannot be looked up: " + reasonText(error), false};
  }
  bool ownerIsMember = ownerFound != nullptr && ownerEntry.pw_gid == gid;
  for (char** member = groupEntry.gr_mem; member != nullptr && *member != nullptr; ++member) {
    if (ownerFound == nullptr || std::string(*member) != ownerEntry.pw_name) {
      return {which + "has other members", true};
    }
    ownerIsMember = true;
  }
  switch (otherAccountsOfGroup(owner, gid, error)) {
    case OtherAccounts::Some:
      return {which + "has other members", true};
    case OtherAccounts::TooMany:
      return {which + "may have other members among more accounts than are listed", true};
    case OtherAccounts::Unknown:
      return {which + "cannot be looked up: " + reasonText(error), false};
    case OtherAccounts::None:
      break;
  }
  if (!ownerIsMember) return {which + "does not include its owner", true};
  return {"", true};
}

std::string groupProblem(const struct stat& info) {
  FolderGroupAnswers& answers = folderGroupAnswers();
  if (std::optional<std::string> known = answers.find(info)) return *known;
  const std::lock_guard<std::mutex> lock(answers.judging());
  if (std::optional<std::string> known = answers.find(info)) return *known;
  GroupAnswer answer = judgeGroup(info.st_uid, info.st_gid);
  if (answer.lasting) answers.keep(info, answer.problem);
  return answer.problem;
}

// Throws unless the opened folder `info` may lie on the way to a store or,
// with `storeFolder`, hold one.
void checkFolder(const std::string& folder, const std::string& path, const struct stat& info,
                 bool storeFolder) {
  if (info.st_uid != ::geteuid() && info.st_uid != 0) {
    failUnsafe(folder, path, "is owned by another user (uid " + std::to_string(info.st_uid) + ")");
  }
  // In a sticky folder others cannot rename or remove what the user made.
  if (!storeFolder && (info.st_mode & S_ISVTX) != 0) return;
  if ((info.st_mode & S_IWOTH) != 0) failUnsafe(folder, path, "is writable by others");
  if ((info.st_mode & S_IWGRP) != 0) {
    const std::string problem = groupProblem(info);
    if (!problem.empty()) failUnsafe(folder, path, problem);
  }
}

std::string joinPath(const std::string& parent, const std::string& name) {
  return parent == "/" ? "/" + name : parent + "/" + name;
}

// The components of `path` last first, so that the next one is at the back.
std::vector<std::string> componentsLastFirst(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    std::string part = path.substr(start, end - start);
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    start = end + 1;
  }
  std::reverse(parts.begin(), parts.end());
  return parts;
}

std::string readLink(int linkFd, const struct stat& info, const std::string& folder,
                     const std::string& path) {
  std::string target(static_cast<std::size_t>(info.st_size) + 1, '\0');
  for (;;) {
    const ssize_t length = ::readlinkat(linkFd, "", target.data(), target.size());
    if (length < 0) failUnchecked(folder, path, errno);
    if (static_cast<std::size_t>(length) < target.size()) {
      target.resize(static_cast<std::size_t>(length));
      break;
    }
    // The link was replaced by a longer one since it was opened.
    if (target.size() >= kMaxEntryBuffer) failUnchecked(folder, path, ENAMETOOLONG);
    target.resize(target.size() * 2);
  }
  if (target.empty()) failUnchecked(folder, path, ENOENT);
  return target;
}

// The folders opened from "/" on the way to the store's folder, and the names
// below the last of them that do not exist yet.
struct Walk {
  std::vector<FileDescriptor> folders;
  std::vector<std::string> paths;
  std::vector<std::string> missing;
};

Walk walkFolder(const std::string& folder) {
  if (folder.empty() || folder.front() != '/') failUnchecked(folder, folder, EINVAL);
  Walk walk;
  {
    FileDescriptor top(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (!top.valid() || ::fstat(top.get(), &info) != 0) failUnchecked(folder, "/", errno);
    checkFolder(folder, "/", info, false);
    walk.folders.push_back(std::move(top));
    walk.paths.emplace_back("/");
  }
  std::vector<std::string> pending = componentsLastFirst(folder);
  int links = 0;
  while (!pending.empty()) {
    const std::string name = std::move(pending.back());
    pending.pop_back();
    if (name == "..") {
      // A missing folder is never made just to be walked back out of.
      if (!walk.missing.empty()) {
        walk.missing.pop_back();
      } else if (walk.folders.size() > 1) {
        walk.folders.pop_back();
        walk.paths.pop_back();
      }
      continue;
    }
    if (!walk.missing.empty()) {
      walk.missing.push_back(name);
      continue;
    }
    const std::string path = joinPath(walk.paths.back(), name);
    // O_PATH with O_NOFOLLOW opens a link itself, so that it is judged as
    // opened too; nothing else is opened for reading on the way.
    FileDescriptor entry(
        ::openat(walk.folders.back().get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!entry.valid()) {
      if (errno != ENOENT) failUnchecked(folder, path, errno);
      walk.missing.push_back(name);
      continue;
    }
    struct stat info {};
    if (::fstat(entry.get(), &info) != 0) failUnchecked(folder, path, errno);
    if (S_ISLNK(info.st_mode)) {
      // Whoever owns a link decides where it leads.
      if (info.st_uid != ::geteuid() && info.st_uid != 0) {
        failUnsafe(
            folder, path,
            "is a symbolic link owned by another user (uid " + std::to_string(info.st_uid) + ")");
      }
      if (++links > kMaxLinks) failUnchecked(folder, path, ELOOP);
      const std::string target = readLink(entry.get(), info, folder, path);
      if (target.front() == '/') {
        walk.folders.resize(1);
        walk.paths.resize(1);
      }
      std::vector<std::string> parts = componentsLastFirst(target);
      pending.insert(pending.end(), parts.begin(), parts.end());
      continue;
    }
    if (!S_ISDIR(info.st_mode)) {
      // Holds no store; a save finds it in the way when it makes the folder.
      walk.missing.push_back(name);
      continue;
    }
    checkFolder(folder, path, info, false);
    walk.folders.push_back(std::move(entry));
    walk.paths.push_back(path);
  }
  if (walk.missing.empty()) {
    // The store's own folder has the stricter rule.
    struct stat info {};
    if (::fstat(walk.folders.back().get(), &info) != 0) {
      failUnchecked(folder, walk.paths.back(), errno);
    }
    checkFolder(folder, walk.paths.back(), info, true);
  }
  return walk;
}

}  // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    reset();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void FileDescriptor::reset() noexcept {
  if (fd_ >= 0) (void)::close(std::exchange(fd_, -1));
}

std::optional<StoreFolder> StoreFolder::open(const std::string& folder, Missing missing) {
  for (int round = 0; round < kMaxCreateRounds; ++round) {
    Walk walk = walkFolder(folder);
    const int last = walk.folders.back().get();
    if (walk.missing.empty()) {
      // The walk's descriptor only names the folder; reading its entries and
      // syncing it need one opened for reading, of the very same folder.
      FileDescriptor opened(::openat(last, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      return StoreFolder(opened.valid() ? std::move(opened) : std::move(walk.folders.back()));
    }
    if (missing == Missing::Absent) return std::nullopt;
    const std::string& name = walk.missing.front();
    if (::mkdirat(last, name.c_str(), 0700) != 0) {
      if (errno != EEXIST) return std::nullopt;
      struct stat info {};
      if (::fstatat(last, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
          !S_ISDIR(info.st_mode) && !S_ISLNK(info.st_mode)) {
        errno = ENOTDIR;
        return std::nullopt;
      }
    }
    // The next round opens and checks what was made, like any other folder.
  }
  errno = EEXIST;
  return std::nullopt;
}

FolderGroupAnswers::Key FolderGroupAnswers::keyOf(const struct stat& info) noexcept {
  return Key{info.st_dev, info.st_ino, info.st_uid, info.st_gid, info.st_mode};
}

std::optional<std::string> FolderGroupAnswers::find(const struct stat& info) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto found = answers_.find(keyOf(info));
  if (found == answers_.end()) return std::nullopt;
  return found->second;
}

void FolderGroupAnswers::keep(const struct stat& info, std::string problem) {
  const std::lock_guard<std::mutex> lock(mutex_);
  answers_.insert_or_assign(keyOf(info), std::move(problem));
}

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
