/*
 * Converts the run information of a task to and from JSON, with the common record fields handled
 * first in both directions.
 */
#include <brevant/results/OVTaskRunInfo.h>

#include "foundation/RecordJson.h"

namespace Brevant {

void to_json(json& j, const OVTaskRunInfo& info) {
  json target = Impl::recordJSON(info);
  target["gpuUsed"] = info.gpuUsed;
  target["success"] = info.success;
  target["threadsUsed"] = info.threadsUsed;
  target["actualIterations"] = info.actualIterations;
  target["duration"] = info.duration;
  target["message"] = info.message;
  j = std::move(target);
}

void from_json(const json& j, OVTaskRunInfo& info) {
  using Impl::readRequired;
  // The fields are filled directly in `info`, so if a later read throws, the earlier ones already
  // hold their new values.
  Impl::readRecordFields(j, info);
  readRequired(j, "gpuUsed", info.gpuUsed);
  readRequired(j, "success", info.success);
  readRequired(j, "threadsUsed", info.threadsUsed);
  readRequired(j, "actualIterations", info.actualIterations);
  readRequired(j, "duration", info.duration);
  readRequired(j, "message", info.message);
}

}  // namespace Brevant
