#pragma once

#include <cstdint>
#include <string>

namespace OV {

using TypeIndex = std::uint32_t;

/// One row of a root's type table. Kind tests follow `base` upwards.
struct TypeRow {
  std::string name;       ///< type name of objects, e.g. "LoadCaseThermal"
  TypeIndex index = 0;    ///< position in the table
  std::string className;  ///< wrapper class name, e.g. "OV::LoadCaseThermal"
  std::string base;       ///< name of the base type, empty at the top
};

/// Indices of the built-in rows; every root starts with these, in this order.
namespace TypeId {
inline constexpr TypeIndex Spec = 0;
inline constexpr TypeIndex DesignStep = 1;
inline constexpr TypeIndex Simulate = 2;
inline constexpr TypeIndex OptimizeTopology = 3;
inline constexpr TypeIndex LoadCase = 4;
inline constexpr TypeIndex LoadCaseThermal = 5;
inline constexpr TypeIndex Assembly = 6;
inline constexpr TypeIndex Body = 7;
inline constexpr TypeIndex Part = 8;
inline constexpr TypeIndex PartDesignStep = 9;
inline constexpr TypeIndex PartOptimizeTopology = 10;
inline constexpr TypeIndex Material = 11;
inline constexpr TypeIndex Isotropic = 12;
inline constexpr TypeIndex Anisotropic = 13;
inline constexpr TypeIndex Orthotropic = 14;
inline constexpr TypeIndex SimulatorBodyResults = 15;
inline constexpr TypeIndex SimulationResult = 16;
inline constexpr TypeIndex ResultStructuralElastic = 17;
inline constexpr TypeIndex ResultStructuralModal = 18;
inline constexpr TypeIndex ResultThermal = 19;
inline constexpr TypeIndex DisplacementState = 20;
inline constexpr TypeIndex TemperatureState = 21;
inline constexpr TypeIndex ModeShape = 22;
inline constexpr TypeIndex ModeShape_v3 = 23;
inline constexpr TypeIndex ModeShape_v3_1 = 24;
inline constexpr TypeIndex ObjectiveThermal = 25;
inline constexpr TypeIndex TotalThermalEnergy = 26;
inline constexpr TypeIndex HeatFlux = 27;
inline constexpr TypeIndex BuiltinCount = 28;
}  // namespace TypeId

/// Built-in row as compile-time texts (safe to use from static getters).
struct BuiltinType {
  const char* name;
  const char* className;
  const char* base;  ///< "" at the top
};

/// Row `index` of the built-in table; `index` must be below TypeId::BuiltinCount.
const BuiltinType& builtinType(TypeIndex index) noexcept;

}  // namespace OV
