#pragma once

// Shared helpers of the result tests: solved specifications are compared as
// one line of text per load-case result.

#include <memory>
#include <string>
#include <vector>

#include <brevant/foundation/ParameterValue.h>
#include <brevant/foundation/Value.h>
#include <brevant/results/LoadCaseResult.h>

namespace Brevant::Testing {

/// "name:P/V(units)=number": parameter type, the value's type, units, the value's JSON.
inline std::string describe(const ParameterValue& value) {
  const auto& number = value.getValue();
  std::string text = value.getName() + ":" + OV::parameterTypeText(value.getType()) + "/";
  text += number ? OV::parameterTypeText(number->getType()) : "-";
  text += "(" + value.getUnits() + ")=";
  text += number ? number->getJSON().dump() : "none";
  return text;
}

/// "name@index" followed by each value, separated by blanks.
inline std::string describe(const LoadCaseResult& result) {
  std::string text = result.getName() + "@" + std::to_string(result.getIndex());
  for (const auto& value : result.getParameterValues()) {
    text += " ";
    text += value ? describe(*value) : "<empty>";
  }
  return text;
}

inline std::vector<std::string> describe(
    const std::vector<std::shared_ptr<LoadCaseResult>>& results) {
  std::vector<std::string> lines;
  for (const auto& result : results) lines.push_back(result ? describe(*result) : "<empty>");
  return lines;
}

}  // namespace Brevant::Testing
