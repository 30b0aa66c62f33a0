// Several processes of one user share the store files: each change is made
// under the folder's lock on the file as it is then, so no process loses
// another's keys, and a process that can no longer read the file (another
// one moved to newer functions) neither overwrites nor sets it aside.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cloud/AppDataFixture.h"

namespace Brevant::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using AppDataConcurrentProcessTest = AppDataTest;

// Two children save 200 keys each, "a0" to "a199" and "b0" to "b199", at the same time. A save
// made from an old copy of the file would drop keys of the other child, so all 400 keys must be
// there at the end with their values.
TEST_F(AppDataConcurrentProcessTest, TwoProcessesSavingAtOnceKeepEveryKey) {
  constexpr int kSaves = 200;
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    restart();
    // Both stores use this folder, so the plain store's file must be gone before the encrypted
    // store's round lists the entries.
    fs::remove_all(folder());
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (const char* prefix : {"a", "b"}) {
      children.push_back(startOtherProcess([&, prefix] {
        ::close(start[1]);
        // The child has just closed its own copy of the write end. The read returns only once no
        // process holds one, so a copy kept here would make the child wait for itself. No byte is
        // ever sent.
        char go = 0;
        (void)::read(start[0], &go, 1);
        for (int i = 0; i < kSaves; ++i) store->set(prefix + std::to_string(i), i);
      }));
      ASSERT_GE(children.back(), 0);
    }
    // Both start when the pipe closes.
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t child : children) EXPECT_EQ(exitCodeWithin(child, 60), 0);

    restart();
    std::vector<std::string> expected;
    for (const char* prefix : {"a", "b"}) {
      for (int i = 0; i < kSaves; ++i) {
        const std::string key = prefix + std::to_string(i);
        EXPECT_EQ(store->get(key), i) << key;
        expected.push_back(key);
      }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_THAT(store->keys(), ElementsAreArray(expected));
    EXPECT_THAT(folderEntries(), ElementsAre(store->fileName));
  }
}

// The file as the other process left it holds {"shared":1,"theirs":3}: it
// removed "gone" and set "theirs" after this process read {"gone":2,"shared":1}.
TEST_F(AppDataConcurrentProcessTest, AStaleProcessMakesOnlyItsOwnChangeOnTheCurrentFile) {
  struct Case {
    const char* name;
    std::function<bool(const StoreOps&)> change;
    bool result;
    // The file afterwards; null: left as the other process wrote it.
    const char* fileText;
  };
  const auto set = [](const StoreOps& s) {
    s.set("mine", 4);
    return true;
  };
  // Each expected text starts from {"shared":1,"theirs":3} and not from this process's memory:
  // setting "mine" to 4 gives {"mine":4,"shared":1,"theirs":3}, without "gone". Clearing takes
  // away "theirs" too, though this process never read it.
  const std::vector<Case> cases = {
      {"set", set, true, R"({"mine":4,"shared":1,"theirs":3})"},
      {"set a key the other process removed",
       [](const StoreOps& s) {
         s.set("gone", 5);
         return true;
       },
       true, R"({"gone":5,"shared":1,"theirs":3})"},
      {"remove a key both saw", [](const StoreOps& s) { return s.remove("shared"); }, true,
       R"({"theirs":3})"},
      {"remove the other process's key", [](const StoreOps& s) { return s.remove("theirs"); }, true,
       R"({"shared":1})"},
      {"remove a key the other process removed", [](const StoreOps& s) { return s.remove("gone"); },
       false, nullptr},
      {"clear",
       [](const StoreOps& s) {
         s.clear();
         return true;
       },
       true, "{}"},
  };
  for (const StoreOps* store : kBothStores) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(store->name) + ": " + c.name);
      restart();
      fs::remove_all(folder());
      writeStoredText(*store, R"({"gone":2,"shared":1})");
      // This first read loads the file, and that copy becomes the stale one once the other process
      // has saved.
      EXPECT_EQ(store->get("gone"), 2);
      const pid_t other = startOtherProcess([store] {
        if (!store->remove("gone")) throw std::runtime_error("not removed");
        store->set("theirs", 3);
      });
      ASSERT_EQ(exitCodeWithin(other, 10), 0);
      const std::optional<std::string> theirs = readBytes(fileOf(*store));
      const ino_t theirInode = inodeOf(fileOf(*store));
      EXPECT_EQ(store->get("gone"), 2) << "reads are served from memory";

      EXPECT_EQ(c.change(*store), c.result);
      if (c.fileText == nullptr) {
        EXPECT_EQ(readBytes(fileOf(*store)), theirs);
        // Equal bytes alone would not show this: cipher A turns the same text into the same bytes,
        // so only the inode gives away a file replaced by an equal one.
        EXPECT_EQ(inodeOf(fileOf(*store)), theirInode) << "nothing was written";
      } else {
        EXPECT_EQ(storedText(*store), c.fileText);
      }
      // Even a change that wrote nothing has brought memory up to date: after the removal of
      // "gone" returns false, the keys are "shared" and "theirs", no longer "gone" and "shared".
      const json onFile = json::parse(*storedText(*store));
      std::vector<std::string> keys;
      for (const auto& item : onFile.items()) keys.push_back(item.key());
      EXPECT_THAT(store->keys(), ElementsAreArray(keys)) << "memory holds what the file does";
    }
  }
}

TEST_F(AppDataConcurrentProcessTest, ASaveAfterAnotherProcessRemovedTheFileStartsFromNothing) {
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    restart();
    store->set("old", 1);
    const fs::path file = fileOf(*store);
    ASSERT_EQ(exitCodeWithin(startOtherProcess([file] { fs::remove(file); }), 10), 0);
    // Memory still has "old" at this point, so the false result shows that the missing file
    // decides. The failed removal does not create an empty file either.
    EXPECT_FALSE(store->remove("old")) << "there is no such key any more";
    EXPECT_FALSE(fs::exists(file));
    store->set("mine", 2);
    EXPECT_EQ(storedText(*store), R"({"mine":2})");
  }
}

// Each case runs with set, remove and clear, nine rounds in all. This process first reads what is
// there, the other one then leaves a file that this one cannot read, and the change must raise an
// error while the bytes, the inode and the keys in memory stay as they were.
TEST_F(AppDataConcurrentProcessTest,
       AFileChangedIntoWhatThisProcessCannotReadIsNeitherSetAsideNorOverwritten) {
  struct Case {
    const char* name;
    const StoreOps* store;
    // The file before the other process runs, as this process reads it; null
    // for none.
    const char* before;
    std::function<void()> otherProcess;
    // What this process cannot read, after the file's path.
    std::string problem;
  };
  const std::string refusedByDecrypt = "Failed to decrypt file " +
                                       fileOf(kEncryptedStore).string() +
                                       " (the decrypt function refused the content)";
  // The keys are read while cipher A is still registered, because B could not decrypt the file.
  // The save that follows then writes the old values and the new one with B.
  const auto rotateAndSave = [] {
    (void)Impl::getEncryptedAppDataKeys();
    kCipherB.install();
    Impl::setEncryptedAppData("n", 1);
  };
  // In the plain case the error is at byte 2 of "not json": the "n" could still begin null, but
  // the "o" cannot continue it.
  const std::vector<Case> cases = {
      {"encrypted: the other process moved to newer functions and saved", &kEncryptedStore,
       R"({"k":"v"})", rotateAndSave, refusedByDecrypt},
      {"encrypted: there was no file, then one with newer functions", &kEncryptedStore, nullptr,
       rotateAndSave, refusedByDecrypt},
      {"plain: the other process left text that is no JSON", &kPlainStore, R"({"k":"v"})",
       [this] { writeBytes(fileOf(kPlainStore), "not json"); },
       "Failed to parse file " + fileOf(kPlainStore).string() +
           " (not valid JSON, error at byte 2)"},
  };
  const std::vector<std::pair<const char*, std::function<void(const StoreOps&)>>> changes = {
      {"set", [](const StoreOps& s) { s.set("p", 2); }},
      {"remove", [](const StoreOps& s) { (void)s.remove("k"); }},
      {"clear", [](const StoreOps& s) { s.clear(); }},
  };
  for (const Case& c : cases) {
    for (const auto& [changeName, change] : changes) {
      SCOPED_TRACE(std::string(c.name) + ": " + changeName);
      restart();
      fs::remove_all(folder());
      if (c.before != nullptr) writeStoredText(*c.store, c.before);
      const std::vector<std::string> keysBefore = c.store->keys();
      ASSERT_EQ(exitCodeWithin(startOtherProcess(c.otherProcess), 10), 0);
      const std::optional<std::string> left = readBytes(fileOf(*c.store));
      const ino_t leftInode = inodeOf(fileOf(*c.store));

      try {
        change(*c.store);
        ADD_FAILURE() << "the change was saved";
      } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(),
                  c.problem +
                      "; it changed since this process read it, so it is left as it is and the "
                      "change is not saved");
      }
      EXPECT_EQ(c.store->keys(), keysBefore) << "the change is not kept";
      restart();  // the unload writes nothing either
      EXPECT_EQ(readBytes(fileOf(*c.store)), left);
      EXPECT_EQ(inodeOf(fileOf(*c.store)), leftInode);
      EXPECT_THAT(folderEntries(), ElementsAre(c.store->fileName)) << "nothing set aside";
      if (c.store->encrypted) {
        // A process holding the newer functions reads every value.
        resetAppData();
        // Only a reset comes before this, because restart would register cipher A again, which
        // cannot read this file.
        kCipherB.install();
        if (c.before != nullptr) {
          EXPECT_EQ(Impl::getEncryptedAppDataByKey("k"), "v");
        }
        EXPECT_EQ(Impl::getEncryptedAppDataByKey("n"), 1);
        EXPECT_FALSE(Impl::hasEncryptedAppDataKey("p"));
      }
    }
  }
}

// The roles are turned round here: this process has switched to cipher B, while the other one
// saves with A. This process's copy lacks "n", so a rewrite from memory at unload would lose that
// value.
TEST_F(AppDataConcurrentProcessTest, TheRewriteAtUnloadLeavesAFileItCannotReadAsItIs) {
  writeStoredText(kEncryptedStore, R"({"k":"v"})");
  EXPECT_EQ(Impl::getEncryptedAppDataByKey("k"), "v");
  // To be written again with B at unload.
  kCipherB.install();
  ASSERT_EQ(exitCodeWithin(startOtherProcess([] { Impl::setEncryptedAppData("n", 1); }), 10), 0);
  const std::optional<std::string> left = readBytes(fileOf(kEncryptedStore));
  // One call does both halves: it unloads while B is still registered, then registers A, with
  // which the reads below find both keys.
  restart();
  EXPECT_EQ(readBytes(fileOf(kEncryptedStore)), left);
  EXPECT_EQ(Impl::getEncryptedAppDataByKey("k"), "v");
  EXPECT_EQ(Impl::getEncryptedAppDataByKey("n"), 1);
  EXPECT_THAT(folderEntries(), ElementsAre(kEncryptedStore.fileName));
}

}  // namespace
}  // namespace Brevant::Testing
