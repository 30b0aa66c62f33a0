#pragma once

// Large solved specifications for scale tests and benchmarks: result objects
// of every kind spread evenly over many parts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ov/ResultBuilder.h"

namespace ovtest {

/// What the objects of a scaled specification hold. By default result `r`
/// of a part (counted from 0) holds values that grow with r, so that the
/// largest of a part come from its last results; override what should differ.
class ScaledValues {
 public:
  virtual ~ScaledValues() = default;

  virtual double heatFlux(int part) const { return 2.0 + part; }
  virtual void fillElastic(const OV::ResultBuilder& rb, const OV::ResultStructuralElastic& elastic,
                           long long r) const {
    const float scale = scaleOf(r);
    rb.addDisplacementState(elastic, {scale, 0.0f, 100.0f * scale, 1.0f});
  }
  virtual void fillModal(const OV::ResultBuilder& rb, const OV::ResultStructuralModal& modal,
                         long long r) const {
    const float scale = scaleOf(r);
    rb.addModeShape_v3(modal, 10.0 * scale);
    rb.addModeShape_v3_1(modal, 20.0f * scale);
  }
  virtual void fillThermal(const OV::ResultBuilder& rb, const OV::ResultThermal& thermal,
                           long long r) const {
    rb.addTemperatureState(thermal, 300.0f + scaleOf(r), 300.0f);
  }

 protected:
  static float scaleOf(long long r) { return static_cast<float>(r + 1); }
};

/// Adds a Simulate step, ten structural load cases ("S0" to "S9", ids 0 to
/// 9), ten thermal ones (ids 100 to 109) and `parts` parts, the even ones
/// alone and the odd ones each in an assembly of its own. Every part has an
/// isotropic material (yield stress 300), a heat flux and a total thermal
/// energy (5) over the thermal load cases, and `resultsPerPart` result
/// objects of the step: result r is elastic, modal or thermal as r % 3 is 0,
/// 1 or 2, for the structural or thermal load case r % 10.
inline void addScaledResults(const OV::ResultBuilder& rb, int parts, long long resultsPerPart,
                             const ScaledValues& values = ScaledValues()) {
  const OV::Simulate step = rb.addSimulate();
  std::vector<OV::LoadCase> structural;
  std::vector<OV::LoadCase> thermal;
  for (std::uint32_t i = 0; i < 10; ++i) {
    structural.push_back(rb.addLoadCase(i, "S" + std::to_string(i)));
    thermal.push_back(rb.addThermalLoadCase(100 + i));
  }
  for (int p = 0; p < parts; ++p) {
    const OV::Part part = p % 2 == 0 ? rb.addPart() : rb.addPart(rb.addAssembly());
    rb.addIsotropic(part, 300.0);
    rb.addHeatFlux(part, values.heatFlux(p), thermal);
    rb.addTotalThermalEnergy(rb.addPartOptimizeTopology(part, step), 5.0, thermal);
    const OV::SimulatorBodyResults results = rb.addBodyResults(part, step);
    for (long long r = 0; r < resultsPerPart; ++r) {
      const auto loadCase = static_cast<std::size_t>(r % 10);
      switch (r % 3) {
        case 0:
          values.fillElastic(rb, rb.addElastic(results, structural[loadCase]), r);
          break;
        case 1:
          values.fillModal(rb, rb.addModal(results, structural[loadCase]), r);
          break;
        default:
          values.fillThermal(rb, rb.addThermal(results, thermal[loadCase]), r);
          break;
      }
    }
  }
}

}  // namespace ovtest
