#pragma once

#include <cstdint>
#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/GenericEntityStruct.h>
#include <brevant/foundation/Json.h>

namespace Brevant {

/// The client machine that runs a local study. A plain record: no class field
/// in its JSON, which always holds "genericFields".
struct BREVANT_API MachineInfo : GenericEntityStruct {
  std::string osInfo;
  std::string osKernelVersion;
  std::string cpuInfo;
  std::int32_t machineRamGb = 0;
  std::int32_t maxCpuCores = 0;
  std::int32_t maxCpuThreads = 0;
  std::string gpuInfo;
  std::string gpuCudaVersion;
  std::int32_t gpuRamGb = 0;
};

BREVANT_API void to_json(json& j, const MachineInfo& info);
/// Every key but the optional "genericFields" is required; the first missing
/// key or wrong type raises the JSON library's error, and members read before
/// it keep their new values. A number outside 32 bits raises out_of_range.
BREVANT_API void from_json(const json& j, MachineInfo& info);

}  // namespace Brevant
