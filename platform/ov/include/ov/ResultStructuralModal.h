#pragma once

#include <cstdint>

#include "ov/Array.h"
#include "ov/ModeShape.h"
#include "ov/SimulationResult.h"

namespace OV {

/// A modal result: mode shapes owned under "modeResults", in mode order.
class ResultStructuralModal : public TypedObject<TypeId::ResultStructuralModal, SimulationResult> {
 public:
  static constexpr const char* kModeResultsParam = "modeResults";

  using TypedObject::TypedObject;

  Array<ModeShape> modeResults() const;
  /// Mode shape i; null when there is none.
  ModeShape getModeResultsItem(std::uint64_t i) const;
};

}  // namespace OV
