#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ov/Anisotropic.h"
#include "ov/Assembly.h"
#include "ov/Builder.h"
#include "ov/DesignStep.h"
#include "ov/DisplacementState.h"
#include "ov/HeatFlux.h"
#include "ov/Isotropic.h"
#include "ov/LoadCase.h"
#include "ov/LoadCaseThermal.h"
#include "ov/ModeShape_v3.h"
#include "ov/ModeShape_v3_1.h"
#include "ov/OptimizeTopology.h"
#include "ov/Orthotropic.h"
#include "ov/Part.h"
#include "ov/PartDesignStep.h"
#include "ov/PartOptimizeTopology.h"
#include "ov/ResultStructuralElastic.h"
#include "ov/ResultStructuralModal.h"
#include "ov/ResultThermal.h"
#include "ov/Simulate.h"
#include "ov/SimulateAsType.h"
#include "ov/SimulatorBodyResults.h"
#include "ov/Spec.h"
#include "ov/TemperatureState.h"
#include "ov/TotalThermalEnergy.h"

namespace OV {

/// Builds a solved specification for tests in a few lines. What it makes
/// (owned children under the parameter named on the left):
///
///     Spec "recipe" -> the recipe; its child steps under "childSteps"
///     Spec "loadCases" -> LoadCase, LoadCaseThermal
///     Spec "bodies" -> Part;   Spec "assemblies" -> Assembly "parts" -> Part
///     Part "materials" -> Isotropic, Anisotropic, Orthotropic
///     Part "partDesignSteps" -> PartDesignStep, PartOptimizeTopology "objectives" ->
///     TotalThermalEnergy Part "heatFluxes" -> HeatFlux Part "bodyResults" -> SimulatorBodyResults
///     "results" -> ResultStructuralElastic,
///         ResultThermal, ResultStructuralModal
///     ResultStructuralElastic "displacementStates" -> DisplacementState
///     ResultStructuralModal "modeResults" -> ModeShape_v3, ModeShape_v3_1
///     ResultThermal "temperatureResults" -> TemperatureState
///
/// Steps and load cases are referred to, never copied: body results name
/// their step in "forStep", results their load case in "forLoadCase", a
/// part's optimisation its step in "inStep", objectives and heat fluxes
/// their thermal cases in "applyToThermalCases". So typed walks from the
/// specification find load cases and parts, walks from a part its body
/// results and from those the result objects, and results match steps and
/// load cases by handle.
///
/// Every object gets each parameter its wrapper reads, value parameters
/// with the units below. Objects passed in must belong to the builder's
/// root (Error(WrongRoot)) and exist (Error(NoObject)); a null step or load
/// case gives an empty reference.
class ResultBuilder {
 public:
  static constexpr const char* kLoadCasesParam = "loadCases";
  static constexpr const char* kBodiesParam = "bodies";
  static constexpr const char* kAssembliesParam = "assemblies";
  static constexpr const char* kPartsParam = "parts";
  static constexpr const char* kHeatFluxesParam = "heatFluxes";
  static constexpr const char* kBodyResultsParam = "bodyResults";
  static constexpr const char* kObjectivesParam = "objectives";
  static constexpr const char* kResultsParam = "results";
  static constexpr const char* kDisplacementStatesParam = "displacementStates";

  static constexpr const char* kDisplacementUnits = "mm";
  static constexpr const char* kStressUnits = "MPa";
  static constexpr const char* kYieldStressUnits = "MPa";
  static constexpr const char* kFrequencyUnits = "Hz";
  static constexpr const char* kTemperatureUnits = "K";
  static constexpr const char* kEnergyUnits = "J";
  static constexpr const char* kFluxUnits = "W";

  /// Values of one displacement state, e.g. {0.5f, 0.0f, 120.0f, 3.0f}.
  struct Displacement {
    float maximumMagnitudeDisplacement = 0.0f;
    float minimumMagnitudeDisplacement = 0.0f;
    float maximumStress = 0.0f;
    float minimumStress = 0.0f;
    /// Kind of both magnitude-displacement parameters (stresses are F).
    /// An integer kind needs whole values in its range (Error(BadValue)).
    ParameterType displacementType = ParameterType::Float;
  };

  /// A new specification whose recipe is of type `recipeType`.
  explicit ResultBuilder(Orvane& root, const std::string& recipeType = DesignStep::getTypeName());
  /// Adds to an existing specification of `root`.
  ResultBuilder(Orvane& root, const Spec& spec);

  Orvane& root() const noexcept { return builder_.root(); }
  Spec spec() const noexcept { return spec_; }
  DesignStep recipe() const { return spec_.getRecipe(); }

  /// Child steps appended to the recipe's "childSteps".
  Simulate addSimulate() const;
  OptimizeTopology addOptimizeTopology() const;

  /// An empty `name` makes an unnamed load case.
  LoadCase addLoadCase(std::uint32_t appId, const std::string& name = {},
                       bool disabled = false) const;
  LoadCaseThermal addThermalLoadCase(std::uint32_t appId, const std::string& name = {},
                                     bool disabled = false) const;

  Assembly addAssembly() const;
  /// A part directly under the specification.
  Part addPart(SimulateAsType simulateAs = SimulateAsType::Flexible) const;
  /// A part of `assembly`.
  Part addPart(const Assembly& assembly,
               SimulateAsType simulateAs = SimulateAsType::Flexible) const;

  Isotropic addIsotropic(const Part& part, double yieldStress) const;
  /// Yield stresses as an expression-backed list ("DE").
  Anisotropic addAnisotropic(const Part& part, const std::vector<double>& yieldStress) const;
  Orthotropic addOrthotropic(const Part& part, const std::vector<double>& yieldStress) const;

  PartDesignStep addPartDesignStep(const Part& part) const;
  PartOptimizeTopology addPartOptimizeTopology(const Part& part, const DesignStep& inStep) const;
  TotalThermalEnergy addTotalThermalEnergy(const PartOptimizeTopology& optimization, double energy,
                                           const std::vector<LoadCase>& thermalCases) const;
  HeatFlux addHeatFlux(const Part& part, double flux,
                       const std::vector<LoadCase>& thermalCases) const;

  SimulatorBodyResults addBodyResults(const Part& part, const DesignStep& forStep) const;
  ResultStructuralElastic addElastic(const SimulatorBodyResults& results,
                                     const LoadCase& forLoadCase) const;
  DisplacementState addDisplacementState(const ResultStructuralElastic& elastic,
                                         const Displacement& values) const;
  ResultStructuralModal addModal(const SimulatorBodyResults& results,
                                 const LoadCase& forLoadCase) const;
  ModeShape_v3 addModeShape_v3(const ResultStructuralModal& modal, double frequency) const;
  ModeShape_v3_1 addModeShape_v3_1(const ResultStructuralModal& modal, float frequency) const;
  ResultThermal addThermal(const SimulatorBodyResults& results, const LoadCase& forLoadCase) const;
  TemperatureState addTemperatureState(const ResultThermal& thermal, float maximum,
                                       float minimum) const;

 private:
  Node newResult(const SimulatorBodyResults& results, const char* type,
                 const LoadCase& forLoadCase) const;
  Node newPart(const OrvaneObject& owner, const char* param, SimulateAsType simulateAs) const;
  Node newMaterial(const Part& part, const char* type,
                   const std::vector<double>& yieldStress) const;
  Node newThermalUser(const OrvaneObject& owner, const char* param, const char* type,
                      const std::vector<LoadCase>& thermalCases) const;

  Builder builder_;
  Spec spec_;
};

}  // namespace OV
