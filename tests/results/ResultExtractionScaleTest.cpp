// Extraction from a large solved specification: ten thousand result objects
// over a hundred parts, every entry present and combined per part.
#include <gtest/gtest.h>

#include <chrono>

#include <brevant/results/StudyResult.h>
#include <ov/ResultBuilder.h>

#include "ovtest/ScaledSpec.h"
#include "results/ResultFixtures.h"

namespace Brevant {
namespace {

// The extraction is timed, then its size and two combined entries are checked.
TEST(ResultExtractionScaleTest, TenThousandResultsOverAHundredParts) {
  constexpr int kParts = 100;
  constexpr int kResultsPerPart = 100;
  OV::Orvane root;
  const OV::ResultBuilder rb(root);
  ovtest::addScaledResults(rb, kParts, kResultsPerPart);

  // Started after the specification is built, so the time covers the extraction alone; a steady
  // clock is not moved by changes to the system time.
  const auto start = std::chrono::steady_clock::now();
  const auto extracted = StudyResult::getResultParameters(rb.spec());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  RecordProperty("seconds", std::to_string(seconds));

  // A part yields its 100 results plus one combined entry: 100 * 101 = 10100. An assertion,
  // because the lines below index into the list.
  ASSERT_EQ(extracted.size(), static_cast<std::size_t>(kParts * (kResultsPerPart + 1)));
  // The first part fills positions 0 to 99, so index 100 is its combined entry.
  EXPECT_EQ(Testing::describe(*extracted[kResultsPerPart]),
            "CombinedLoadCase@20 MaximumMagnitudeDisplacement:F/F(mm)=100.0"
            " MinimumMagnitudeDisplacement:F/F(mm)=0.0 MaximumStress:F/F(MPa)=10000.0"
            " MinimumStress:F/F(MPa)=1.0 StressSafetyFactor:D/D()=0.03"
            " Mode_0:D/D(Hz)=20.0 Mode_1:F/F(Hz)=40.0"
            " TemperatureState_0_MaximumTemperature:F/F(K)=399.0"
            " TemperatureState_0_MinimumTemperature:F/F(K)=300.0"
            " TotalThermalEnergy:D/D(J)=5.0 NetHeatFlux:D/D(W)=2.0");
  // 22 characters reach just past the index, enough to show that the list ends with a combined
  // entry.
  EXPECT_EQ(Testing::describe(*extracted.back()).substr(0, 22), "CombinedLoadCase@20 Ma");
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
  // The time limit holds only for optimised builds without the address sanitizer; other builds
  // just record the duration.
  EXPECT_LT(seconds, 1.0);
#endif
}

}  // namespace
}  // namespace Brevant
