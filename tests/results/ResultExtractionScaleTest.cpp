// Extraction from a large solved specification: ten thousand result objects
// over a hundred parts, every entry present and combined per part.
#include <gtest/gtest.h>

#include <chrono>

#include <brevant/results/StudyResult.h>
#include <ov/ResultBuilder.h>

#include "results/ResultFixtures.h"

namespace Brevant {
namespace {

using RB = OV::ResultBuilder;

TEST(ResultExtractionScaleTest, TenThousandResultsOverAHundredParts) {
  constexpr int kParts = 100;
  constexpr int kResultsPerPart = 100;
  OV::Orvane root;
  const RB rb(root);
  const OV::Simulate step = rb.addSimulate();
  std::vector<OV::LoadCase> structural;
  std::vector<OV::LoadCase> thermal;
  for (std::uint32_t i = 0; i < 10; ++i) {
    structural.push_back(rb.addLoadCase(i, "S" + std::to_string(i)));
    thermal.push_back(rb.addThermalLoadCase(100 + i));
  }
  for (int p = 0; p < kParts; ++p) {
    const OV::Part part = p % 2 == 0 ? rb.addPart() : rb.addPart(rb.addAssembly());
    rb.addIsotropic(part, 300.0);
    rb.addHeatFlux(part, 2.0 + p, thermal);
    rb.addTotalThermalEnergy(rb.addPartOptimizeTopology(part, step), 5.0, thermal);
    const OV::SimulatorBodyResults results = rb.addBodyResults(part, step);
    for (int r = 0; r < kResultsPerPart; ++r) {
      const float scale = static_cast<float>(r + 1);
      switch (r % 3) {
        case 0: {
          const auto elastic = rb.addElastic(results, structural[r % 10]);
          rb.addDisplacementState(elastic, {scale, 0.0f, 100.0f * scale, 1.0f});
          break;
        }
        case 1: {
          const auto modal = rb.addModal(results, structural[r % 10]);
          rb.addModeShape_v3(modal, 10.0 * scale);
          rb.addModeShape_v3_1(modal, 20.0f * scale);
          break;
        }
        default:
          rb.addTemperatureState(rb.addThermal(results, thermal[r % 10]), 300.0f + scale, 300.0f);
          break;
      }
    }
  }

  const auto start = std::chrono::steady_clock::now();
  const auto extracted = StudyResult::getResultParameters(rb.spec());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  RecordProperty("seconds", std::to_string(seconds));

  ASSERT_EQ(extracted.size(), static_cast<std::size_t>(kParts * (kResultsPerPart + 1)));
  EXPECT_EQ(Testing::describe(*extracted[kResultsPerPart]),
            "CombinedLoadCase@20 MaximumMagnitudeDisplacement:F/F(mm)=100.0"
            " MinimumMagnitudeDisplacement:F/F(mm)=0.0 MaximumStress:F/F(MPa)=10000.0"
            " MinimumStress:F/F(MPa)=1.0 StressSafetyFactor:D/D()=0.03"
            " Mode_0:D/D(Hz)=20.0 Mode_1:F/F(Hz)=40.0"
            " TemperatureState_0_MaximumTemperature:F/F(K)=399.0"
            " TemperatureState_0_MinimumTemperature:F/F(K)=300.0"
            " TotalThermalEnergy:D/D(J)=5.0 NetHeatFlux:D/D(W)=2.0");
  EXPECT_EQ(Testing::describe(*extracted.back()).substr(0, 22), "CombinedLoadCase@20 Ma");
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(seconds, 1.0);
#endif
}

}  // namespace
}  // namespace Brevant
