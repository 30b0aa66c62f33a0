// Temporary files of saves that died before their rename are removed by the
// next load or save, and one that a live save is writing never is: a save
// holds a lock on its temporary file until the rename, and one on the store's
// folder for its whole read-change-write, which a save of another process
// waits for.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cloud/AppDataFixture.h"

namespace Brevant::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

std::vector<std::string> tempFilesOf(const std::vector<std::string>& entries,
                                     const StoreOps& store) {
  const std::string prefix = std::string(store.fileName) + ".tmp-";
  std::vector<std::string> temps;
  for (const std::string& name : entries) {
    if (name.compare(0, prefix.size(), prefix) == 0) temps.push_back(name);
  }
  return temps;
}

// Where the saving child tells the parent that it is about to rename.
int readyFd = -1;

[[noreturn]] void stopBeforeRename() {
  const char ready = 'r';
  (void)::write(readyFd, &ready, 1);
  for (;;) ::pause();
}

TEST_F(AppDataTest,
       SaveKilledBeforeItsRenameHoldsOffOtherSavesAndLeavesATempFileThatALaterLoadRemoves) {
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    restart();
    fs::remove_all(folder());
    store->set("keep", "old");
    const std::optional<std::string> before = readBytes(fileOf(*store));

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      readyFd = pipeFds[1];
      setBeforeRenameHook(&stopBeforeRename);
      try {
        store->set("keep", "lost");
      } catch (...) {
      }
      ::_exit(1);
    }
    ::close(pipeFds[1]);
    char ready = 0;
    const ssize_t got = ::read(pipeFds[0], &ready, 1);
    ::close(pipeFds[0]);
    if (got != 1) {
      ::waitpid(child, nullptr, 0);
      FAIL() << "the child's save never reached its rename";
    }

    // The child is alive and writing: a load here reads the old file and
    // leaves the child's temporary file alone.
    const std::vector<std::string> written = tempFilesOf(folderEntries(), *store);
    ASSERT_EQ(written.size(), 1u);
    restart();
    EXPECT_EQ(store->get("keep"), "old");
    EXPECT_EQ(tempFilesOf(folderEntries(), *store), written);

    // A save of another process waits for the child's.
    const pid_t saver = startOtherProcess([store] { store->set("other", 1); });
    ASSERT_GE(saver, 0);
    ::usleep(200000);
    int status = 0;
    EXPECT_EQ(::waitpid(saver, &status, WNOHANG), 0) << "the save did not wait";
    EXPECT_EQ(tempFilesOf(folderEntries(), *store), written);
    EXPECT_EQ(readBytes(fileOf(*store)), before);

    ASSERT_EQ(::kill(child, SIGKILL), 0);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(exitCodeWithin(saver, 10), 0);

    // A dying process may let go of the folder's lock a moment before its
    // temporary file's, so the save that waited may leave that file; a later
    // load removes it.
    restart();
    EXPECT_EQ(store->get("keep"), "old");
    EXPECT_EQ(store->get("other"), 1);
    EXPECT_THAT(folderEntries(), ElementsAre(store->fileName));
  }
}

/// An exclusive lock held on a file, as a live save in another process holds it.
class HeldLock {
 public:
  explicit HeldLock(const fs::path& path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    if (fd_ >= 0) locked_ = ::flock(fd_, LOCK_EX) == 0;
  }
  ~HeldLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool locked() const { return locked_; }

 private:
  int fd_;
  bool locked_ = false;
};

TEST_F(AppDataTest, LoadAndSaveRemoveOnlyTheUnlockedTempFilesOfTheirOwnStore) {
  struct When {
    const char* name;
    bool storeMadeFirst;  // the leftovers meet a save, else the first load
  };
  for (const StoreOps* store : kBothStores) {
    const StoreOps& other = store->encrypted ? kPlainStore : kEncryptedStore;
    const std::string own = store->fileName;
    for (const When& when : {When{"load", false}, When{"save", true}}) {
      SCOPED_TRACE(std::string(store->name) + ": " + when.name);
      restart();
      fs::remove_all(root);
      fs::create_directory(root);
      fs::permissions(root, fs::perms::owner_all);
      writeStoredText(*store, R"({"keep":"old"})");
      if (when.storeMadeFirst) {
        EXPECT_EQ(store->get("keep"), "old");
      }

      const fs::path target = root / "target";
      writeBytes(target, "target");
      writeBytes(folder() / (own + ".tmp-999999-0"), "whole copy");
      writeBytes(folder() / (own + ".tmp-anything"), "part of a copy");
      writeBytes(folder() / (own + ".tmp-live"), "being written");
      fs::create_symlink(target, folder() / (own + ".tmp-link"));
      fs::create_directory(folder() / (own + ".tmp-dir"));
      writeBytes(folder() / (own + ".tmp"), "not ours");
      writeBytes(folder() / (own + ".bad"), "kept aside");
      writeBytes(folder() / (std::string(other.fileName) + ".tmp-1-1"), "the other store's");
      const HeldLock live(folder() / (own + ".tmp-live"));
      ASSERT_TRUE(live.locked());

      if (when.storeMadeFirst) {
        store->set("new", 1);
      } else {
        EXPECT_EQ(store->get("keep"), "old");
      }
      EXPECT_THAT(
          folderEntries(),
          UnorderedElementsAre(own, own + ".bad", own + ".tmp", own + ".tmp-dir", own + ".tmp-link",
                               own + ".tmp-live", std::string(other.fileName) + ".tmp-1-1"));
      EXPECT_EQ(readBytes(folder() / (own + ".tmp-live")), "being written");
      EXPECT_EQ(readBytes(target), "target");
    }
  }
}

}  // namespace
}  // namespace Brevant::Testing
