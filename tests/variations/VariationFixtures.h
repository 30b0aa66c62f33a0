#pragma once

// Small building blocks shared by the variation tests.

#include <memory>
#include <string>

#include <brevant/foundation/JsonSerializable.h>
#include <brevant/foundation/ParameterValue.h>
#include <brevant/foundation/StudyParameter.h>
#include <brevant/foundation/Value.h>

namespace Brevant::Testing {

inline json written(const JsonSerializable& entity) {
  json document;
  entity.toJSON(document);
  return document;
}

/// Write, read through the registry, write again.
inline json rewritten(const JsonSerializable& entity) {
  return written(*JsonSerializable::fromJSON(written(entity)));
}

inline std::shared_ptr<StudyParameter> thickness() {
  return StudyParameter::create("Thickness", OV::ParameterType::Double, "mm",
                                {ValueLoc("thickness", 0)});
}

inline std::shared_ptr<ParameterValue> parameterValue(const std::string& name, int value) {
  return ParameterValue::create(name, {ValueLoc(name, 1)}, Value::create(value));
}

/// The texts of the JSON library's exception, or of any other one.
template <class F>
std::string errorOf(F&& call) {
  try {
    call();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "no error";
}

}  // namespace Brevant::Testing
