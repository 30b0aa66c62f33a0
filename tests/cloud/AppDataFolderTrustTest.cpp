// Which store folders and files are trusted: a folder that another user owns
// or can write to, above the store or as the store's own, is refused, and so
// is a link at the store's path; nothing is read, written or set aside then.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "cloud/AppDataFixture.h"

namespace Brevant::Testing {
namespace {

using ::testing::ElementsAre;

// Giving a folder away needs only a number, so no account with this uid has to exist. The number
// also shows up in the refusal text through kOwned.
constexpr uid_t kOtherUser = 12345;

// One arranged state of the folders. `arrange` runs after both store files were written, and
// `refusal` is compared with the whole error text, not with a part of it.
struct FolderCase {
  const char* name;
  std::function<void()> arrange;
  std::string refusal;  // empty: the store is read
};

class AppDataFolderTest : public AppDataTest {
 protected:
  // Modes and owners changed by a test are put back before the base class takes its turn.
  void TearDown() override {
    emptyRoot();
    AppDataTest::TearDown();
  }

  /// Fresh stores and the user's own private root with nothing in it.
  void emptyRoot() {
    restart();
    // The calls that take this code report a failure into it instead of throwing, so one entry
    // that resists does not stop the cleaning.
    std::error_code ignored;
    // Only root can have given entries to kOtherUser, so only root has anything to take back.
    if (::geteuid() == 0) {
      (void)::lchown(root.c_str(), 0, 0);
      // lchown changes a link itself and the walk does not enter linked folders. The link targets
      // these tests make lie under the root too, so the walk meets them as entries of their own.
      for (const auto& entry : fs::recursive_directory_iterator(root, ignored)) {
        (void)::lchown(entry.path().c_str(), 0, 0);
      }
    }
    // Replaces the whole mode, sticky bit included. A root left at 0777 by one case would make the
    // next one fail with the wrong refusal.
    fs::permissions(root, fs::perms::owner_all, ignored);
    for (const auto& entry : fs::directory_iterator(root, ignored)) {
      fs::remove_all(entry.path(), ignored);
    }
  }

  // The leading :: reaches the system call, which this method hides. A failed ASSERT here leaves
  // only the helper: the test is marked failed but runs on.
  void chmod(const fs::path& path, unsigned mode) const {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
  }
  // A group of -1 leaves the group as it is, so the owner is the only thing that changes.
  void chown(const fs::path& path) const {
    ASSERT_EQ(::chown(path.c_str(), kOtherUser, static_cast<gid_t>(-1)), 0) << path;
  }

  /// Both store files, each holding {"keep":"old"}.
  void writeBothStores() const {
    for (const StoreOps* store : kBothStores) writeStoredText(*store, R"({"keep":"old"})");
  }

  /// Either store refuses every operation with `refusal` and touches no
  /// file, or, for an empty `refusal`, reads its file.
  void expectRefusedOrRead(const std::string& refusal) {
    for (const StoreOps* store : kBothStores) {
      SCOPED_TRACE(store->name);
      // Taken after the case was arranged, so the comparison at the end shows what the refused
      // calls did and not what `arrange` did.
      const std::optional<std::string> before = readBytes(fileOf(*store));
      const std::vector<std::string> entries = folderEntries();
      if (refusal.empty()) {
        EXPECT_EQ(store->get("keep"), "old");
        continue;
      }
      // One call that reads and one that writes. The second also shows that the first refusal left
      // no usable store behind.
      for (const auto& call : std::vector<std::function<void()>>{
               [store] { (void)store->keys(); }, [store] { store->set("new", 1); }}) {
        try {
          call();
          ADD_FAILURE() << "the store was used";
        } catch (const std::runtime_error& error) {
          EXPECT_EQ(error.what(), refusal);
        }
      }
      EXPECT_EQ(readBytes(fileOf(*store)), before);
      EXPECT_EQ(folderEntries(), entries);
    }
  }

  /// Each case arranged over a fresh root holding both stores.
  void expectEachCase(const std::vector<FolderCase>& cases) {
    for (const FolderCase& c : cases) {
      SCOPED_TRACE(c.name);
      emptyRoot();
      // The files must be written before `arrange`, which may make the folder one that the stores
      // refuse.
      writeBothStores();
      c.arrange();
      expectRefusedOrRead(c.refusal);
    }
  }

  // The text names two paths: the store folder that was asked for and the folder at fault. With
  // the root at 0777 it reads "App-data folder <folder> is not safe to use: <root> is writable by
  // group or others".
  std::string refusal(const fs::path& at, const std::string& fault) const {
    return "App-data folder " + folder().string() + " is not safe to use: " + at.string() + " " +
           fault;
  }
};

constexpr const char* kWritable = "is writable by group or others";
const std::string kOwned = "is owned by another user (uid " + std::to_string(kOtherUser) + ")";

TEST_F(AppDataFolderTest, FolderThatOthersMayWriteIsRefused) {
  const fs::path novu = root / "Novu";
  // Read access for others is fine; write access for group or others is not. The sticky bit
  // excuses a folder above the store, where it stops others from renaming or removing what they do
  // not own, but not the store folder itself, where they could still add files.
  const std::vector<FolderCase> cases = {
      {"store folder readable by others", [&] { chmod(folder(), 0755); }, ""},
      {"store folder writable by group", [&] { chmod(folder(), 0770); },
       refusal(folder(), kWritable)},
      {"store folder writable by others", [&] { chmod(folder(), 0703); },
       refusal(folder(), kWritable)},
      {"store folder sticky and writable by all, like /tmp", [&] { chmod(folder(), 01777); },
       refusal(folder(), kWritable)},
      {"folder above writable by group", [&] { chmod(novu, 0770); }, refusal(novu, kWritable)},
      {"root sticky and writable by all, like /tmp", [&] { chmod(root, 01777); }, ""},
      {"root writable by all", [&] { chmod(root, 0777); }, refusal(root, kWritable)},
      {"no store folder yet under a root writable by all",
       [&] {
         // With no store folder to look at, the fault has to be found in the root above it.
         fs::remove_all(novu);
         chmod(root, 0777);
       },
       refusal(root, kWritable)},
      {"store folder a link to a private folder",
       [&] {
         fs::create_directory(root / "moved");
         // Set explicitly, since the mode of a new folder depends on the umask.
         chmod(root / "moved", 0700);
         for (const StoreOps* store : kBothStores) {
           fs::rename(fileOf(*store), root / "moved" / store->fileName);
         }
         // fs::remove takes only an empty folder, so both files have to be moved out first.
         fs::remove(folder());
         fs::create_directory_symlink(root / "moved", folder());
       },
       ""},
      {"store folder a link to a folder writable by others",
       [&] {
         // The store files can go here, as the refusal comes before any read. It names the link's
         // path, not the folder "open" behind it.
         fs::remove_all(folder());
         fs::create_directory(root / "open");
         chmod(root / "open", 0777);
         fs::create_directory_symlink(root / "open", folder());
       },
       refusal(folder(), kWritable)},
      {"store folder a link through a folder writable by others",
       [&] {
         // The folder the link leads to is private, so the fault shows only when the folders above
         // the target are checked as well.
         fs::create_directories(root / "shared" / "mine");
         chmod(root / "shared", 0777);
         chmod(root / "shared" / "mine", 0700);
         fs::remove_all(folder());
         fs::create_directory_symlink(root / "shared" / "mine", folder());
       },
       refusal(root / "shared", kWritable)},
  };
  expectEachCase(cases);
}

TEST_F(AppDataFolderTest, FolderThatAnotherUserOwnsIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  // Root can read and write in these folders whoever owns them, so the refusal comes from the
  // check of the owner and not from a denied access.
  const std::vector<FolderCase> cases = {
      {"store folder", [&] { chown(folder()); }, refusal(folder(), kOwned)},
      {"folder above", [&] { chown(root / "Novu"); }, refusal(root / "Novu", kOwned)},
      {"root", [&] { chown(root); }, refusal(root, kOwned)},
  };
  expectEachCase(cases);
}

// Here the store is already loaded when its folder becomes writable by all, so the check has to
// happen at the save too.
TEST_F(AppDataFolderTest, StoreWhoseFolderTurnsUnsafeSavesNothing) {
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    store->set("keep", "old");
    const std::optional<std::string> before = readBytes(fileOf(*store));
    chmod(folder(), 0777);
    try {
      store->set("keep", "new");
      ADD_FAILURE() << "the change was saved";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), refusal(folder(), kWritable));
    }
    // The folder is still at 0777, where a load would be refused, so this answer comes from
    // memory, without the failed change.
    EXPECT_EQ(store->get("keep"), "old");
    EXPECT_EQ(readBytes(fileOf(*store)), before);
    // Both stores share the folder; left open, it would make the next round's first set fail.
    chmod(folder(), 0700);
  }
}

TEST_F(AppDataFolderTest, LinkAtTheStorePathIsNotReadThrough) {
  // Lies outside the store folder, so the link is the only entry expected there.
  const fs::path target = root / "planted.json";
  struct Case {
    const char* name;
    bool targetExists;
  };
  for (const StoreOps* store : kBothStores) {
    for (const Case& c : {Case{"link to a store file", true}, Case{"dangling link", false}}) {
      SCOPED_TRACE(std::string(store->name) + ": " + c.name);
      restart();
      fs::remove_all(folder());
      fs::remove(target);
      const std::string planted = R"({"keep":"planted"})";
      // The planted content is valid for the store at hand, encrypted where needed, so reading
      // through the link would succeed and return "planted".
      if (c.targetExists)
        writeBytes(target, store->encrypted ? kCipherA.encrypt(planted) : planted);
      fs::create_directories(folder());
      fs::create_symlink(target, fileOf(*store));
      // The second attempt must fail like the first: a refusal neither leaves an empty store in
      // memory nor moves the link away.
      for (int attempt = 0; attempt < 2; ++attempt) {
        try {
          (void)store->get("keep");
          ADD_FAILURE() << "the store was read";
        } catch (const std::runtime_error& error) {
          EXPECT_EQ(error.what(), "Failed to open file " + fileOf(*store).string() +
                                      " for reading: it is a symbolic link");
        }
      }
      EXPECT_TRUE(fs::is_symlink(fileOf(*store)));
      // For the dangling link this shows that no file was created through it.
      EXPECT_EQ(fs::exists(target), c.targetExists);
      EXPECT_THAT(folderEntries(), ElementsAre(store->fileName));
    }
  }
}

}  // namespace
}  // namespace Brevant::Testing
