// Recording many client results of a large study: each look-up builds only
// the case it needs, so the cost grows with the number of results recorded.
#include <gtest/gtest.h>

#include <chrono>

#include <brevant/results/ClientStudyResult.h>
#include <brevant/studies/impl/ClientStudy.h>
#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/StudyCase.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionList.h>
#include <brevant/variations/impl/VariationOptionSelection.h>

#include "variations/VariationFixtures.h"

namespace Brevant {
namespace {

using Testing::numbers;

TEST(ClientStudyResultScaleTest, AThousandResultsOfAStudyWithTenThousandCases) {
  auto study = std::make_shared<Impl::ClientStudy>();
  std::vector<std::shared_ptr<VariationOption>> shapes;
  for (int i = 0; i < 100; ++i) {
    const std::string id = "o" + std::to_string(i);
    shapes.push_back(VariationOption::create(id, id, "", ""));
  }
  study->addVariation(numbers("A", 100));
  study->addVariation(numbers("B", 99));
  study->addVariation(VariationOptionList::create("guid-Shape", "Shape", shapes, "", ""));
  // The two number lists combine with each other, while the option list adds its cases beside
  // them: 100 * 99 + 100 = 10000.
  ASSERT_EQ(StudyCase::create(study->getVariations()).size(), 10000u);

  std::size_t recorded = 0;
  const auto record = [&](int from, int to) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = from; i < to; ++i) {
      // The index wraps at 100, so the thousand calls go through the options o0 to o99 ten times,
      // and every GUID names an option that the study has.
      const auto selection = std::make_shared<Impl::VariationOptionSelection>(
          "guid-Shape:Shape:o" + std::to_string(i % 100), "run");
      const auto result = ClientStudyResult::create("", "StudyCase_" + std::to_string(i), study,
                                                    OVTaskRunInfo(), selection);
      const auto selections =
          result ? result->getSelections() : std::vector<std::shared_ptr<VariationSelection>>();
      // A null result leaves the list empty and isn't counted, so the total reaches 1000 only if
      // each call finds exactly the option it asked for.
      if (selections.size() == 1 && selections[0]->getGUID() == selection->getGUID()) ++recorded;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  // The halves are timed apart so that the recorded properties show whether later results cost
  // more than earlier ones. Only their sum is checked against a limit.
  const double firstHalf = record(0, 500);
  const double secondHalf = record(500, 1000);
  EXPECT_EQ(recorded, 1000u);
  RecordProperty("first500_seconds", std::to_string(firstHalf));
  RecordProperty("second500_seconds", std::to_string(secondHalf));
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
  // The limit applies only to builds with NDEBUG and without the address sanitizer, since slower
  // builds would fail it for reasons unrelated to the look-up.
  EXPECT_LT(firstHalf + secondHalf, 2.0);
#endif
}

}  // namespace
}  // namespace Brevant
