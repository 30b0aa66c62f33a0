#include "cloud/StoreFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <vector>

#include "cloud/FolderTrust.h"

namespace Brevant::Impl {

namespace {

// As many as the kernel follows in one path.
constexpr int kMaxLinks = 40;
// A walk starts again only when a folder it made was taken away or replaced
// before it could be opened; more rounds than this mean that someone keeps
// doing so.
constexpr int kMaxWalkRounds = 16;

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

// A folder the walk went through, known by what it was rather than held open,
// so that the walk keeps two descriptors whatever the depth.
struct Visited {
  dev_t device;
  ino_t inode;
  std::string path;
};

bool sameFolder(const struct stat& info, const Visited& visited) noexcept {
  return info.st_dev == visited.device && info.st_ino == visited.inode;
}

// The walk from "/": the one folder it holds open, the folders it went
// through to reach it, and the names below it that do not exist yet.
class Walk {
 public:
  explicit Walk(const std::string& folder) : folder_(folder) {}

  // Walks the whole path; throws when a folder on the way is refused.
  void run() {
    if (folder_.empty() || folder_.front() != '/') failUncheckedFolder(folder_, folder_, EINVAL);
    startAtTop();
    std::vector<std::string> pending = componentsLastFirst(folder_);
    int links = 0;
    while (!pending.empty()) {
      const std::string name = std::move(pending.back());
      pending.pop_back();
      if (name == "..") {
        // A missing folder is never made just to be walked back out of.
        if (!missing_.empty()) {
          missing_.pop_back();
        } else if (trail_.size() > 1) {
          goBack();
        }
        continue;
      }
      if (!missing_.empty()) {
        missing_.push_back(name);
        continue;
      }
      const std::string path = joinPath(trail_.back().path, name);
      // O_PATH with O_NOFOLLOW opens a link itself, so that it is judged as
      // opened too; nothing else is opened for reading on the way.
      FileDescriptor entry(::openat(current_.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      if (!entry.valid()) {
        if (errno != ENOENT) failUncheckedFolder(folder_, path, errno);
        missing_.push_back(name);
        continue;
      }
      struct stat info {};
      if (::fstat(entry.get(), &info) != 0) failUncheckedFolder(folder_, path, errno);
      if (S_ISLNK(info.st_mode)) {
        // Whoever owns a link decides where it leads.
        if (info.st_uid != ::geteuid() && info.st_uid != 0) {
          failUnsafeFolder(
              folder_, path,
              "is a symbolic link owned by another user (uid " + std::to_string(info.st_uid) + ")");
        }
        if (++links > kMaxLinks) failUncheckedFolder(folder_, path, ELOOP);
        const std::string target = readLink(entry.get(), info, folder_, path);
        entry = FileDescriptor();
        if (target.front() == '/') startAtTop();
        std::vector<std::string> parts = componentsLastFirst(target);
        pending.insert(pending.end(), parts.begin(), parts.end());
        continue;
      }
      if (!S_ISDIR(info.st_mode)) {
        // Holds no store; a save finds it in the way when it makes the folder.
        missing_.push_back(name);
        continue;
      }
      enter(std::move(entry), info, path);
    }
    if (missing_.empty()) checkStoreFolder();
  }

  enum class Made { Whole, Failed, Replaced };

  // Makes the missing folders one below the other from the last one opened,
  // each judged as it is opened. Failed (errno says why) and a throw take
  // away again what this call made; Replaced means that a folder made was taken away or
  // replaced before it was opened, and the walk is to start again.
  Made makeMissing() {
    try {
      for (const std::string& name : missing_) {
        const bool madeHere = ::mkdirat(current_.get(), name.c_str(), 0700) == 0;
        if (!madeHere && errno != EEXIST) return failed(errno);
        const std::string path = joinPath(trail_.back().path, name);
        FileDescriptor entry(
            ::openat(current_.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat info {};
        if (!entry.valid() || ::fstat(entry.get(), &info) != 0) {
          if (errno == ENOENT) return Made::Replaced;
          failUncheckedFolder(folder_, path, errno);
        }
        if (S_ISLNK(info.st_mode)) return Made::Replaced;
        if (!S_ISDIR(info.st_mode)) return failed(ENOTDIR);
        enter(std::move(entry), info, path);
        made_.push_back(madeHere);
      }
      missing_.clear();
      checkStoreFolder();
    } catch (...) {
      removeMade();
      throw;
    }
    return Made::Whole;
  }

  bool complete() const noexcept { return missing_.empty(); }
  FileDescriptor& current() noexcept { return current_; }

 private:
  void startAtTop() {
    FileDescriptor top(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (!top.valid() || ::fstat(top.get(), &info) != 0) failUncheckedFolder(folder_, "/", errno);
    checkFolder(folder_, "/", info, false);
    current_ = std::move(top);
    trail_.assign(1, Visited{info.st_dev, info.st_ino, "/"});
  }

  void enter(FileDescriptor entry, const struct stat& info, const std::string& path) {
    checkFolder(folder_, path, info, false);
    current_ = std::move(entry);
    trail_.push_back(Visited{info.st_dev, info.st_ino, path});
  }

  // Back to the folder walked before, through ".." of the current one: a
  // folder moved elsewhere meanwhile would lead somewhere never judged.
  void goBack() {
    const Visited& before = trail_[trail_.size() - 2];
    FileDescriptor up(::openat(current_.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (!up.valid() || ::fstat(up.get(), &info) != 0) {
      failUncheckedFolder(folder_, trail_.back().path, errno);
    }
    if (!sameFolder(info, before)) {
      throw std::runtime_error("App-data folder " + folder_ + " cannot be checked: " +
                               trail_.back().path + ": it was moved while it was walked");
    }
    current_ = std::move(up);
    trail_.pop_back();
  }

  Made failed(int error) noexcept {
    removeMade();
    errno = error;
    return Made::Failed;
  }

  // Goes back up over the folders entered while making the missing ones and
  // removes those this call made. Best effort: it stops at a folder that
  // cannot be removed or that is no longer where it was made.
  void removeMade() noexcept {
    for (; !made_.empty(); made_.pop_back()) {
      const std::string& path = trail_.back().path;
      const std::string name = path.substr(path.rfind('/') + 1);
      FileDescriptor up(::openat(current_.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
      struct stat info {};
      if (!up.valid() || ::fstat(up.get(), &info) != 0 ||
          !sameFolder(info, trail_[trail_.size() - 2])) {
        return;
      }
      current_ = std::move(up);
      trail_.pop_back();
      if (made_.back() && ::unlinkat(current_.get(), name.c_str(), AT_REMOVEDIR) != 0) return;
    }
  }

  // The store's own folder has the stricter rule.
  void checkStoreFolder() {
    struct stat info {};
    if (::fstat(current_.get(), &info) != 0)
      failUncheckedFolder(folder_, trail_.back().path, errno);
    checkFolder(folder_, trail_.back().path, info, true);
  }

  const std::string& folder_;
  FileDescriptor current_;
  std::vector<Visited> trail_;
  std::vector<std::string> missing_;
  // For each folder entered while making the missing ones: whether this call
  // made it.
  std::vector<bool> made_;
};

}  // namespace

std::optional<StoreFolder> StoreFolder::open(const std::string& folder, Missing missing) {
  for (int round = 0; round < kMaxWalkRounds; ++round) {
    Walk walk(folder);
    walk.run();
    if (!walk.complete()) {
      if (missing == Missing::Absent) return std::nullopt;
      const Walk::Made made = walk.makeMissing();
      if (made == Walk::Made::Failed) return std::nullopt;
      if (made == Walk::Made::Replaced) continue;
    }
    // The walk's descriptor only names the folder; reading its entries and
    // syncing it need one opened for reading, of the very same folder.
    FileDescriptor opened(::openat(walk.current().get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return StoreFolder(opened.valid() ? std::move(opened) : std::move(walk.current()));
  }
  errno = EEXIST;
  return std::nullopt;
}

}  // namespace Brevant::Impl
