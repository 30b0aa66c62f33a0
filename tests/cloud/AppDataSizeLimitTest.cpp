// The size limit of a store file: a larger file is refused unread and kept,
// and a change that would make one is not saved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cloud/AppDataFixture.h"

namespace Brevant::Testing {
namespace {

using ::testing::ElementsAre;

TEST_F(AppDataTest, FileAboveTheSizeLimitIsRefusedUnreadAndKept) {
  struct Case {
    const char* name;
    off_t size;
  };
  const std::vector<Case> cases = {
      {"one byte above the limit", static_cast<off_t>(Impl::kMaxStoreFileSize) + 1},
      {"3 GB", off_t{3} << 30},
  };
  for (const StoreOps* store : kBothStores) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(store->name) + ": " + c.name);
      restart();
      fs::remove_all(folder());
      writeBytes(fileOf(*store), "{");
      // Sparse: no disk space and no time spent on the content.
      ASSERT_EQ(::truncate(fileOf(*store).c_str(), c.size), 0);
      const ino_t inode = inodeOf(fileOf(*store));
      for (int attempt = 0; attempt < 2; ++attempt) {
        try {
          (void)store->keys();
          ADD_FAILURE() << "a store was made";
        } catch (const std::runtime_error& error) {
          EXPECT_EQ(error.what(), "Failed to read file " + fileOf(*store).string() +
                                      ": larger than the limit of 64 MiB (67108864 bytes)");
        }
      }
      EXPECT_EQ(fs::file_size(fileOf(*store)), static_cast<std::uintmax_t>(c.size));
      EXPECT_EQ(inodeOf(fileOf(*store)), inode);
      EXPECT_THAT(folderEntries(), ElementsAre(store->fileName));
    }
  }
}

TEST_F(AppDataTest, ChangeThatWouldPassTheSizeLimitIsNotSaved) {
  // The encrypted test cipher doubles the text, so half the limit is enough there.
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    store->set("keep", "old");
    const std::optional<std::string> before = readBytes(fileOf(*store));
    const std::size_t length = Impl::kMaxStoreFileSize / (store->encrypted ? 2 : 1);
    try {
      store->set("big", std::string(length, 'x'));
      ADD_FAILURE() << "the change was saved";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), "Failed to write file " + fileOf(*store).string() +
                                  ": larger than the limit of 64 MiB (67108864 bytes)");
    }
    EXPECT_FALSE(store->has("big"));
    EXPECT_EQ(readBytes(fileOf(*store)), before);
  }
}

}  // namespace
}  // namespace Brevant::Testing
