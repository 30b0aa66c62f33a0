/*
 * Reads numbers out of structural, modal and thermal solver results and records each one twice:
 * `values` receives every number in reading order, while `combined` keeps one extreme per name.
 * The three collect functions all go through addValue, which wraps the number with its type and
 * unit and then folds it in with combineResultParameterValue. Both containers belong to the
 * caller, so calls for several results accumulate in them. A name used by more than one result,
 * such as MaximumStress, then competes across those calls, and the Mode given with it decides
 * which number survives.
 */
#include "results/ResultValueSources.h"

#include <cmath>
#include <optional>
#include <typeinfo>

#include <brevant/foundation/Exception.h>
#include <brevant/foundation/Value.h>
#include <ov/Anisotropic.h>
#include <ov/HeatFlux.h>
#include <ov/Isotropic.h>
#include <ov/ModeShape_v3.h>
#include <ov/ModeShape_v3_1.h>
#include <ov/Orthotropic.h>
#include <ov/OrvaneObject.h>
#include <ov/PartOptimizeTopology.h>
#include <ov/TotalThermalEnergy.h>
#include <ov/TypedCast.h>

namespace Brevant::Impl {

namespace {

enum class Mode : bool { Minimum = false, Maximum = true };

// A null unit pointer becomes an empty string, because a std::string must not be constructed from
// null.
std::string unitsOf(const OV::OrvaneObject& object, const char* parameter) {
  const char* units = object.ParamUnits(parameter);
  return units != nullptr ? std::string(units) : std::string();
}

// The list takes the value unconditionally, whereas `combined` may go on holding an earlier one of
// the same name. When it does take it, both share one ParameterValue object. `type` also selects
// the C++ type used for the comparison, so it has to agree with what `number` holds.
void addValue(std::string name, OV::ParameterType type, std::string units,
              std::shared_ptr<Value> number, Mode mode, CombinedValues& combined,
              ResultValues& values) {
  auto value = Brevant::ParameterValue::create(std::move(name), type, std::move(units),
                                               std::vector<ValueLoc>(), std::move(number));
  values.push_back(value);
  combineResultParameterValue(combined, value, mode == Mode::Maximum);
}

// The direct children of `parent` reported as T, without a type test.
template <class T, class Visit>
void forEachDirectChild(const OV::OrvaneObject& parent, Visit&& visit) {
  OV::Orvane* const root = parent.getRoot();
  const char* const type = T::getTypeName();
  root->forEachChild(parent.getHandle(), type, false, type,
                     [&](OV::Handle handle) { visit(T(root, handle)); });
}

// Gives false for a null root. hasType is asked first, so the query by name is made only for a
// type that the root reports having.
template <class T>
bool isMaterialKind(const OV::OrvaneObject& material) {
  const OV::Orvane* const root = material.getRoot();
  return root != nullptr && root->hasType(T::typeIndex()) &&
         root->isKindOf(material.getHandle(), T::getTypeName());
}

// Rewraps the same root and handle as T without checking the kind, so the caller has to ask
// isMaterialKind first.
template <class T>
T asKind(const OV::Material& material) {
  return T(material.getRoot(), material.getHandle());
}

// Kinds are tried in the order written and the first match wins. The anisotropic and orthotropic
// kinds hold several yield stresses, of which item 0 is taken; any other kind gives nullopt, which
// makes the caller leave out the safety factor.
std::optional<double> yieldStressOf(const OV::Material& material) {
  if (isMaterialKind<OV::Isotropic>(material)) {
    return asKind<OV::Isotropic>(toSolverMaterial(material)).getYieldStress();
  }
  if (isMaterialKind<OV::Anisotropic>(material)) {
    return asKind<OV::Anisotropic>(toSolverMaterial(material)).getYieldStressItem(0);
  }
  if (isMaterialKind<OV::Orthotropic>(material)) {
    return asKind<OV::Orthotropic>(toSolverMaterial(material)).getYieldStressItem(0);
  }
  return std::nullopt;
}

// The comparison is strict, so on a tie the value stored first stays: with 5 stored, another 5
// changes nothing.
template <class T>
bool greaterOrLess(const Value& candidate, const Value& stored, bool wantMaximum) {
  const T a = candidate.get<T>();
  const T b = stored.get<T>();
  return wantMaximum ? a > b : a < b;  // false for equal values and for NaN
}

// Every i for which case i of the list is the thermal result's load case.
template <class T, class Add>
void forEachMatchingCase(const T& user, const OV::LoadCase& loadCase, Add&& add) {
  // `add` runs once per matching entry, so a load case listed twice adds its value twice and an
  // empty list adds nothing.
  const std::uint64_t count = user.applyToThermalCases().size();
  for (std::uint64_t i = 0; i < count; ++i) {
    if (user.getApplyToThermalCasesItem(i).getHandle() == loadCase.getHandle()) add();
  }
}

}  // namespace

// The returned pointer refers to an element of values_, so it must be used before the next store,
// which may grow the vector and move its elements.
const std::shared_ptr<Brevant::ParameterValue>* CombinedValues::find(
    const std::string& name) const {
  const auto found = positions_.find(name);
  return found != positions_.end() ? &values_[found->second] : nullptr;
}

// The current size is offered as the position and is taken only if the name is new. The third
// distinct name gets position 2; storing that name again leaves the position alone and overwrites
// slot 2, which keeps the first-met order. `value` must not be null, since its name is read.
void CombinedValues::store(const std::shared_ptr<Brevant::ParameterValue>& value) {
  const auto [position, inserted] = positions_.emplace(value->getName(), values_.size());
  if (inserted) {
    values_.push_back(value);
  } else {
    values_[position->second] = value;
  }
}

void combineResultParameterValue(CombinedValues& combined,
                                 const std::shared_ptr<Brevant::ParameterValue>& value,
                                 bool wantMaximum) {
  if (!value) return;
  const OV::ParameterType kind = value->getType();
  if (kind != OV::ParameterType::Int && kind != OV::ParameterType::Double &&
      kind != OV::ParameterType::Float) {
    return;
  }
  const std::shared_ptr<Brevant::ParameterValue>* stored = combined.find(value->getName());
  const std::shared_ptr<Value> storedNumber = stored != nullptr ? (*stored)->getValue() : nullptr;
  // A name not yet met and an entry without a number are treated alike: the incoming value is
  // stored without a comparison, even if it has no number itself.
  if (!storedNumber) {
    combined.store(value);
    return;
  }
  const std::shared_ptr<Value> number = value->getValue();
  // A value without a number cannot displace a stored one.
  if (!number) return;
  bool replace = false;
  // The incoming value's type governs how both numbers are read. With 120 stored and a maximum
  // wanted, 150 replaces it and 90 does not. The default branch can only be Float, as the filter
  // above lets just three types through.
  switch (kind) {
    case OV::ParameterType::Int:
      replace = greaterOrLess<int>(*number, *storedNumber, wantMaximum);
      break;
    case OV::ParameterType::Double:
      replace = greaterOrLess<double>(*number, *storedNumber, wantMaximum);
      break;
    default:
      replace = greaterOrLess<float>(*number, *storedNumber, wantMaximum);
      break;
  }
  if (replace) combined.store(value);
}

OV::Material toSolverMaterial(const OV::OrvaneObject& object) {
  return OV::typedCast<OV::Material>(object);
}

void collectStructuralResultValues(const OV::Part& part, const OV::DisplacementState& state,
                                   CombinedValues& combined, ResultValues& values) {
  using D = OV::DisplacementState;
  // The displacement type is asked of the result object, while the stresses below are always
  // recorded as Float.
  const auto displacementType = [&state](const char* parameter) {
    return OV::OrvaneValueLoc(state.getRoot(), state.getHandle(), parameter, 0).valueType();
  };
  addValue("MaximumMagnitudeDisplacement", displacementType(D::kMaximumMagnitudeDisplacementParam),
           unitsOf(state, D::kMaximumMagnitudeDisplacementParam),
           Value::create(state.getMaximumMagnitudeDisplacement()), Mode::Maximum, combined, values);
  addValue("MinimumMagnitudeDisplacement", displacementType(D::kMinimumMagnitudeDisplacementParam),
           unitsOf(state, D::kMinimumMagnitudeDisplacementParam),
           Value::create(state.getMinimumMagnitudeDisplacement()), Mode::Minimum, combined, values);
  // Kept in a local because the safety factor below divides by it.
  const float maximumStress = state.getMaximumStress();
  addValue("MaximumStress", OV::ParameterType::Float, unitsOf(state, D::kMaximumStressParam),
           Value::create(maximumStress), Mode::Maximum, combined, values);
  addValue("MinimumStress", OV::ParameterType::Float, unitsOf(state, D::kMinimumStressParam),
           Value::create(state.getMinimumStress()), Mode::Minimum, combined, values);

  // Only the material at index 0 supplies the yield stress. If that is unknown or zero, no factor
  // is added, but the four values above remain.
  const std::optional<double> yieldStress = yieldStressOf(part.getMaterialsItem(0));
  if (!yieldStress || *yieldStress == 0.0) return;
  // A yield stress of 250 and a maximum stress of 100 give a factor of 2.5.
  const double factor = *yieldStress / static_cast<double>(maximumStress);
  // An unloaded state (stress 0) or a NaN input has no usable factor, and
  // JSON has no number for infinity or NaN: it would be written as null.
  if (!std::isfinite(factor)) return;
  // Folded as a minimum, so the state closest to yielding wins: 2.5 followed by 1.8 leaves 1.8.
  // The unit is empty because a ratio of two stresses has none.
  addValue("StressSafetyFactor", OV::ParameterType::Double, std::string(), Value::create(factor),
           Mode::Minimum, combined, values);
}

void collectModalFrequencies(const OV::ResultStructuralModal& modal, CombinedValues& combined,
                             ResultValues& values) {
  using V3 = OV::ModeShape_v3;
  using V31 = OV::ModeShape_v3_1;
  const OV::Orvane* const root = modal.getRoot();
  const std::uint64_t count = modal.modeResults().size();
  for (std::uint64_t i = 0; i < count; ++i) {
    const OV::ModeShape shape = modal.getModeResultsItem(i);
    std::string units = unitsOf(shape, OV::ModeShape::kFrequencyParam);
    // The index is part of the name, so modes of one result never compete with each other. Mode_0
    // of a second result folded into the same `combined` does compete with the first, and the
    // lower frequency stays.
    std::string name = "Mode_" + std::to_string(i);
    // This type is tested before V3, so a shape that passes both tests is read here and recorded
    // as Float rather than Double.
    if (root->hasType(V31::typeIndex()) && root->isKindOf(shape.getHandle(), V31::getTypeName())) {
      addValue(std::move(name), OV::ParameterType::Float, std::move(units),
               Value::create(V31(shape.getRoot(), shape.getHandle()).getFrequency()), Mode::Minimum,
               combined, values);
    } else if (root->hasType(V3::typeIndex()) &&
               root->isKindOf(shape.getHandle(), V3::getTypeName())) {
      addValue(std::move(name), OV::ParameterType::Double, std::move(units),
               Value::create(V3(shape.getRoot(), shape.getHandle()).getFrequency()), Mode::Minimum,
               combined, values);
    } else {
      throw Exception();
    }
  }
}

void collectThermalResultValues(const OV::Part& part, const OV::DesignStep& step,
                                const OV::ResultThermal& thermal, CombinedValues& combined,
                                ResultValues& values) {
  using T = OV::TemperatureState;
  // The energies and fluxes below are children of the part, not of this result, so the load case
  // is what ties them to it.
  const OV::LoadCase loadCase = thermal.getForLoadCase();
  const std::uint64_t states = thermal.temperatureResults().size();
  for (std::uint64_t i = 0; i < states; ++i) {
    const T state = thermal.getTemperatureResultsItem(i);
    // State 1 yields TemperatureState_1_MaximumTemperature and
    // TemperatureState_1_MinimumTemperature, each folded in its own direction.
    const std::string prefix = "TemperatureState_" + std::to_string(i);
    addValue(prefix + "_MaximumTemperature", OV::ParameterType::Float,
             unitsOf(state, T::kMaximumTemperatureParam),
             Value::create(state.getMaximumTemperature()), Mode::Maximum, combined, values);
    addValue(prefix + "_MinimumTemperature", OV::ParameterType::Float,
             unitsOf(state, T::kMinimumTemperatureParam),
             Value::create(state.getMinimumTemperature()), Mode::Minimum, combined, values);
  }

  // visitTopologyEnergy, then extractThermalEnergyResult.
  forEachDirectChild<OV::PartOptimizeTopology>(
      part, [&](const OV::PartOptimizeTopology& optimization) {
        // Objects are matched by handle. An optimization that belongs to another design step is
        // left out together with all its energies.
        if (optimization.getInStep().getHandle() != step.getHandle()) return;
        forEachDirectChild<OV::TotalThermalEnergy>(
            optimization, [&](const OV::TotalThermalEnergy& energy) {
              forEachMatchingCase(energy, loadCase, [&] {
                // The name carries no index, so several matching energies all enter `values` while
                // `combined` keeps the smallest.
                addValue("TotalThermalEnergy", OV::ParameterType::Double,
                         unitsOf(energy, OV::TotalThermalEnergy::kResultEnergyParam),
                         Value::create(energy.getResultEnergy()), Mode::Minimum, combined, values);
              });
            });
      });

  // addNetHeatFluxValue.
  forEachDirectChild<OV::HeatFlux>(part, [&](const OV::HeatFlux& flux) {
    // Fluxes are direct children of the part and are filtered by load case alone; the design step
    // is not consulted.
    forEachMatchingCase(flux, loadCase, [&] {
      addValue("NetHeatFlux", OV::ParameterType::Double, unitsOf(flux, OV::HeatFlux::kFluxParam),
               Value::create(flux.getFlux()), Mode::Minimum, combined, values);
    });
  });
}

}  // namespace Brevant::Impl
