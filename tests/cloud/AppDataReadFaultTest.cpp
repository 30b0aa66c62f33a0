// A store file that cannot be opened or read is no damaged file: the error
// names the file and the cause, the file and the folder stay as they are,
// no store is made, and the next call reads the file. The faults are
// injected at the first call; the reader also meets a real lack of
// descriptors.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <string>
#include <vector>

#include "cloud/AppDataFixture.h"
#include "cloud/DescriptorsExhausted.h"

namespace Brevant::Testing {
namespace {

using ::testing::ElementsAre;

std::string errorText(const std::exception_ptr& thrown) {
  if (!thrown) return "no error";
  try {
    std::rethrow_exception(thrown);
  } catch (const std::runtime_error& error) {
    return error.what();
  } catch (...) {
    return "another exception";
  }
}

struct ReadFaultCase {
  const char* name;
  ReadFault step;
  int error;
  const char* message;  // after the file's path
};

const std::vector<ReadFaultCase> kReadFaults = {
    {"no descriptors left", ReadFault::Open, EMFILE, " for reading: Too many open files"},
    {"system file table full", ReadFault::Open, ENFILE,
     " for reading: Too many open files in system"},
    {"no memory", ReadFault::Open, ENOMEM, " for reading: Cannot allocate memory"},
    {"permission denied", ReadFault::Open, EACCES, " for reading: Permission denied"},
    {"read fails", ReadFault::Read, EIO, ": Input/output error"},
};

TEST_F(AppDataTest, FileThatCannotBeOpenedOrReadIsReportedAndKept) {
  for (const StoreOps* store : kBothStores) {
    for (const ReadFaultCase& c : kReadFaults) {
      SCOPED_TRACE(std::string(store->name) + ": " + c.name);
      restart();
      fs::remove_all(folder());
      writeStoredText(*store, R"({"keep":"old"})");
      const std::optional<std::string> before = readBytes(fileOf(*store));
      const std::string path = fileOf(*store).string();
      const std::string expected =
          (c.step == ReadFault::Open ? "Failed to open file " : "Failed to read file ") + path +
          c.message;

      injectReadFault(c.step, c.error);
      try {
        (void)store->keys();
        ADD_FAILURE() << "a store was made";
      } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), expected);
      }
      EXPECT_EQ(readBytes(fileOf(*store)), before);
      EXPECT_THAT(folderEntries(), ElementsAre(store->fileName)) << "nothing is set aside";

      EXPECT_EQ(store->get("keep"), "old") << "the next call reads the file";
      store->set("new", 1);
      EXPECT_EQ(storedText(*store), R"({"keep":"old","new":1})");
    }
  }
}

TEST_F(AppDataTest, TheReaderReportsARealLackOfDescriptors) {
  writeBytes(fileOf(kPlainStore), "text");
  const std::string path = fileOf(kPlainStore).string();
  const std::optional<Impl::StoreFolder> dir =
      Impl::StoreFolder::open(folder().string(), Impl::StoreFolder::Missing::Absent);
  ASSERT_TRUE(dir.has_value());
  const auto read = [&] {
    return Impl::readFileContents(dir->descriptor(), kPlainStore.fileName, path);
  };
  std::exception_ptr thrown;
  bool exhausted = false;
  {
    // Only the reader runs here: with no descriptor UBSan cannot check a
    // dynamic type it has not seen yet, and would report a false error.
    DescriptorsExhausted noDescriptors;
    exhausted = noDescriptors.exhausted();
    try {
      (void)read();
    } catch (...) {
      thrown = std::current_exception();
    }
  }
  ASSERT_TRUE(exhausted);
  EXPECT_EQ(errorText(thrown), "Failed to open file " + path + " for reading: Too many open files");
  EXPECT_EQ(read(), "text");
}

TEST_F(AppDataTest, SomethingOtherThanAFileAtTheStorePathIsReportedAndKept) {
  for (const StoreOps* store : kBothStores) {
    SCOPED_TRACE(store->name);
    fs::create_directories(fileOf(*store) / "inside");
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        (void)store->keys();
        ADD_FAILURE() << "a store was made";
      } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(),
                  "Failed to read file " + fileOf(*store).string() + ": not a regular file");
      }
    }
    EXPECT_TRUE(fs::is_directory(fileOf(*store) / "inside"));
  }
}

}  // namespace
}  // namespace Brevant::Testing
