#pragma once

#include <cstdint>

namespace OV {

/// How the solver treats a body. Only flexible bodies are designed and
/// carry results; other codes are kept as they are.
enum class SimulateAsType : std::int32_t {
  Ignored = 0,
  Rigid = 1,
  Flexible = 2,
};

}  // namespace OV
