#pragma once

#include <string>
#include <vector>

#include <hxl/hxlLog.h>

namespace Brevant::Testing {

/// Captures the toolkit's log entries for the lifetime of the object.
class LogCapture {
 public:
  LogCapture() { hxlLogManager::GetInstance().StartCapture(); }
  ~LogCapture() { hxlLogManager::GetInstance().StopCapture(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> entries() { return hxlLogManager::GetInstance().TakeCaptured(); }
};

/// Switches a log area's levels off for the lifetime of the object.
class LogLevelOff {
 public:
  explicit LogLevelOff(void* area = nullptr) : area_(area) {
    hxlLogManager::GetInstance().SetMaxLevel(area_, -1);
  }
  ~LogLevelOff() { hxlLogManager::GetInstance().SetMaxLevel(area_, 3); }
  LogLevelOff(const LogLevelOff&) = delete;
  LogLevelOff& operator=(const LogLevelOff&) = delete;

 private:
  void* area_;
};

}  // namespace Brevant::Testing
