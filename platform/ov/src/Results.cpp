/*
 * Reads simulation results back out of the object tree. Every getter hands its own object and a
 * parameter name to a helper in detail, which fetches the linked object, the list or the number.
 * The getters keep no copy of what they return, and the parameter names must match those
 * ResultBuilder writes.
 */
#include "Access.h"
#include "ov/DisplacementState.h"
#include "ov/ModeShape_v3.h"
#include "ov/ModeShape_v3_1.h"
#include "ov/ResultStructuralModal.h"
#include "ov/ResultThermal.h"
#include "ov/SimulationResult.h"
#include "ov/SimulatorBodyResults.h"
#include "ov/TemperatureState.h"

namespace OV {

Simulate SimulatorBodyResults::getForStep() const {
  return detail::objectAt<Simulate>(*this, kForStepParam);
}

LoadCase SimulationResult::getForLoadCase() const {
  return detail::objectAt<LoadCase>(*this, kForLoadCaseParam);
}

// Elements come back as the common ModeShape, since v3 and v3_1 shapes can sit in the same list.
// Reading the frequency needs one of those two derived types.
Array<ModeShape> ResultStructuralModal::modeResults() const {
  return detail::arrayOf<ModeShape>(*this, kModeResultsParam);
}

ModeShape ResultStructuralModal::getModeResultsItem(std::uint64_t i) const {
  return detail::objectAt<ModeShape>(*this, kModeResultsParam, i);
}

Array<TemperatureState> ResultThermal::temperatureResults() const {
  return detail::arrayOf<TemperatureState>(*this, kTemperatureResultsParam);
}

TemperatureState ResultThermal::getTemperatureResultsItem(std::uint64_t i) const {
  return detail::objectAt<TemperatureState>(*this, kTemperatureResultsParam, i);
}

float DisplacementState::getMaximumMagnitudeDisplacement() const {
  return detail::readFloat(*this, kMaximumMagnitudeDisplacementParam);
}

float DisplacementState::getMinimumMagnitudeDisplacement() const {
  return detail::readFloat(*this, kMinimumMagnitudeDisplacementParam);
}

float DisplacementState::getMaximumStress() const {
  return detail::readFloat(*this, kMaximumStressParam);
}

float DisplacementState::getMinimumStress() const {
  return detail::readFloat(*this, kMinimumStressParam);
}

float TemperatureState::getMaximumTemperature() const {
  return detail::readFloat(*this, kMaximumTemperatureParam);
}

float TemperatureState::getMinimumTemperature() const {
  return detail::readFloat(*this, kMinimumTemperatureParam);
}

double ModeShape_v3::getFrequency() const { return detail::readDouble(*this, kFrequencyParam); }

// Reads the same parameter as ModeShape_v3 but as a float, the width addModeShape_v3_1 stores.
float ModeShape_v3_1::getFrequency() const { return detail::readFloat(*this, kFrequencyParam); }

}  // namespace OV
