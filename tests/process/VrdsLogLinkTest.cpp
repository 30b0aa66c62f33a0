// The log file of a fresh process with no log folder set: in the current
// folder, and never written through a link placed there. This program runs
// alone so that the log file is tied here first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <brevant/foundation/Exception.h>
#include <brevant/foundation/JsonSerializable.h>
#include <hxl/hxlLog.h>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(VrdsLogLinkTest, ALinkAtTheLogPathIsReportedOnceAndNothingIsWrittenThroughIt) {
  ::unsetenv("HXL_LOG_DIR");
  std::string pattern = (fs::temp_directory_path() / "brevant-loglink-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const fs::path target = folder / "victim.txt";
  { std::ofstream(target, std::ios::binary) << "precious\n"; }
  fs::create_symlink(target, folder / "vrds.log");
  const fs::path previous = fs::current_path();
  fs::current_path(folder);

  ::testing::internal::CaptureStderr();
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_THROW(Brevant::JsonSerializable::fromJSON({{"_s11n_class_", "AttackerChosenClass"}}),
                 Brevant::Exception);
  }
  const std::string reported = ::testing::internal::GetCapturedStderr();

  fs::current_path(previous);
  EXPECT_EQ(readFile(target), "precious\n");
  EXPECT_TRUE(fs::is_symlink(folder / "vrds.log"));
  EXPECT_EQ(reported, "hxlLog: " + (folder / "vrds.log").string() +
                          " is a symbolic link; it is not written through and its entries "
                          "are dropped\n");
  fs::remove_all(folder);
}

}  // namespace
