// Where the store files live, how the root is chosen, and the folders and
// files a save makes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <hxl/hxlEnv.h>

#include "cloud/AppDataFixture.h"
#include "cloud/UserAppData.h"

namespace Brevant::Testing {
namespace {

using ::testing::ElementsAre;

TEST_F(AppDataTest, RootFromTheEnvironmentIsTakenAsItIs) {
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    store->set("key", 1);
    // The path starts directly below the root, with no further folders in between. Comparing whole
    // contents also pins the format: compact JSON without a trailing newline.
    EXPECT_EQ(readBytes(root / "Novu" / "data" / store->fileName),
              store->encrypted ? kCipherA.encrypt(R"({"key":1})") : R"({"key":1})");
  }
  EXPECT_EQ(Impl::getUserAppData()->getFilePath(),
            (root / "Novu" / "data" / "novu_app_data.json").string());
  EXPECT_FALSE(fs::exists(root / "Zorvat"));
}

TEST_F(AppDataTest, UnsetOrEmptyRootFallsBackToTheUserDataFolder) {
  const fs::path userData = root / "user-data";
  ScopedEnv xdg("XDG_DATA_HOME", userData.c_str());
  // Stops the test early if the folder lookup does not follow the override, since the cases below
  // depend on it.
  ASSERT_STREQ(hxlGetKnownDir(7), userData.c_str());
  struct Case {
    const char* name;
    const char* rootValue;
  };
  for (const Case& c : {Case{"unset", nullptr}, Case{"empty", ""}}) {
    SCOPED_TRACE(c.name);
    // Starts each case with fresh stores, so that the root is worked out again instead of being
    // carried over from the case before.
    restart();
    ScopedEnv unset("ZORVAT_KM_ROOT", c.rootValue);
    Impl::setAppData("key", c.name);
    // Both cases write the same key, so the second replaces the first case's value and the file
    // still holds a single entry.
    EXPECT_EQ(readBytes(userData / "Zorvat" / "Ostrel" / "Novu" / "data" / "novu_app_data.json"),
              std::string(R"({"key":")") + c.name + "\"}");
    // An empty root taken literally would turn the store path into one relative to the working
    // directory.
    EXPECT_FALSE(fs::exists(fs::current_path() / "Novu"));
  }
}

TEST_F(AppDataTest, RelativeRootIsRefusedAndTheNextCallTriesAgain) {
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    {
      // The inner scope matters: when it ends, the fixture's absolute root is back in the
      // environment for the second attempt.
      ScopedEnv relative("ZORVAT_KM_ROOT", "relative/root");
      try {
        store->set("key", 1);
        // Records the failure without leaving the test, so the checks after it still run.
        ADD_FAILURE() << "relative root accepted";
      } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "ZORVAT_KM_ROOT is not an absolute path: relative/root");
      }
      EXPECT_FALSE(fs::exists(fs::current_path() / "relative"));
    }
    // No restart comes before this call; the refusal must not stick to the store.
    store->set("key", 2);
    EXPECT_EQ(store->get("key"), 2);
    EXPECT_TRUE(fs::exists(fileOf(*store)));
  }
}

TEST_F(AppDataTest, SaveMakesPrivateFoldersAndFilesAndLeavesNoTemporaries) {
  // Opens the root to 0755, because mkdtemp creates it as 0700 and the mode check below could not
  // tell an untouched root from a tightened one.
  fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    store->set("key", 1);
    // The first save creates the file and the second replaces it, so the mode is checked on a
    // replaced file.
    store->set("key", 2);
    EXPECT_EQ(modeOf(fileOf(*store)), 0600u);
  }
  EXPECT_EQ(modeOf(root / "Novu"), 0700u);
  EXPECT_EQ(modeOf(folder()), 0700u);
  EXPECT_EQ(modeOf(root), 0755u) << "an existing folder keeps its mode";
  // The exact list catches leftovers, since a temporary file would show up as a third name. The
  // helper sorts the names, which puts .enc before .json.
  EXPECT_THAT(folderEntries(), ElementsAre("novu_app_data.enc", "novu_app_data.json"));
}

TEST_F(AppDataTest, SaveReplacesALinkPutInTheFilesPlaceAndLeavesItsTarget) {
  const fs::path elsewhere = root / "elsewhere.json";
  writeBytes(elsewhere, R"({"k":"linked"})");
  // Lets the store create its file first, so that the link takes the place of a file already in
  // use.
  Impl::setAppData("k", "old");
  fs::remove(fileOf(kPlainStore));
  fs::create_symlink(elsewhere, fileOf(kPlainStore));
  Impl::setAppData("k", "new");
  // Writing through the link would have kept it a link and changed the file it points to.
  EXPECT_FALSE(fs::is_symlink(fileOf(kPlainStore)));
  EXPECT_EQ(readBytes(fileOf(kPlainStore)), R"({"k":"new"})");
  EXPECT_EQ(readBytes(elsewhere), R"({"k":"linked"})") << "the link's target is not written";
}

}  // namespace
}  // namespace Brevant::Testing
