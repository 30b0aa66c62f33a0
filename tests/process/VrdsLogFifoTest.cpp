// A FIFO at the log path of a fresh process, with no log folder set: a
// failing document read still returns at once, its entry dropped, and the
// FIFO is reported once. This program runs alone so that the log file is
// tied here first.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <brevant/foundation/Exception.h>
#include <brevant/foundation/JsonSerializable.h>

namespace {

namespace fs = std::filesystem;

TEST(VrdsLogFifoTest, AFailingReadReturnsThoughAFifoHoldsTheLogPath) {
  ::unsetenv("HXL_LOG_DIR");
  std::string pattern = (fs::temp_directory_path() / "brevant-logfifo-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  ASSERT_EQ(::mkfifo((folder / "vrds.log").c_str(), 0600), 0);
  const fs::path previous = fs::current_path();
  fs::current_path(folder);

  // A read that waits for the FIFO's reader never returns: the alarm then
  // ends the program, which fails the test.
  (void)::alarm(60);
  ::testing::internal::CaptureStderr();
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    try {
      (void)Brevant::JsonSerializable::fromJSON({{"_s11n_class_", "NoSuchClassAnywhere"}});
      ADD_FAILURE() << "an unknown class was read";
    } catch (const Brevant::Exception& error) {
      EXPECT_NE(std::string(error.what()).find("Unknown class"), std::string::npos) << error.what();
    }
  }
  const std::string reported = ::testing::internal::GetCapturedStderr();
  (void)::alarm(0);

  fs::current_path(previous);
  EXPECT_EQ(reported, "hxlLog: " + (folder / "vrds.log").string() +
                          " is not a regular file; it is not written and its entries are "
                          "dropped\n");
  struct stat info {};
  ASSERT_EQ(::lstat((folder / "vrds.log").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  fs::remove_all(folder);
}

}  // namespace
