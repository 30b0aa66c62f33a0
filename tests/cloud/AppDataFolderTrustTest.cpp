// Which store folders and files are trusted: a folder that another user owns
// or can write to, above the store or as the store's own, is refused (a group
// with no member but the folder's owner does not count as another), and so is
// a link at the store's path or one that another user owns on the way to it;
// nothing is read, written, made or set aside then. The folders are judged on
// what was opened, so a link swapped after the walk changes nothing.
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cloud/AppDataFixture.h"

namespace Brevant::Testing {
namespace {

using ::testing::ElementsAre;

// Root may give a file to any uid, whether or not an account has it, so this number needs no
// account.
constexpr uid_t kOtherUser = 12345;

bool groupHasAccountBesidesRoot(gid_t gid) { return groupHasAccountBesides(gid, 0, "root"); }

// The primary group of some account other than root, known to the system.
std::optional<gid_t> groupOfAnotherAccount() {
  std::optional<gid_t> found;
  ::setpwent();
  while (const passwd* account = ::getpwent()) {
    // Root's account and group are passed over, and so is a group without an entry, because the
    // expected refusal text needs the group's name.
    if (account->pw_uid != 0 && account->pw_gid != 0 && ::getgrgid(account->pw_gid) != nullptr) {
      found = account->pw_gid;
      break;
    }
  }
  ::endpwent();
  return found;
}

gid_t groupUnknownToTheSystem() {
  // The number is only where the search starts; it goes up until getgrgid finds no entry.
  gid_t gid = 54321;
  while (::getgrgid(gid) != nullptr) ++gid;
  return gid;
}

std::string groupName(gid_t gid) {
  const group* entry = ::getgrgid(gid);
  return entry != nullptr ? entry->gr_name : std::to_string(gid);
}

// A read and a write of the store both raise exactly `refusal`.
void expectReadAndWriteRefused(const StoreOps& store, const std::string& refusal) {
  // keys() stands for the reads and set() for the writes. The text is compared whole, so a refusal
  // that names the wrong folder fails as well.
  for (const auto& call : std::vector<std::function<void()>>{[&store] { (void)store.keys(); },
                                                             [&store] { store.set("new", 1); }}) {
    try {
      call();
      ADD_FAILURE() << "the store was used";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), refusal);
    }
  }
}

// One change to a tree that already holds both store files, and the refusal it must lead to.
struct FolderCase {
  const char* name;
  std::function<void()> arrange;
  std::string refusal;  // empty: the store is read
};

// The cases change owners, groups, modes and links below the root, so the tree has to be taken
// back before each case and once more at the end.
class AppDataFolderTest : public AppDataTest {
 protected:
  void TearDown() override {
    emptyRoot();
    AppDataTest::TearDown();
  }

  /// Fresh stores and the user's own private root with nothing in it.
  void emptyRoot() {
    // The stores are unloaded before the tree changes, so the next use has to open the folder and
    // the file anew.
    restart();
    std::error_code ignored;
    if (::geteuid() == 0) {
      (void)::lchown(root.c_str(), 0, 0);
      // lchown changes a link itself and not its target, and the iterator does not enter linked
      // folders, so this gives nothing outside the root a new owner.
      for (const auto& entry : fs::recursive_directory_iterator(root, ignored)) {
        (void)::lchown(entry.path().c_str(), 0, 0);
      }
    }
    // This sets exactly 0700, which also takes away a sticky bit or a write permission for others
    // that a case gave the root.
    fs::permissions(root, fs::perms::owner_all, ignored);
    for (const auto& entry : fs::directory_iterator(root, ignored)) {
      fs::remove_all(entry.path(), ignored);
    }
  }

  // chmod sets the mode exactly, while a newly made folder loses the bits in the umask.
  void chmod(const fs::path& path, unsigned mode) const {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
  }
  void chown(const fs::path& path) const {
    // A group of -1 leaves the group as it is, so the owner is all that differs.
    ASSERT_EQ(::chown(path.c_str(), kOtherUser, static_cast<gid_t>(-1)), 0) << path;
  }
  void chgrp(const fs::path& path, gid_t gid, unsigned mode) const {
    ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), gid), 0) << path;
    chmod(path, mode);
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
      // The bytes and names are compared again after the refusals. Where a case leaves no store
      // folder they are nullopt and an empty list, and must stay so.
      const std::optional<std::string> before = readBytes(fileOf(*store));
      const std::vector<std::string> entries = folderEntries();
      if (refusal.empty()) {
        EXPECT_EQ(store->get("keep"), "old");
        continue;
      }
      expectReadAndWriteRefused(*store, refusal);
      EXPECT_EQ(readBytes(fileOf(*store)), before);
      EXPECT_EQ(folderEntries(), entries);
    }
  }

  /// Each case arranged over a fresh root holding both stores.
  void expectEachCase(const std::vector<FolderCase>& cases) {
    for (const FolderCase& c : cases) {
      SCOPED_TRACE(c.name);
      // The order matters: emptying the root also unloads the stores, the files are then written
      // into a private tree, and arrange changes it last. The stores are first used after that, so
      // they meet the arranged tree.
      emptyRoot();
      writeBothStores();
      c.arrange();
      expectRefusedOrRead(c.refusal);
    }
  }

  // The first path is the store folder in every refusal; `at` is the folder at fault, which may be
  // one above it or the target of a link.
  std::string refusal(const fs::path& at, const std::string& fault) const {
    return "App-data folder " + folder().string() + " is not safe to use: " + at.string() + " " +
           fault;
  }
};

const std::string kWritable = "is writable by others";
const std::string kOwned = "is owned by another user (uid " + std::to_string(kOtherUser) + ")";

TEST_F(AppDataFolderTest, FolderThatOthersMayWriteIsRefused) {
  // The write permission decides, even without read: 0755 is accepted and 0703 refused. The sticky
  // bit keeps others from renaming or removing the user's entries, so 01777 is accepted for the
  // root above the store. It is refused for the store folder itself, where others could still add
  // files.
  const std::vector<FolderCase> cases = {
      {"store folder readable by others", [&] { chmod(folder(), 0755); }, ""},
      {"store folder writable by others", [&] { chmod(folder(), 0703); },
       refusal(folder(), kWritable)},
      {"store folder sticky and writable by all, like /tmp", [&] { chmod(folder(), 01777); },
       refusal(folder(), kWritable)},
      {"root sticky and writable by all, like /tmp", [&] { chmod(root, 01777); }, ""},
      {"root writable by all", [&] { chmod(root, 0777); }, refusal(root, kWritable)},
      {"no store folder yet under a root writable by all",
       [&] {
         fs::remove_all(root / "Novu");
         chmod(root, 0777);
       },
       refusal(root, kWritable)},
      {"store folder a link to a private folder",
       [&] {
         fs::create_directory(root / "moved");
         // The mode is set by hand because a umask of 002 would leave the new folder writable by
         // its group.
         chmod(root / "moved", 0700);
         for (const StoreOps* store : kBothStores) {
           fs::rename(fileOf(*store), root / "moved" / store->fileName);
         }
         // fs::remove takes only an empty folder, so both files have to be moved out first.
         fs::remove(folder());
         fs::create_directory_symlink(root / "moved", folder());
       },
       ""},
      // The walk names the folder it opened, the link's target.
      {"store folder a link to a folder writable by others",
       [&] {
         fs::remove_all(folder());
         fs::create_directory(root / "open");
         chmod(root / "open", 0777);
         fs::create_directory_symlink(root / "open", folder());
       },
       refusal(root / "open", kWritable)},
      {"store folder a link through a folder writable by others",
       [&] {
         // The link's target is private and only a folder on the way to it is open to others, so
         // the target's own mode is not enough.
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
  // One level at a time changes owner, and the refusal names just that level. This holds even for
  // root, whom the kernel would let read and write there anyway.
  const std::vector<FolderCase> cases = {
      {"store folder", [&] { chown(folder()); }, refusal(folder(), kOwned)},
      {"folder above", [&] { chown(root / "Novu"); }, refusal(root / "Novu", kOwned)},
      {"root", [&] { chown(root); }, refusal(root, kOwned)},
  };
  expectEachCase(cases);
}

TEST_F(AppDataFolderTest, GroupWritableFolderIsTrustedOnlyWhenItsOwnerIsTheGroupsOneMember) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder any group";
  // The cases of root's own group expect root to be alone in group 0, so they cannot hold on a
  // machine where it is shared.
  if (groupHasAccountBesidesRoot(0)) GTEST_SKIP() << "root's group has other members here";
  const std::optional<gid_t> shared = groupOfAnotherAccount();
  ASSERT_TRUE(shared.has_value()) << "no account besides root";
  const gid_t unknown = groupUnknownToTheSystem();
  const fs::path novu = root / "Novu";
  const auto sharedBy = [&](const fs::path& at) {
    return refusal(at, "is writable by group " + groupName(*shared) + ", which has other members");
  };
  // Group write is accepted where root is alone in the group, or with the sticky bit on a folder
  // above the store: for the shared group, 01775 on Novu passes and 0775 does not. 0750 passes
  // because the group cannot write at all.
  std::vector<FolderCase> cases = {
      {"store folder of root's own group", [&] { chgrp(folder(), 0, 0770); }, ""},
      {"folder above of root's own group, as a desktop leaves ~/.local",
       [&] { chgrp(novu, 0, 0775); }, ""},
      {"store folder of root's own group, sticky", [&] { chgrp(folder(), 0, 01770); }, ""},
      {"store folder of root's own group, writable by others too",
       [&] { chgrp(folder(), 0, 0777); }, refusal(folder(), kWritable)},
      {"store folder of another account's group", [&] { chgrp(folder(), *shared, 0770); },
       sharedBy(folder())},
      {"folder above of another account's group", [&] { chgrp(novu, *shared, 0775); },
       sharedBy(novu)},
      {"folder above of another account's group, sticky", [&] { chgrp(novu, *shared, 01775); }, ""},
      {"store folder of another account's group, not writable by it",
       [&] { chgrp(folder(), *shared, 0750); }, ""},
      {"store folder of a group unknown to the system", [&] { chgrp(folder(), unknown, 0770); },
       refusal(folder(), "is writable by group " + std::to_string(unknown) +
                             ", which is unknown to the system")},
  };
  if (const group* users = ::getgrnam("users")) {
    // The gid is copied at once, because later group lookups may overwrite the entry that `users`
    // points to.
    const gid_t gid = users->gr_gid;
    // The lambda runs after this block has ended, so it holds the gid by value. The expected text
    // depends on the accounts of the machine the test runs on.
    cases.push_back({"store folder of group users", [this, gid] { chgrp(folder(), gid, 0770); },
                     refusal(folder(), "is writable by group users, which " +
                                           std::string(groupHasAccountBesidesRoot(gid)
                                                           ? "has other members"
                                                           : "does not include its owner"))});
  }
  expectEachCase(cases);
}

// The value of ZORVAT_KM_ROOT itself varies here: it steps back out of a missing folder or goes
// through links. A refusal quotes that value as it was given, but names the real folder or link at
// fault.
TEST_F(AppDataFolderTest, EachPathShapeIsJudgedOnWhatTheWalkOpens) {
  const fs::path mine = root / "mine";
  const auto storesIn = [&](const fs::path& base) {
    for (const StoreOps* store : kBothStores) {
      const std::string text = R"({"keep":"old"})";
      writeBytes(base / "Novu" / "data" / store->fileName,
                 store->encrypted ? kCipherA.encrypt(text) : text);
    }
    // Each level is judged, so each one gets 0700 whatever the umask is.
    for (const fs::path& made : {base, base / "Novu", base / "Novu" / "data"}) chmod(made, 0700);
  };
  // The link's place comes first and its target second, the reverse of create_directory_symlink.
  const auto link = [](const fs::path& at, const fs::path& target) {
    fs::create_directory_symlink(target, at);
  };
  struct ShapeCase {
    const char* name;
    bool needsRoot;
    std::string kmRoot;
    std::function<void()> arrange;
    fs::path at;      // the folder at fault
    std::string why;  // empty: the store is read and saved
  };
  const std::string linkOwned =
      "is a symbolic link owned by another user (uid " + std::to_string(kOtherUser) + ")";
  const std::vector<ShapeCase> cases = {
      {".. through a missing folder to one writable by all", false,
       (root / "missing/../open").string(),
       [&] {
         fs::create_directory(root / "open");
         chmod(root / "open", 0777);
       },
       root / "open", kWritable},
      {".. through a missing folder to a private one",
       false,
       (root / "missing/../mine").string(),
       [&] { storesIn(mine); },
       {},
       ""},
      {".. through a missing folder to a private one with no store yet",
       false,
       (root / "missing/../mine").string(),
       [&] {
         // With nothing stored yet, the read gives null, and the save then has to make Novu and
         // data below this folder.
         fs::create_directory(mine);
         chmod(mine, 0700);
       },
       {},
       ""},
      {"a sticky store folder", false, mine.string(),
       [&] {
         storesIn(mine);
         chmod(mine / "Novu" / "data", 01777);
       },
       mine / "Novu" / "data", kWritable},
      {"a link owned by the user in a sticky folder",
       false,
       (root / "shared" / "km").string(),
       [&] {
         storesIn(mine);
         fs::create_directory(root / "shared");
         chmod(root / "shared", 01777);
         // Others can add entries to the sticky folder but cannot replace this link, so it is
         // followed. The next case differs only in who owns the link.
         link(root / "shared" / "km", mine);
       },
       {},
       ""},
      {"a link owned by another user in a sticky folder", true, (root / "shared" / "km").string(),
       [&] {
         storesIn(mine);
         fs::create_directory(root / "shared");
         chmod(root / "shared", 01777);
         link(root / "shared" / "km", mine);
         // chown would follow the link and change `mine` instead.
         ASSERT_EQ(::lchown((root / "shared" / "km").c_str(), kOtherUser, kOtherUser), 0);
       },
       root / "shared" / "km", linkOwned},
      {"a relative link through .. to a private folder",
       false,
       (root / "km").string(),
       [&] {
         storesIn(mine);
         fs::create_directory(root / "sub");
         chmod(root / "sub", 0700);
         // A relative target is taken from the folder that holds the link, so this one leads
         // through root/sub back to root/mine.
         fs::create_directory_symlink("sub/../mine", root / "km");
       },
       {},
       ""},
      {"a link of the user's to another user's folder", true, (root / "km").string(),
       [&] {
         storesIn(mine);
         ASSERT_EQ(::chown(mine.c_str(), kOtherUser, kOtherUser), 0);
         link(root / "km", mine);
       },
       mine, kOwned},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && ::geteuid() != 0) continue;
    emptyRoot();
    c.arrange();
    // emplace ends the earlier ScopedEnv before it makes the new one, so the value saved for later
    // is the one from before the test and not that of another case.
    rootEnv.emplace("ZORVAT_KM_ROOT", c.kmRoot.c_str());
    const std::string storeFolder = c.kmRoot + "/Novu/data";
    const auto entriesUnderRoot = [&] {
      std::vector<std::string> names;
      for (const auto& entry : fs::recursive_directory_iterator(root)) {
        names.push_back(entry.path().string());
      }
      std::sort(names.begin(), names.end());
      return names;
    };
    const std::vector<std::string> before = entriesUnderRoot();
    // This is worked out before either store saves. The plain store's save makes mine/Novu, and a
    // check made after it would wrongly expect "old" from the encrypted store, which has no file
    // yet.
    const json kept = fs::exists(mine / "Novu") ? json("old") : json();
    for (const StoreOps* store : kBothStores) {
      SCOPED_TRACE(store->name);
      if (c.why.empty()) {
        EXPECT_EQ(store->get("keep"), kept);
        EXPECT_NO_THROW(store->set("new", 1));
        continue;
      }
      const std::string refused =
          "App-data folder " + storeFolder + " is not safe to use: " + c.at.string() + " " + c.why;
      for (int attempt = 0; attempt < 2; ++attempt) {
        expectReadAndWriteRefused(*store, refused);
      }
    }
    if (!c.why.empty()) {
      EXPECT_EQ(entriesUnderRoot(), before) << "nothing is made or written";
    }
    EXPECT_FALSE(fs::exists(root / "missing")) << "a folder walked back out of is not made";
    rootEnv.emplace("ZORVAT_KM_ROOT", root.c_str());
  }
}

TEST_F(AppDataFolderTest, TooManyLinksOnTheWayAreRefused) {
  // The link's target is its own name, so following it never ends.
  fs::create_directory_symlink("loop", root / "loop");
  const std::string km = (root / "loop").string();
  rootEnv.emplace("ZORVAT_KM_ROOT", km.c_str());
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    try {
      store->set("new", 1);
      ADD_FAILURE() << "the store was used";
    } catch (const std::runtime_error& error) {
      // This is a failed check and not a judgement on a folder, so the text says "cannot be
      // checked" and ends with the system's message for ELOOP.
      EXPECT_EQ(error.what(), "App-data folder " + km + "/Novu/data cannot be checked: " + km +
                                  ": Too many levels of symbolic links");
    }
  }
  rootEnv.emplace("ZORVAT_KM_ROOT", root.c_str());
}

// The link that the store's root goes through, and where a swap points it.
fs::path swappedLink;
// Both paths are globals because swapTheLink, which the hooks call, takes no arguments.
fs::path swapTarget;

void swapTheLink() {
  const fs::path fresh = swappedLink.string() + ".fresh";
  fs::create_directory_symlink(swapTarget, fresh);
  // rename replaces the link in one step, so the path is never missing, and it frees the ".fresh"
  // name for the next swap.
  fs::rename(fresh, swappedLink);
}

TEST_F(AppDataFolderTest, ALinkSwappedAfterTheWalkChangesNothing) {
  const fs::path mine = root / "mine";
  const fs::path theirs = root / "theirs";
  const auto storesIn = [&](const fs::path& base, const std::string& value) {
    for (const StoreOps* store : kBothStores) {
      const std::string text = R"({"keep":")" + value + R"("})";
      writeBytes(base / "Novu" / "data" / store->fileName,
                 store->encrypted ? kCipherA.encrypt(text) : text);
    }
  };
  storesIn(mine, "mine");
  storesIn(theirs, "planted");
  swappedLink = root / "km";
  swapTarget = theirs;
  const auto pointAtMine = [&] {
    // On the first call there is no link yet, which fs::remove does not treat as an error.
    fs::remove(swappedLink);
    fs::create_directory_symlink(mine, swappedLink);
  };
  rootEnv.emplace("ZORVAT_KM_ROOT", swappedLink.c_str());
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    const fs::path theirFile = theirs / "Novu" / "data" / store->fileName;
    const std::optional<std::string> planted = readBytes(theirFile);
    restart();
    pointAtMine();
    // A file opened through the full path after this swap would give "planted".
    setBeforeOpenHook(&swapTheLink);
    EXPECT_EQ(store->get("keep"), "mine");
    setBeforeOpenHook(nullptr);

    // The first hook left the link pointing at `theirs`, and the save has to start its own walk
    // from `mine`.
    pointAtMine();
    setBeforeRenameHook(&swapTheLink);
    store->set("keep", "saved");
    setBeforeRenameHook(nullptr);
    // The file is read through `mine` itself, because the link points at `theirs` again by now.
    std::optional<std::string> saved = readBytes(mine / "Novu" / "data" / store->fileName);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(store->encrypted ? kCipherA.decrypt(*saved) : *saved, R"({"keep":"saved"})");
    EXPECT_EQ(readBytes(theirFile), planted);
  }
  rootEnv.emplace("ZORVAT_KM_ROOT", root.c_str());
}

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
    // The folder is still writable by others here, yet the read succeeds because the loaded value
    // is served from memory. The refused save has not changed that value.
    EXPECT_EQ(store->get("keep"), "old");
    EXPECT_EQ(readBytes(fileOf(*store)), before);
    // Both stores share the folder, so the next one needs it private again for its first save.
    chmod(folder(), 0700);
  }
}

TEST_F(AppDataFolderTest, LinkAtTheStorePathIsNotReadThrough) {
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
      // The first case leaves its target behind, and the dangling case must not find it.
      fs::remove(target);
      const std::string planted = R"({"keep":"planted"})";
      if (c.targetExists)
        writeBytes(target, store->encrypted ? kCipherA.encrypt(planted) : planted);
      fs::create_directories(folder());
      fs::create_symlink(target, fileOf(*store));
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
      // For the dangling link, this shows that no file was made through it.
      EXPECT_EQ(fs::exists(target), c.targetExists);
      EXPECT_THAT(folderEntries(), ElementsAre(store->fileName));
    }
  }
}

}  // namespace
}  // namespace Brevant::Testing
