#pragma once

// The named values each solver result object yields, and how they fold into
// a design part's extremes.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <brevant/foundation/ParameterValue.h>
#include <ov/DesignStep.h>
#include <ov/DisplacementState.h>
#include <ov/Material.h>
#include <ov/Part.h>
#include <ov/ResultStructuralModal.h>
#include <ov/ResultThermal.h>

namespace Brevant::Impl {

using ResultValues = std::vector<std::shared_ptr<Brevant::ParameterValue>>;

/// The extreme value of each name met in one design part's results, the
/// names kept in the order they were first met so that the combined entry
/// comes out the same on every run.
class CombinedValues {
 public:
  /// The stored value of `name`, or null.
  const std::shared_ptr<Brevant::ParameterValue>* find(const std::string& name) const;
  /// Stores `value` under its name, in the place of an earlier one.
  void store(const std::shared_ptr<Brevant::ParameterValue>& value);
  const ResultValues& values() const noexcept { return values_; }

 private:
  ResultValues values_;
  std::unordered_map<std::string, std::size_t> positions_;
};

/// Keeps `value` when the map has none of its name, or when it is strictly
/// beyond the stored one in the wanted direction; compared as int, double or
/// float by the value's parameter type (other types never enter the map).
void combineResultParameterValue(CombinedValues& combined,
                                 const std::shared_ptr<Brevant::ParameterValue>& value,
                                 bool wantMaximum);

/// The part's first material as an `OV::Material`; `std::bad_cast` when it is none.
OV::Material toSolverMaterial(const OV::OrvaneObject& object);

void collectStructuralResultValues(const OV::Part& part, const OV::DisplacementState& state,
                                   CombinedValues& combined, ResultValues& values);
/// Raises the default `Exception` for a mode shape of neither version, after
/// the values of the earlier modes were added.
void collectModalFrequencies(const OV::ResultStructuralModal& modal, CombinedValues& combined,
                             ResultValues& values);
void collectThermalResultValues(const OV::Part& part, const OV::DesignStep& step,
                                const OV::ResultThermal& thermal, CombinedValues& combined,
                                ResultValues& values);

}  // namespace Brevant::Impl
