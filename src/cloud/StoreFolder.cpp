#include "cloud/StoreFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "cloud/FolderTrust.h"

namespace Brevant::Impl {

namespace {

// As many as the kernel follows in one path.
constexpr int kMaxLinks = 40;
// Each round makes one missing folder; more rounds than that mean that
// someone keeps removing what is made.
constexpr int kMaxCreateRounds = 256;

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
    if (length < 0) failUncheckedFolder(folder, path, errno);
    if (static_cast<std::size_t>(length) < target.size()) {
      target.resize(static_cast<std::size_t>(length));
      break;
    }
    // The link was replaced by a longer one since it was opened.
    if (target.size() >= kMaxEntryBuffer) failUncheckedFolder(folder, path, ENAMETOOLONG);
    target.resize(target.size() * 2);
  }
  if (target.empty()) failUncheckedFolder(folder, path, ENOENT);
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
  if (folder.empty() || folder.front() != '/') failUncheckedFolder(folder, folder, EINVAL);
  Walk walk;
  {
    FileDescriptor top(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (!top.valid() || ::fstat(top.get(), &info) != 0) failUncheckedFolder(folder, "/", errno);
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
      if (errno != ENOENT) failUncheckedFolder(folder, path, errno);
      walk.missing.push_back(name);
      continue;
    }
    struct stat info {};
    if (::fstat(entry.get(), &info) != 0) failUncheckedFolder(folder, path, errno);
    if (S_ISLNK(info.st_mode)) {
      // Whoever owns a link decides where it leads.
      if (info.st_uid != ::geteuid() && info.st_uid != 0) {
        failUnsafeFolder(
            folder, path,
            "is a symbolic link owned by another user (uid " + std::to_string(info.st_uid) + ")");
      }
      if (++links > kMaxLinks) failUncheckedFolder(folder, path, ELOOP);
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
      failUncheckedFolder(folder, walk.paths.back(), errno);
    }
    checkFolder(folder, walk.paths.back(), info, true);
  }
  return walk;
}

}  // namespace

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

}  // namespace Brevant::Impl
