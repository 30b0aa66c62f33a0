// Encrypt and decrypt functions replaced while the encrypted store exists,
// loaded or only on disk: the store counts as changed and is written with the
// new functions at its next save or at unload, so that a later process holding
// only the new ones reads it back. A store only read, with its functions
// unchanged, is not written again. Each process but the last is a child that
// ends as a host does, through unload.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "cloud/AppDataFixture.h"

namespace Brevant::Testing {
namespace {

using ::testing::ElementsAre;

using AppDataRotationDeathTest = AppDataTest;

TEST_F(AppDataRotationDeathTest, ALaterProcessWithTheNewFunctionsOnlyReadsTheStoreBack) {
  const std::string stored = R"({"k":"v"})";
  struct Case {
    const char* name;
    // The store file put in place before the processes run, if any.
    const TestCipher* fileCipher;
    // What each process does before it unloads; the cipher of the parent's
    // state at each fork is A.
    std::vector<std::function<void()>> processes;
    // The file's cipher after them; null: the file is left as it was.
    const TestCipher* rewrittenWith;
  };
  const std::vector<Case> cases = {
      {"value set with the old functions, new ones set, then unload",
       nullptr,
       {[] {
         Impl::setEncryptedAppData("k", "v");
         kCipherB.install();
       }},
       &kCipherB},
      {"store only on disk: the old functions, then the new ones, without a call",
       nullptr,
       {[] { Impl::setEncryptedAppData("k", "v"); }, [] { kCipherB.install(); }},
       &kCipherB},
      {"store read, then new functions set",
       &kCipherA,
       {[] {
         if (Impl::getEncryptedAppDataByKey("k") != "v") std::exit(3);
         kCipherB.install();
       }},
       &kCipherB},
      {"a file the old functions cannot read is left for the new ones",
       &kCipherB,
       {[] { kCipherB.install(); }},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root / "Novu");
    if (c.fileCipher != nullptr) {
      writeBytes(fileOf(kEncryptedStore), c.fileCipher->encrypt(stored));
    }
    const std::optional<std::string> before = readBytes(fileOf(kEncryptedStore));
    const ino_t inodeBefore = inodeOf(fileOf(kEncryptedStore));
    for (const auto& process : c.processes) {
      restart();
      EXPECT_EXIT(
          {
            process();
            std::exit(0);
          },
          ::testing::ExitedWithCode(0), "");
    }
    if (c.rewrittenWith != nullptr) {
      EXPECT_EQ(readBytes(fileOf(kEncryptedStore)), c.rewrittenWith->encrypt(stored));
    } else {
      EXPECT_EQ(readBytes(fileOf(kEncryptedStore)), before);
      EXPECT_EQ(inodeOf(fileOf(kEncryptedStore)), inodeBefore);
    }
    EXPECT_THAT(folderEntries(), ElementsAre(kEncryptedStore.fileName)) << "nothing set aside";

    // The next process holds only the new functions.
    resetAppData();
    kCipherB.install();
    EXPECT_EQ(Impl::getEncryptedAppDataByKey("k"), "v");
  }
}

TEST_F(AppDataRotationDeathTest, AStoreOnlyReadWithItsFunctionsUnchangedIsNotWritten) {
  struct Case {
    const char* name;
    std::function<void()> process;
  };
  const std::vector<Case> cases = {
      {"read", [] { (void)Impl::getEncryptedAppDataByKey("k"); }},
      {"read, the same functions kept as they were",
       [] {
         (void)Impl::getEncryptedAppDataKeys();
         Impl::setEncryptDecryptMethods(nullptr, nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeStoredText(kEncryptedStore, R"({"k":"v"})");
    const std::optional<std::string> before = readBytes(fileOf(kEncryptedStore));
    const ino_t inodeBefore = inodeOf(fileOf(kEncryptedStore));
    restart();
    const std::function<void()> process = c.process;
    EXPECT_EXIT(
        {
          process();
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readBytes(fileOf(kEncryptedStore)), before);
    EXPECT_EQ(inodeOf(fileOf(kEncryptedStore)), inodeBefore) << "the file was not replaced";
  }
}

TEST_F(AppDataRotationDeathTest, FunctionsReplacedBeforeAnyStoreFileTouchNothing) {
  EXPECT_EXIT(
      {
        kCipherB.install();
        (void)Impl::getEncryptedAppDataKeys();
        kCipherA.install();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_FALSE(fs::exists(root / "Novu")) << "no store file to write again";
}

TEST_F(AppDataRotationDeathTest, ReplacingTheFunctionsWhenTheStoreCannotBeReachedKeepsTheOldOnes) {
  writeStoredText(kEncryptedStore, R"({"k":"v"})");
  ASSERT_EQ(::chmod(folder().c_str(), 0777), 0);
  const std::string refusal = "App-data folder " + folder().string() +
                              " is not safe to use: " + folder().string() +
                              " is writable by others";
  try {
    kCipherB.install();
    ADD_FAILURE() << "the functions were replaced";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), refusal);
  }
  ASSERT_EQ(::chmod(folder().c_str(), 0700), 0);
  EXPECT_EQ(Impl::getEncryptedAppDataByKey("k"), "v") << "still the old functions";
}

}  // namespace
}  // namespace Brevant::Testing
