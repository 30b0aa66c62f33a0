/*
 * Connects thermal objectives with their load cases and reads their numbers. Absence is treated in
 * two ways: the item getters return a null load case when a slot holds none, while the energy and
 * flux getters throw when there is no value at index 0.
 */
#include "Access.h"
#include "ov/HeatFlux.h"
#include "ov/ObjectiveThermal.h"
#include "ov/TotalThermalEnergy.h"

namespace OV {

Array<LoadCaseThermal> ObjectiveThermal::applyToThermalCases() const {
  return detail::arrayOf<LoadCaseThermal>(*this, kApplyToThermalCasesParam);
}

LoadCaseThermal ObjectiveThermal::getApplyToThermalCasesItem(std::uint64_t i) const {
  return detail::objectAt<LoadCaseThermal>(*this, kApplyToThermalCasesParam, i);
}

double TotalThermalEnergy::getResultEnergy() const {
  return detail::readDouble(*this, kResultEnergyParam);
}

Array<LoadCaseThermal> HeatFlux::applyToThermalCases() const {
  return detail::arrayOf<LoadCaseThermal>(*this, kApplyToThermalCasesParam);
}

LoadCaseThermal HeatFlux::getApplyToThermalCasesItem(std::uint64_t i) const {
  return detail::objectAt<LoadCaseThermal>(*this, kApplyToThermalCasesParam, i);
}

double HeatFlux::getFlux() const { return detail::readDouble(*this, kFluxParam); }

}  // namespace OV
