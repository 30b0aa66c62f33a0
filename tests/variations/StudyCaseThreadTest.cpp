// Cases of one study applied from several threads at once: each thread gets
// clones holding its own case's values, and the specification stays as it was.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <brevant/foundation/StudyParameter.h>
#include <brevant/foundation/Value.h>
#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/StudyCase.h>
#include <ov/ov.h>

namespace Brevant {
namespace {

TEST(StudyCaseThreadTest, ThreadsApplyingCasesOfOneSpecificationEachGetTheirOwnClones) {
  // Both threads go through all 200 cases, so 400 clones are made and the same case may be applied
  // by two threads at once.
  constexpr int kCases = 200;
  constexpr int kThreads = 2;
  OV::Orvane root;
  OV::Builder builder{root};
  const OV::Spec spec = builder.makeSpec();
  const OV::Node part = builder.on(spec).add("bodies", "Part").param("thickness", 0.5, "mm");
  // Taken after the specification is built and before any clone exists, so the final count must
  // return to exactly this number.
  const auto live = root.counters().live;

  std::vector<std::shared_ptr<Value>> values;
  // Values run from 1 to 200, all distinct and none equal to 0.5, so another case's value or an
  // unwritten clone is noticed. They are exact as doubles, which permits comparison with !=.
  for (int i = 0; i < kCases; ++i) values.push_back(Value::create(1.0 + i));
  const auto thickness = StudyParameter::create("thickness", part, "thickness", 0);
  const auto cases =
      StudyCase::create({ParameterVariationList::create("list-guid", thickness, values)});
  // The threads index up to kCases - 1, so a shorter vector must stop the test here.
  ASSERT_EQ(cases.size(), static_cast<std::size_t>(kCases));

  const auto thicknessIn = [&root](const OV::Spec& s) {
    const OV::Handle p = root.getObjectAt(orv3_1::ValueLoc(s.getHandle(), "bodies", 0));
    return root.getValueAt(orv3_1::ValueLoc(p, "thickness", 0)).get<double>();
  };
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Capturing by reference works because the threads are joined before these locals go out of
    // scope.
    threads.emplace_back([&] {
      for (int i = 0; i < kCases; ++i) {
        const OV::Spec applied = cases[static_cast<std::size_t>(i)]->applyToSpec(spec);
        if (thicknessIn(applied) != 1.0 + i || thicknessIn(spec) != 0.5) ++wrong;
        applied.destroy();
      }
    });
  }
  // Joining comes before the checks so that no clone is still in use when the live objects are
  // counted.
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(thicknessIn(spec), 0.5);
  EXPECT_EQ(root.counters().live, live) << "every clone was destroyed";
}

}  // namespace
}  // namespace Brevant
