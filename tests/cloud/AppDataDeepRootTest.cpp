// A store root many folders deep: the walk holds a couple of descriptors
// whatever the depth, so a host with few left keeps its values, and a root
// hundreds of folders below the last existing one is made whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <exception>
#include <string>

#include "cloud/AppDataFixture.h"
#include "cloud/DescriptorsExhausted.h"

namespace Brevant::Testing {
namespace {

fs::path chainBelow(const fs::path& base, int depth) {
  fs::path path = base;
  for (int level = 0; level < depth; ++level) path /= "d" + std::to_string(level);
  return path;
}

TEST_F(AppDataTest, DeepRootWorksWithFiveDescriptorsLeft) {
  const fs::path deep = chainBelow(root, 12);
  fs::create_directories(deep);
  rootEnv.emplace("ZORVAT_KM_ROOT", deep.c_str());
  for (const StoreOps* store : kBothStores) store->set("keep", "old");
  restart();
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    std::string outcome;
    bool exhausted = false;
    {
      DescriptorsExhausted fiveLeft(5);
      exhausted = fiveLeft.exhausted();
      try {
        if (store->get("keep") != "old") outcome = "the value is not back";
        store->set("new", 1);
        store->set("new", 2);
      } catch (const std::exception& error) {
        outcome = error.what();
      }
    }
    ASSERT_TRUE(exhausted);
    EXPECT_EQ(outcome, "");
    restart();
    EXPECT_EQ(store->get("new"), 2);
  }
  rootEnv.emplace("ZORVAT_KM_ROOT", root.c_str());
}

TEST_F(AppDataTest, RootThreeHundredMissingFoldersDeepIsMadeWhole) {
  const fs::path deep = chainBelow(root / "top", 300);
  rootEnv.emplace("ZORVAT_KM_ROOT", deep.c_str());
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    store->set("keep", store->name);
    restart();
    EXPECT_EQ(store->get("keep"), store->name);
    EXPECT_TRUE(fs::is_regular_file(deep / "Novu" / "data" / store->fileName));
  }
  for (fs::path made = deep / "Novu" / "data"; made != root; made = made.parent_path()) {
    ASSERT_EQ(modeOf(made), 0700u) << made;
  }
  rootEnv.emplace("ZORVAT_KM_ROOT", root.c_str());
}

TEST_F(AppDataTest, ChainThatCannotBeMadeWholeLeavesNothingBehind) {
  // The fourth name is longer than any file system takes.
  const fs::path blocked = root / "a" / "b" / "c" / std::string(300, 'x') / "d";
  rootEnv.emplace("ZORVAT_KM_ROOT", blocked.c_str());
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    try {
      store->set("keep", 1);
      ADD_FAILURE() << "the store was saved";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()).rfind("Failed to create directory ", 0), 0u)
          << error.what();
    }
    EXPECT_TRUE(fs::is_empty(root));
  }
  rootEnv.emplace("ZORVAT_KM_ROOT", root.c_str());
}

}  // namespace
}  // namespace Brevant::Testing
