#pragma once

#include <cstdint>
#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/GenericEntityStruct.h>
#include <brevant/foundation/Json.h>

namespace Brevant {

/// One solver run as the host reports it. A plain record: no class field in
/// its JSON, which always holds "genericFields".
struct BREVANT_API OVTaskRunInfo : GenericEntityStruct {
  bool gpuUsed = false;
  bool success = false;
  std::int32_t threadsUsed = 0;
  std::string actualIterations;
  /// In the host's unit.
  double duration = 0.0;
  std::string message;
};

BREVANT_API void to_json(json& j, const OVTaskRunInfo& info);
/// "genericFields" is optional, every other key required: the flags must be
/// booleans, "duration" a number, the texts strings. The first failure raises
/// the JSON library's error and keeps what was read before it. A
/// "threadsUsed" outside 32 bits raises out_of_range.
BREVANT_API void from_json(const json& j, OVTaskRunInfo& info);

}  // namespace Brevant
