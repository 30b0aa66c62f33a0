// Damaged store files are kept aside, failed saves are reported and lose
// nothing, and a save that fails part-way leaves the old file whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cloud/AppDataFixture.h"
#include "cloud/UserAppData.h"
#include "support/LogCapture.h"

namespace Brevant::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Put into damaged content as a marker: finding it in the log or on stderr means that stored bytes
// leaked into a message.
const char* const kSecret = "SECRET-7f3a";

// deepArrays(2) is "[[]]". The brackets always match, so the depth is the only thing wrong with
// the text.
std::string deepArrays(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Ends each entry with a newline, so that one search covers the whole log.
std::string joined(const std::vector<std::string>& entries) {
  std::string all;
  for (const std::string& entry : entries) all += entry + "\n";
  return all;
}

struct Damage {
  const char* name;
  const StoreOps* store;
  std::string bytes;   // the file's content as found
  std::string logged;  // what the log entry says was wrong
};

// Byte positions count from 1. In "not json" the 'n' could begin null and the 'o' at byte 2 breaks
// it. The cut text has 6 bytes before the marker and 11 in it, so the error is at 18, just past
// the end. In the encrypted case the position refers to the decrypted text: the closing quote is
// byte 18, the space 19 and the 'o' of "oops" 20.
std::vector<Damage> damagedFiles() {
  return {
      {"plain: not JSON", &kPlainStore, std::string("not json ") + kSecret,
       "(not valid JSON, error at byte 2)"},
      {"plain: cut short", &kPlainStore, std::string(R"({"k":")") + kSecret,
       "(not valid JSON, error at byte 18)"},
      {"plain: nested too deep", &kPlainStore, deepArrays(100000),
       "(nested deeper than 512 levels)"},
      {"encrypted: refused by decrypt", &kEncryptedStore, std::string("garbage ") + kSecret,
       "(the decrypt function refused the content)"},
      {"encrypted: decrypts to no JSON", &kEncryptedStore,
       kCipherA.encrypt(std::string("{\"k\":\"") + kSecret + "\" oops}"),
       "(not valid JSON, error at byte 20)"},
      {"encrypted: nested too deep", &kEncryptedStore, kCipherA.encrypt(deepArrays(600)),
       "(nested deeper than 512 levels)"},
  };
}

TEST_F(AppDataTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  for (const Damage& c : damagedFiles()) {
    SCOPED_TRACE(c.name);
    restart();
    fs::remove_all(folder());
    writeBytes(fileOf(*c.store), c.bytes);
    LogCapture log;
    ::testing::internal::CaptureStderr();

    // The first call loads the file, so the log and stderr must be captured before it. Damage is
    // not thrown to the caller, who sees an empty store.
    EXPECT_THAT(c.store->keys(), IsEmpty());
    const std::string reported = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(fileOf(*c.store)));
    const fs::path aside = fileOf(*c.store).string() + ".bad";
    EXPECT_EQ(readBytes(aside), c.bytes);

    const std::string entries = joined(log.entries());
    EXPECT_THAT(entries, HasSubstr(c.logged));
    EXPECT_THAT(entries, HasSubstr("moved it aside to " + aside.string()));
    EXPECT_THAT(entries, Not(HasSubstr(kSecret)));
    EXPECT_THAT(reported, HasSubstr("UserAppData : "));
    EXPECT_THAT(reported, HasSubstr(c.logged + "; moved it aside to " + aside.string() +
                                    " and started an empty store\n"))
        << "the notice reaches the host when the log cannot be opened";
    EXPECT_THAT(reported, Not(HasSubstr(kSecret)));

    // The next save makes a new file at the old path, which the move left free.
    c.store->set("k", 1);
    EXPECT_EQ(storedText(*c.store), R"({"k":1})");
    EXPECT_EQ(readBytes(aside), c.bytes) << "the kept file is left alone";
  }
}

TEST_F(AppDataTest, AsideNamesCountUpAndNeverReplaceAKeptFile) {
  // "third" is no JSON, so the load has to move it. With .bad and .bad.1 taken, the next name is
  // .bad.2.
  writeBytes(fileOf(kPlainStore), "third");
  writeBytes(folder() / "novu_app_data.json.bad", "first");
  writeBytes(folder() / "novu_app_data.json.bad.1", "second");
  EXPECT_THAT(Impl::getAppDataKeys(), IsEmpty());
  EXPECT_EQ(readBytes(folder() / "novu_app_data.json.bad"), "first");
  EXPECT_EQ(readBytes(folder() / "novu_app_data.json.bad.1"), "second");
  EXPECT_EQ(readBytes(folder() / "novu_app_data.json.bad.2"), "third");
}

TEST_F(AppDataTest, EmptyFileIsAnEmptyStoreNotADamagedOne) {
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    // Zero bytes are no valid JSON either, yet they must not be treated as damage: the file stays
    // and nothing is moved aside.
    writeBytes(fileOf(*store), "");
    EXPECT_THAT(store->keys(), IsEmpty());
    EXPECT_TRUE(store->get("k").is_null());
    EXPECT_TRUE(fs::exists(fileOf(*store)));
  }
  EXPECT_THAT(folderEntries(), ElementsAre("novu_app_data.enc", "novu_app_data.json"));
}

TEST_F(AppDataTest, DamagedFileThatCannotBeMovedAsideMakesNoStore) {
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    const std::string path = fileOf(*store).string();
    // No JSON value begins with 'S', hence the error at byte 1. The encrypted store meets the same
    // text after decrypting.
    const std::string bytes = store->encrypted ? kCipherA.encrypt(kSecret) : kSecret;
    writeBytes(path, bytes);
    writeBytes(path + ".bad", "taken");
    // Together with .bad this takes .bad.1 to .bad.999, 1000 names in all, after which the search
    // for a free one gives up.
    for (int n = 1; n < 1000; ++n) writeBytes(path + ".bad." + std::to_string(n), "taken");
    const std::string expected = "Failed to parse file " + path +
                                 " (not valid JSON, error at byte 1); Failed to move file " + path +
                                 " aside: no free name left";
    // An empty store kept after the first failure would let the second call succeed, and a later
    // save could then replace the damaged file that was never set aside.
    for (int attempt = 0; attempt < 2; ++attempt) {
      SCOPED_TRACE(attempt);
      try {
        (void)store->keys();
        ADD_FAILURE() << "a store was made";
      } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), expected);
      }
      EXPECT_EQ(readBytes(path), bytes);
    }
  }
}

// The steps of a save that can fail, each injected once.
struct Fault {
  const char* name;
  ReplaceFault fault;
  // How much of the new content is written before a PartWayWrite fails.
  std::size_t bytes;
  const char* reason;
};
// All of these strike before the new file has taken the old one's place, so the old content must
// survive. A failing folder sync comes after the rename and has a test of its own below.
const std::vector<Fault> kFaults = {
    {"write stops part-way", ReplaceFault::PartWayWrite, 5, "No space left on device"},
    {"nothing written", ReplaceFault::PartWayWrite, 0, "No space left on device"},
    {"rename fails", ReplaceFault::Rename, 0, "Input/output error"},
};

struct Change {
  const char* name;
  void (*apply)(const StoreOps&);
};
// Applied to a store that holds only "keep", each of these really changes the content and so needs
// a save.
const std::vector<Change> kChanges = {
    {"set a new key", [](const StoreOps& s) { s.set("new", "value"); }},
    {"replace a value", [](const StoreOps& s) { s.set("keep", "other"); }},
    {"remove a key", [](const StoreOps& s) { (void)s.remove("keep"); }},
    {"clear", [](const StoreOps& s) { s.clear(); }},
};

TEST_F(AppDataTest, FailedSaveIsReportedAndChangesNeitherMemoryNorFile) {
  for (const StoreOps* store : kBothStores) {
    for (const Fault& fault : kFaults) {
      for (const Change& change : kChanges) {
        SCOPED_TRACE(std::string(store->name) + ": " + fault.name + ": " + change.name);
        restart();
        fs::remove_all(folder());
        // Saved before the fault is injected, since the fault strikes the next save.
        store->set("keep", "old");
        const std::optional<std::string> before = readBytes(fileOf(*store));

        injectReplaceFault(fault.fault, fault.bytes);
        try {
          change.apply(*store);
          ADD_FAILURE() << "the failed save was not reported";
        } catch (const std::runtime_error& error) {
          EXPECT_EQ(error.what(),
                    "Failed to write file " + fileOf(*store).string() + ": " + fault.reason);
        }
        EXPECT_EQ(readBytes(fileOf(*store)), before) << "the old file is whole";
        EXPECT_THAT(folderEntries(), ElementsAre(store->fileName)) << "no temporary file is left";
        EXPECT_THAT(store->keys(), ElementsAre("keep"));
        EXPECT_EQ(store->get("keep"), "old");

        // The fault is used up, so this save works. It writes the whole store, so a failed change
        // still held in memory would reach the file here: after a failed clear, "keep" would be
        // missing.
        store->set("later", 1);
        EXPECT_EQ(storedText(*store), R"({"keep":"old","later":1})");
        // Drops the store from memory, so the value has to come from the file.
        restart();
        EXPECT_EQ(store->get("keep"), "old");
      }
    }
  }
}

TEST_F(AppDataTest, FolderThatCannotBeCreatedIsReported) {
  // A plain file in place of the folder above the store folder makes creating the latter
  // impossible, even for root.
  writeBytes(root / "Novu", "a file where the folder belongs");
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    try {
      store->set("k", 1);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), "Failed to create directory " + folder().string());
    }
    // The failed change is not kept in memory, and asking for a key is no error although the
    // folder cannot exist.
    EXPECT_FALSE(store->has("k"));
  }
}

TEST_F(AppDataTest, SaveIntoReadOnlyFolderIsReported) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root writes into read-only folders; the fault hook covers it";
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    restart();
    store->set("keep", "old");
    const std::optional<std::string> before = readBytes(fileOf(*store));
    // The folder can still be listed and its files read, but a save cannot create its temporary
    // file in it.
    fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec);
    try {
      store->set("new", 1);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), "Failed to open file " + fileOf(*store).string() + " for readings");
    }
    // Both stores share the folder, so the next round needs it writable again.
    fs::permissions(folder(), fs::perms::owner_all);
    EXPECT_EQ(readBytes(fileOf(*store)), before);
    EXPECT_FALSE(store->has("new"));
  }
}

TEST_F(AppDataTest, UnsyncedReplaceIsWrittenAgainAtUnloadAndASyncedOneIsNot) {
  struct Case {
    const char* name;
    bool folderSyncFails;
  };
  for (const StoreOps* store : kBothStores) {
    for (const Case& c : {Case{"synced", false}, Case{"folder sync fails", true}}) {
      SCOPED_TRACE(std::string(store->name) + ": " + c.name);
      restart();
      // This fault comes after the rename: set does not throw, but the store has to remember that
      // the replacement may not have reached the disk.
      if (c.folderSyncFails) injectReplaceFault(ReplaceFault::FolderSync);
      store->set("k", c.name);
      EXPECT_EQ(store->get("k"), c.name) << "the file holds the change, so memory does too";
      // A save renames a new file over the old one. Both exist until then, so their inode numbers
      // differ, and a changed number proves another write.
      const ino_t saved = inodeOf(fileOf(*store));
      resetAppData();
      // Unloading writes again only after the failed sync; a synced file keeps its inode.
      EXPECT_EQ(inodeOf(fileOf(*store)) != saved, c.folderSyncFails);
      // The cipher has to be in place again before the encrypted store is next read.
      kCipherA.install();
      EXPECT_EQ(store->get("k"), c.name);
    }
  }
}

TEST_F(AppDataTest, NoStoredByteReachesAnEncryptedStoreMessage) {
  struct Case {
    const StoreOps* store;
    bool quotesTheByte;
  };
  for (const Case& c : {Case{&kPlainStore, true}, Case{&kEncryptedStore, false}}) {
    SCOPED_TRACE(c.store->name);
    try {
      // The byte 0xFE occurs nowhere in valid UTF-8, so the JSON library refuses to write the text
      // out, with type_error 316.
      c.store->set("k", "ok\xfe");
      ADD_FAILURE() << "invalid UTF-8 was written";
    } catch (const json::type_error& error) {
      EXPECT_EQ(error.id, 316);
      // The library's own message quotes the byte in hex. The plain store may pass that on; the
      // encrypted one must report the same error id without it.
      EXPECT_EQ(std::string(error.what()).find("FE") != std::string::npos, c.quotesTheByte)
          << error.what();
    }
    EXPECT_FALSE(c.store->has("k"));
  }
}

}  // namespace
}  // namespace Brevant::Testing
