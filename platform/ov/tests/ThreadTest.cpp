// One root used from several threads at once: clones, changes, reads,
// serialisation and destruction of different objects, and a child walk
// whose callback calls the root again.
#include <atomic>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SampleSpec.h"

namespace {

using ovtest::at;

// Each thread works on its own clone, so its comparisons have fixed answers however the threads
// interleave; only the root and the read-only sample are shared.
TEST(ThreadTest, ClonesChangesReadsAndDestroysOfDifferentObjectsRunConcurrently) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 100;
  OV::Orvane root;
  const auto s = ovtest::makeSample(root);
  const std::string original = s.spec.str();
  // The baseline for the leak check at the end: every round destroys its clone, the collected copy
  // and the object read back, so the count must return to this number.
  const auto live = root.counters().live;

  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // `t` is copied because the loop goes on changing it while the thread runs. The other captures
    // may be references, since the threads are joined before those locals go out of scope.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        // The values are distinct across threads and rounds: thread 2 in round 7 writes 2007, and
        // with 100 rounds the ranges 0-99, 1000-1099 and so on never meet. A write that reached
        // another thread's clone would therefore show up as a wrong value.
        const double value = t * 1000.0 + i;
        const OV::Spec copy = s.spec.clone();
        const OV::OrvaneObject part = copy.ValueO("bodies", 0);
        root.setDoubleAt(at(part, "thickness"), value);
        root.setStringAt(at(part, "label"), std::to_string(value).c_str());
        root.appendValue({part.getHandle(), "offsets"}, value);
        if (root.getDoubleAt(at(part, "thickness")) != value ||
            root.getStringAt(at(part, "label")) != std::to_string(value) ||
            root.getParamSize({part.getHandle(), "offsets"}) != 4u ||
            !root.isKindOf(part.getHandle(), "Body") ||
            root.getDoubleAt(at(s.part, "thickness")) != 2.5) {
          ++wrong;
        }
        const OV::OrvaneObject collected = copy.collectObjectRefs();
        std::istringstream text(collected.str());
        const OV::OrvaneObject read = OV::OrvaneObject::deserialize(text);
        if (read.type() != "Spec") ++wrong;
        read.destroy();
        collected.destroy();
        copy.destroy();
      }
    });
  }
  // Joining comes before the checks, so that no thread is still creating or destroying objects
  // when the live count is read.
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(s.spec.str(), original);
  EXPECT_EQ(root.counters().live, live);
}

TEST(ThreadTest, ChildWalkCallbackMayCallTheRootWhileOtherThreadsChangeIt) {
  OV::Orvane root;
  const auto s = ovtest::makeSample(root);
  std::atomic<bool> stop{false};
  std::thread changer([&] {
    while (!stop) s.spec.clone().destroy();
  });
  for (int i = 0; i < 50; ++i) {
    std::vector<std::string> types;
    // The callback reads and writes through the same root, so a walk that held a non-recursive
    // lock during the call would hang here.
    root.forEachChild(s.spec.getHandle(), "LoadCase", false, [&](OV::Handle child) {
      types.push_back(root.typeOf(child));
      root.setBoolAt(at(OV::OrvaneObject(&root, child), "disabled"), i % 2 == 0);
    });
    // A non-fatal check matters here: an ASSERT would return before the join, and destroying a
    // joinable std::thread ends the program.
    EXPECT_EQ(types, (std::vector<std::string>{"LoadCase", "LoadCaseThermal"}));
  }
  // The flag must be set before the join, because the other thread loops until it sees it.
  stop = true;
  changer.join();
}

}  // namespace
