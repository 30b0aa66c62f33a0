// The logger's first creation when several registry reads of a fresh process
// start at once: one logger for all of them and no race (run under the
// thread sanitizer preset too); a logger the host stores in the exported
// pointer itself is the one the library then uses.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <brevant/foundation/JsonSerializable.h>
#include <brevant/foundation/Value.h>
#include <brevant/foundation/VrdsLoggable.h>
#include <hxl/hxlLog.h>

namespace {

TEST(VrdsLoggableConcurrentFirstUseTest, SimultaneousFirstReadsShareOneLogger) {
  const auto logDir = std::filesystem::temp_directory_path() /
                      ("brevant-log-concurrent-" + std::to_string(::getpid()));
  std::filesystem::create_directories(logDir);
  hxlLogManager::GetInstance().SetLogDir(logDir.string());
  ASSERT_FALSE(VrdsLoggable::hasLogger());

  constexpr int kThreads = 8;
  const Brevant::json document = {
      {"_s11n_class_", "Value"}, {"orvaneType", ""}, {"primVal", 1}, {"type", "I"}};
  std::atomic<int> waiting{kThreads};
  std::vector<hxlLogger*> seen(kThreads, nullptr);
  std::vector<int> read(kThreads, 0);  // not vector<bool>: one element per thread
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      read[i] = Brevant::JsonSerializable::fromJSON(document) != nullptr ? 1 : 0;
      seen[i] = VrdsLoggable::initVrdsLogging();
    });
  }
  for (std::thread& thread : threads) thread.join();

  hxlLogger* const logger = VrdsLoggable::getLogger();
  ASSERT_NE(logger, nullptr);
  EXPECT_EQ(logger->GetName(), "vrds");
  for (int i = 0; i < kThreads; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read[i], 1);
    EXPECT_EQ(seen[i], logger);
  }
  EXPECT_TRUE(VrdsLoggable::AreaIsLoggable(0));
  std::filesystem::remove_all(logDir);
}

TEST(VrdsLoggableConcurrentFirstUseTest, LoggerStoredInTheExportedPointerIsUsed) {
  hxlLogger* hostLogger = hxlLogManager::GetInstance().GetLogger("host", "HostArea", nullptr);
  VrdsLoggable::vrdsLoggable = hostLogger;
  EXPECT_EQ(VrdsLoggable::initVrdsLogging(), hostLogger);
  EXPECT_EQ(VrdsLoggable::getLogger(), hostLogger);

  hxlLogger* otherLogger = hxlLogManager::GetInstance().GetLogger("other", "OtherArea", nullptr);
  VrdsLoggable::vrdsLoggable = otherLogger;
  EXPECT_EQ(VrdsLoggable::initVrdsLogging(), otherLogger);
}

}  // namespace
