// The logging statics from the first use of a fresh process on: this program
// runs alone so that nothing else has touched them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <brevant/foundation/VrdsLoggable.h>
#include <hxl/hxlLog.h>

namespace {

// Reads the whole file into one string. A file that can't be opened gives an empty string instead
// of an error, so a missing log shows up below as text that is not found.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(VrdsLoggableFirstUseTest, SetLoggerFirstThenInitCreatesNothing) {
  // These two checks must come before any other logging call in the process: they show that asking
  // for the logger doesn't create one.
  EXPECT_FALSE(VrdsLoggable::hasLogger());
  EXPECT_EQ(VrdsLoggable::getLogger(), nullptr);

  hxlLogger* hostLogger = hxlLogManager::GetInstance().GetLogger("host", "HostArea", nullptr);
  VrdsLoggable::setLogger(hostLogger);
  EXPECT_TRUE(VrdsLoggable::hasLogger());
  EXPECT_EQ(VrdsLoggable::initVrdsLogging(), hostLogger);
  EXPECT_EQ(VrdsLoggable::initVrdsLogging(), hostLogger);

  // Storing null brings back the state without a logger, in which getOStream throws instead of
  // creating one. The next initVrdsLogging call then has to make its own.
  VrdsLoggable::setLogger(nullptr);
  EXPECT_FALSE(VrdsLoggable::hasLogger());
  EXPECT_THROW(VrdsLoggable::getOStream(0), std::logic_error);

  const auto logDir =
      std::filesystem::temp_directory_path() / ("brevant-log-" + std::to_string(::getpid()));
  std::filesystem::create_directories(logDir);
  hxlLogManager::GetInstance().SetLogDir(logDir.string());

  hxlLogger* logger = VrdsLoggable::initVrdsLogging();
  ASSERT_NE(logger, nullptr);
  EXPECT_EQ(logger->GetName(), "vrds");
  EXPECT_EQ(VrdsLoggable::initVrdsLogging(), logger);
  EXPECT_TRUE(VrdsLoggable::AreaIsLoggable(0));

  {
    hxlOStream stream = VrdsLoggable::getOStream(0);
    stream << std::string("entry number ") << 42ULL;
    // The entry is ended and the stream destroyed before the file is read, so the search doesn't
    // depend on output still held by the stream.
    stream.End();
  }
  EXPECT_NE(readFile(logDir / "vrds.log").find("entry number 42"), std::string::npos);
  std::filesystem::remove_all(logDir);
}

}  // namespace
