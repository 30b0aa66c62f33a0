#include <brevant/results/OVTaskRunInfo.h>

#include "studies/RecordJson.h"

namespace Brevant {

namespace {

void readRequiredFlag(const json& document, const char* key, bool& flag) {
  flag = document.at(key).get<bool>();
}

// The library's conversion to double also takes a boolean; a duration must be a number.
void readRequiredNumber(const json& document, const char* key, double& number) {
  const json& value = document.at(key);
  if (!value.is_number()) {
    throw json::type_error::create(
        302, std::string("type must be number, but is ") + value.type_name(), &value);
  }
  number = value.get<double>();
}

}  // namespace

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
  Impl::readRecordFields(j, info);
  readRequiredFlag(j, "gpuUsed", info.gpuUsed);
  readRequiredFlag(j, "success", info.success);
  readRequired(j, "threadsUsed", info.threadsUsed);
  readRequired(j, "actualIterations", info.actualIterations);
  readRequiredNumber(j, "duration", info.duration);
  readRequired(j, "message", info.message);
}

}  // namespace Brevant
