// Factory lists used from several threads at once: registrations, removals and searches, some of
// them from inside host functions, neither race nor lose an entry.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cloud/FactoryKinds.h"

namespace Brevant::Testing {
namespace {

using FactoryConcurrencyTest = FactoryListsTest;

constexpr int kThreads = 8;
constexpr int kRounds = 200;

TEST_F(FactoryConcurrencyTest, ConcurrentAddDeleteAndCreateKeepEachThreadsView) {
  for (const FactoryKind& kind : factoryKinds()) {
    SCOPED_TRACE(kind.name);
    clearFactoryLists();
    // Always registered and always asked: it refuses, and on every call it
    // registers and removes a helper from inside the search.
    std::atomic<int> sharedAsked{0};
    const FactoryHandle helper =
        kind.make([](std::string) { return false; }, [](std::string) { return std::string(); });
    kind.add(kind.make(
        [&](std::string) {
          ++sharedAsked;
          kind.add(helper);
          kind.remove(helper);
          return false;
        },
        [](std::string) { return std::string("shared"); }));

    std::mutex failuresMutex;
    std::vector<std::string> failures;
    const auto fail = [&](std::string what) {
      const std::lock_guard<std::mutex> lock(failuresMutex);
      failures.push_back(std::move(what));
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        const std::string mine = "thread-" + std::to_string(t);
        const FactoryHandle own = kind.make([mine](std::string text) { return text == mine; },
                                            [mine](std::string) { return mine; });
        for (int round = 0; round < kRounds; ++round) {
          kind.add(own);
          kind.add(own);
          if (kind.use(mine) != mine) fail(mine + ": not served while registered");
          kind.remove(own);
          if (kind.use(mine) != mine) fail(mine + ": lost by deleting one of two entries");
          kind.remove(own);
          if (kind.use(mine) != kNoFactory) fail(mine + ": served after its removal");
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(sharedAsked.load(), kThreads * kRounds * 3);
    EXPECT_EQ(kind.registered(), 1U) << "only the shared factory is left";
  }
}

}  // namespace
}  // namespace Brevant::Testing
