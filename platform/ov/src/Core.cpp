/*
 * Holds the constant tables of parameter kind texts and built-in types, with the lookups over
 * them. Both tables are positional: the enum value or TypeId constant is the array index, so an
 * entry added or moved here needs the same change in the constants. The tables are constexpr and
 * hold literals, so the pointers handed out stay valid for the whole run, even during static
 * initialization.
 */
#include <array>
#include <string_view>

#include "ov/Error.h"
#include "ov/ParameterType.h"
#include "ov/TypeTable.h"

namespace OV {

Error::Error(Code code, const std::string& message) : std::runtime_error(message), code_(code) {}

namespace {

// Position follows the numeric value of ParameterType. Too many texts would not compile, but too
// few would leave null pointers at the end.
constexpr std::array<const char*, kParameterTypeCount> kTypeTexts = {
    "I", "IE", "U", "UE", "D", "DE", "F", "FE", "B", "BE", "O", "OR", "S", "E", "J"};

// Order must follow the TypeId constants.
constexpr std::array<BuiltinType, TypeId::BuiltinCount> kBuiltinTypes = {{
    {"Spec", "OV::Spec", ""},
    {"DesignStep", "OV::DesignStep", ""},
    {"Simulate", "OV::Simulate", "DesignStep"},
    {"OptimizeTopology", "OV::OptimizeTopology", "DesignStep"},
    {"LoadCase", "OV::LoadCase", ""},
    {"LoadCaseThermal", "OV::LoadCaseThermal", "LoadCase"},
    {"Assembly", "OV::Assembly", ""},
    {"Body", "OV::Body", ""},
    {"Part", "OV::Part", "Body"},
    {"PartDesignStep", "OV::PartDesignStep", ""},
    {"PartOptimizeTopology", "OV::PartOptimizeTopology", "PartDesignStep"},
    {"Material", "OV::Material", ""},
    {"Isotropic", "OV::Isotropic", "Material"},
    {"Anisotropic", "OV::Anisotropic", "Material"},
    {"Orthotropic", "OV::Orthotropic", "Material"},
    {"SimulatorBodyResults", "OV::SimulatorBodyResults", ""},
    {"SimulationResult", "OV::SimulationResult", ""},
    {"ResultStructuralElastic", "OV::ResultStructuralElastic", "SimulationResult"},
    {"ResultStructuralModal", "OV::ResultStructuralModal", "SimulationResult"},
    {"ResultThermal", "OV::ResultThermal", "SimulationResult"},
    {"DisplacementState", "OV::DisplacementState", ""},
    {"TemperatureState", "OV::TemperatureState", ""},
    {"ModeShape", "OV::ModeShape", ""},
    {"ModeShape_v3", "OV::ModeShape_v3", "ModeShape"},
    {"ModeShape_v3_1", "OV::ModeShape_v3_1", "ModeShape"},
    {"ObjectiveThermal", "OV::ObjectiveThermal", ""},
    {"TotalThermalEnergy", "OV::TotalThermalEnergy", "ObjectiveThermal"},
    {"HeatFlux", "OV::HeatFlux", ""},
}};

}  // namespace

const char* parameterTypeText(ParameterType t) noexcept {
  return isValidParameterType(t) ? kTypeTexts[static_cast<std::uint32_t>(t)] : nullptr;
}

// The exact text is compared, case included, and its position becomes the kind: "OR" is found at
// position 11. Unknown text gives nullopt.
std::optional<ParameterType> parameterTypeFromText(std::string_view text) noexcept {
  for (std::uint32_t i = 0; i < kParameterTypeCount; ++i) {
    if (text == kTypeTexts[i]) return static_cast<ParameterType>(i);
  }
  return std::nullopt;
}

const BuiltinType& builtinType(TypeIndex index) noexcept { return kBuiltinTypes[index]; }

}  // namespace OV
