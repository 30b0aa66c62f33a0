/*
 * Converts a machine description to JSON and back. Unlike the generic fields, the named keys are
 * required: reading goes through them in order, the first missing one throws, and members read
 * before it keep their new values.
 */
#include <brevant/studies/MachineInfo.h>

#include "foundation/RecordJson.h"

namespace Brevant {

void to_json(json& j, const MachineInfo& info) {
  json target = Impl::recordJSON(info);
  target["osInfo"] = info.osInfo;
  target["osKernelVersion"] = info.osKernelVersion;
  target["cpuInfo"] = info.cpuInfo;
  target["machineRamGb"] = info.machineRamGb;
  target["maxCpuCores"] = info.maxCpuCores;
  target["maxCpuThreads"] = info.maxCpuThreads;
  target["gpuInfo"] = info.gpuInfo;
  target["gpuCudaVersion"] = info.gpuCudaVersion;
  target["gpuRamGb"] = info.gpuRamGb;
  // Moved in last, so an exception while building leaves `j` unchanged.
  j = std::move(target);
}

void from_json(const json& j, MachineInfo& info) {
  using Impl::readRequired;
  Impl::readRecordFields(j, info);
  // The member's type picks the overload, one for text and one for 32-bit numbers.
  readRequired(j, "osInfo", info.osInfo);
  readRequired(j, "osKernelVersion", info.osKernelVersion);
  readRequired(j, "cpuInfo", info.cpuInfo);
  readRequired(j, "machineRamGb", info.machineRamGb);
  readRequired(j, "maxCpuCores", info.maxCpuCores);
  readRequired(j, "maxCpuThreads", info.maxCpuThreads);
  readRequired(j, "gpuInfo", info.gpuInfo);
  readRequired(j, "gpuCudaVersion", info.gpuCudaVersion);
  readRequired(j, "gpuRamGb", info.gpuRamGb);
}

}  // namespace Brevant
