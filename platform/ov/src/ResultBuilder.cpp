/*
 * Builds a tree of recipe, parts, load cases and results in an Orvane root, one object per add
 * call. Each add method starts at an owner with builder_.on(), appends a child under a parameter
 * name, fills in its parameters and returns a typed wrapper around the new node. Owners must exist
 * first: a part before its materials, body results before a result, a result before its states.
 * Links to steps and load cases are stored as references, so they do not change who owns those
 * objects.
 */
#include "ov/ResultBuilder.h"

#include <cmath>

#include "Store.h"

namespace OV {

namespace {

// Rewraps the node's root and handle as T without checking the stored type. Callers must therefore
// pass the same T whose getTypeName() made the node.
template <class T>
T as(const Node& node) {
  return T(&node.root(), node.handle());
}

// Integer kinds take the value only when it is whole; checked before anything is made.
nlohmann::json numberFor(ParameterType kind, float value) {
  // The base kind decides how the number is checked, while the full kind still goes to
  // normalizeValue.
  const ParameterType base = baseKind(kind);
  const double d = static_cast<double>(value);
  if (base != ParameterType::Int && base != ParameterType::Unsigned) {
    return detail::normalizeValue(kind, d);
  }
  // The finite test comes first because NaN and infinity have no whole value. The 1e18 limit keeps
  // the cast below inside the range of int64_t, where an out-of-range cast would be undefined. So
  // 2.5 is refused here, while 3.0 goes on as the integer 3.
  if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 1e18) {
    throw Error(Error::Code::BadValue,
                "OV: " + std::to_string(d) + " is no whole number for an integer parameter");
  }
  // The narrower range is checked by normalizeValue: 5e9 is whole and passes the test above, but
  // is then refused for Int because it exceeds INT_MAX. A negative value is refused for Unsigned
  // in the same way.
  return detail::normalizeValue(kind, static_cast<std::int64_t>(d));
}

}  // namespace

ResultBuilder::ResultBuilder(Orvane& root, const std::string& recipeType)
    : builder_(root), spec_(builder_.makeSpec(recipeType)) {}

// Continues with a spec that is already there; unlike the other constructor, it does not make one
// from a recipe type.
ResultBuilder::ResultBuilder(Orvane& root, const Spec& spec) : builder_(root), spec_(spec) {
  builder_.on(spec);
}

// Design steps hang under the object recipe() returns, whereas load cases, assemblies and parts
// outside an assembly hang directly under spec_.
Simulate ResultBuilder::addSimulate() const {
  return as<Simulate>(
      builder_.on(recipe()).add(DesignStep::kChildStepsParam, Simulate::getTypeName()));
}

OptimizeTopology ResultBuilder::addOptimizeTopology() const {
  return as<OptimizeTopology>(
      builder_.on(recipe()).add(DesignStep::kChildStepsParam, OptimizeTopology::getTypeName()));
}

LoadCase ResultBuilder::addLoadCase(std::uint32_t appId, const std::string& name,
                                    bool disabled) const {
  return as<LoadCase>(builder_.on(spec_)
                          .add(kLoadCasesParam, LoadCase::getTypeName())
                          .param(LoadCase::kNameParam, name)
                          .param(LoadCase::kAppIdParam, static_cast<unsigned int>(appId))
                          .param(LoadCase::kDisabledParam, disabled));
}

// Thermal cases go into the same list as the other load cases and reuse LoadCase's parameter
// names, so code walking kLoadCasesParam meets both types in the order they were added.
LoadCaseThermal ResultBuilder::addThermalLoadCase(std::uint32_t appId, const std::string& name,
                                                  bool disabled) const {
  return as<LoadCaseThermal>(builder_.on(spec_)
                                 .add(kLoadCasesParam, LoadCaseThermal::getTypeName())
                                 .param(LoadCase::kNameParam, name)
                                 .param(LoadCase::kAppIdParam, static_cast<unsigned int>(appId))
                                 .param(LoadCase::kDisabledParam, disabled));
}

Assembly ResultBuilder::addAssembly() const {
  return as<Assembly>(builder_.on(spec_).add(kAssembliesParam, Assembly::getTypeName()));
}

// Shared by both addPart overloads, which differ only in owner and list name. The material and
// design step lists are declared at once, so a part that never gets either still carries both
// parameters with their Object kind. The enum is stored as a plain int, so renumbering
// SimulateAsType would change the meaning of stored parts.
Node ResultBuilder::newPart(const OrvaneObject& owner, const char* param,
                            SimulateAsType simulateAs) const {
  return builder_.on(owner)
      .add(param, Part::getTypeName())
      .param(Body::kSimulateAsParam, static_cast<int>(simulateAs))
      .declare(Body::kMaterialsParam, ParameterType::Object)
      .declare(Part::kPartDesignStepsParam, ParameterType::Object);
}

Part ResultBuilder::addPart(SimulateAsType simulateAs) const {
  return as<Part>(newPart(spec_, kBodiesParam, simulateAs));
}

Part ResultBuilder::addPart(const Assembly& assembly, SimulateAsType simulateAs) const {
  return as<Part>(newPart(assembly, kPartsParam, simulateAs));
}

Isotropic ResultBuilder::addIsotropic(const Part& part, double yieldStress) const {
  return as<Isotropic>(builder_.on(part)
                           .add(Body::kMaterialsParam, Isotropic::getTypeName())
                           .param(Material::kYieldStressParam, yieldStress, kYieldStressUnits));
}

Node ResultBuilder::newMaterial(const Part& part, const char* type,
                                const std::vector<double>& yieldStress) const {
  // The yield stress is declared before the loop, so an empty vector still leaves the parameter
  // there with its kind and units. Each later param call can then leave the units out.
  const Node material =
      builder_.on(part)
          .add(Body::kMaterialsParam, type)
          .declare(Material::kYieldStressParam, ParameterType::DoubleE, kYieldStressUnits);
  // Values go in one by one in the order of the vector, and their number is not checked against
  // the material type.
  for (const double value : yieldStress) {
    material.param(Material::kYieldStressParam, ParameterType::DoubleE, value);
  }
  return material;
}

Anisotropic ResultBuilder::addAnisotropic(const Part& part,
                                          const std::vector<double>& yieldStress) const {
  return as<Anisotropic>(newMaterial(part, Anisotropic::getTypeName(), yieldStress));
}

Orthotropic ResultBuilder::addOrthotropic(const Part& part,
                                          const std::vector<double>& yieldStress) const {
  return as<Orthotropic>(newMaterial(part, Orthotropic::getTypeName(), yieldStress));
}

PartDesignStep ResultBuilder::addPartDesignStep(const Part& part) const {
  return as<PartDesignStep>(
      builder_.on(part).add(Part::kPartDesignStepsParam, PartDesignStep::getTypeName()));
}

PartOptimizeTopology ResultBuilder::addPartOptimizeTopology(const Part& part,
                                                            const DesignStep& inStep) const {
  return as<PartOptimizeTopology>(
      builder_.on(part)
          .add(Part::kPartDesignStepsParam, PartOptimizeTopology::getTypeName())
          .ref(PartOptimizeTopology::kInStepParam, inStep));
}

// Declaring the reference list first means that an empty thermalCases gives a present but empty
// parameter, not a missing one. The node is returned so that the caller can chain its own
// quantity, an energy or a flux, onto it.
Node ResultBuilder::newThermalUser(const OrvaneObject& owner, const char* param, const char* type,
                                   const std::vector<LoadCase>& thermalCases) const {
  // Objectives and heat fluxes keep their cases under the same parameter name.
  const Node user =
      builder_.on(owner)
          .add(param, type)
          .declare(ObjectiveThermal::kApplyToThermalCasesParam, ParameterType::ObjectRef);
  for (const LoadCase& c : thermalCases) user.ref(ObjectiveThermal::kApplyToThermalCasesParam, c);
  return user;
}

TotalThermalEnergy ResultBuilder::addTotalThermalEnergy(
    const PartOptimizeTopology& optimization, double energy,
    const std::vector<LoadCase>& thermalCases) const {
  return as<TotalThermalEnergy>(
      newThermalUser(optimization, kObjectivesParam, TotalThermalEnergy::getTypeName(),
                     thermalCases)
          .param(TotalThermalEnergy::kResultEnergyParam, energy, kEnergyUnits));
}

// A heat flux belongs to the part, while addTotalThermalEnergy puts its objective under an
// optimization step; both come from newThermalUser.
HeatFlux ResultBuilder::addHeatFlux(const Part& part, double flux,
                                    const std::vector<LoadCase>& thermalCases) const {
  return as<HeatFlux>(newThermalUser(part, kHeatFluxesParam, HeatFlux::getTypeName(), thermalCases)
                          .param(HeatFlux::kFluxParam, flux, kFluxUnits));
}

// The results are owned by the part and only refer to the step they were computed for.
// SimulatorBodyResults::getForStep reads that reference back.
SimulatorBodyResults ResultBuilder::addBodyResults(const Part& part,
                                                   const DesignStep& forStep) const {
  return as<SimulatorBodyResults>(builder_.on(part)
                                      .add(kBodyResultsParam, SimulatorBodyResults::getTypeName())
                                      .ref(SimulatorBodyResults::kForStepParam, forStep));
}

// Every kind of result goes through here, so each one sits in kResultsParam and names its load
// case. The callers then declare the list for their own states or modes.
Node ResultBuilder::newResult(const SimulatorBodyResults& results, const char* type,
                              const LoadCase& forLoadCase) const {
  return builder_.on(results)
      .add(kResultsParam, type)
      .ref(SimulationResult::kForLoadCaseParam, forLoadCase);
}

ResultStructuralElastic ResultBuilder::addElastic(const SimulatorBodyResults& results,
                                                  const LoadCase& forLoadCase) const {
  return as<ResultStructuralElastic>(
      newResult(results, ResultStructuralElastic::getTypeName(), forLoadCase)
          .declare(kDisplacementStatesParam, ParameterType::Object));
}

DisplacementState ResultBuilder::addDisplacementState(const ResultStructuralElastic& elastic,
                                                      const Displacement& values) const {
  using D = DisplacementState;
  const ParameterType kind = values.displacementType;
  // Both magnitudes are converted before add() runs, so a value that does not fit the kind throws
  // while the elastic result is still unchanged. With an integer kind, a maximum of 4.0 and a
  // minimum of 0.5 would stop at the minimum and leave no half-filled state behind.
  const nlohmann::json maximum = numberFor(kind, values.maximumMagnitudeDisplacement);
  const nlohmann::json minimum = numberFor(kind, values.minimumMagnitudeDisplacement);
  return as<D>(builder_.on(elastic)
                   .add(kDisplacementStatesParam, D::getTypeName())
                   .param(D::kMaximumMagnitudeDisplacementParam, kind, maximum, kDisplacementUnits)
                   .param(D::kMinimumMagnitudeDisplacementParam, kind, minimum, kDisplacementUnits)
                   .param(D::kMaximumStressParam, values.maximumStress, kStressUnits)
                   .param(D::kMinimumStressParam, values.minimumStress, kStressUnits));
}

ResultStructuralModal ResultBuilder::addModal(const SimulatorBodyResults& results,
                                              const LoadCase& forLoadCase) const {
  return as<ResultStructuralModal>(
      newResult(results, ResultStructuralModal::getTypeName(), forLoadCase)
          .declare(ResultStructuralModal::kModeResultsParam, ParameterType::Object));
}

// Both mode shape versions share one list and one frequency parameter name. This one stores a
// double and addModeShape_v3_1 a float, which matches the readDouble and readFloat calls in their
// getters.
ModeShape_v3 ResultBuilder::addModeShape_v3(const ResultStructuralModal& modal,
                                            double frequency) const {
  return as<ModeShape_v3>(
      builder_.on(modal)
          .add(ResultStructuralModal::kModeResultsParam, ModeShape_v3::getTypeName())
          .param(ModeShape::kFrequencyParam, frequency, kFrequencyUnits));
}

ModeShape_v3_1 ResultBuilder::addModeShape_v3_1(const ResultStructuralModal& modal,
                                                float frequency) const {
  return as<ModeShape_v3_1>(
      builder_.on(modal)
          .add(ResultStructuralModal::kModeResultsParam, ModeShape_v3_1::getTypeName())
          .param(ModeShape::kFrequencyParam, frequency, kFrequencyUnits));
}

ResultThermal ResultBuilder::addThermal(const SimulatorBodyResults& results,
                                        const LoadCase& forLoadCase) const {
  return as<ResultThermal>(
      newResult(results, ResultThermal::getTypeName(), forLoadCase)
          .declare(ResultThermal::kTemperatureResultsParam, ParameterType::Object));
}

TemperatureState ResultBuilder::addTemperatureState(const ResultThermal& thermal, float maximum,
                                                    float minimum) const {
  using T = TemperatureState;
  return as<T>(builder_.on(thermal)
                   .add(ResultThermal::kTemperatureResultsParam, T::getTypeName())
                   .param(T::kMaximumTemperatureParam, maximum, kTemperatureUnits)
                   .param(T::kMinimumTemperatureParam, minimum, kTemperatureUnits));
}

}  // namespace OV
