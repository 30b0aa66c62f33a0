// What the stores write when the library unloads: unsaved changes, and an
// encrypted store whose functions were replaced, still with the host's encrypt
// function.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cloud/AppDataFixture.h"

namespace Brevant::Testing {
namespace {

using AppDataUnloadDeathTest = AppDataTest;

TEST_F(AppDataUnloadDeathTest, UnloadWritesWhatMayNotHaveReachedTheDiskOrWasReEncrypted) {
  struct Case {
    const char* name;
    bool folderSyncFails;
    const TestCipher* cipherOfTheFile;
  };
  // Functions set after the last save replace those the file was written
  // with, so the file is written again at unload either way.
  for (const Case& c : {Case{"saved", false, &kCipherB}, Case{"unsynced", true, &kCipherB}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root / "Novu");
    const bool folderSyncFails = c.folderSyncFails;
    EXPECT_EXIT(
        {
          if (folderSyncFails) injectReplaceFault(ReplaceFault::FolderSync);
          Impl::setEncryptedAppData("k", "v");
          (void)Impl::getAppDataKeys();
          // Set after the save: only the save at unload uses it.
          kCipherB.install();
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readBytes(fileOf(kEncryptedStore)), c.cipherOfTheFile->encrypt(R"({"k":"v"})"));
    EXPECT_FALSE(fs::exists(fileOf(kPlainStore))) << "the plain store was only read";
  }
}

}  // namespace
}  // namespace Brevant::Testing
