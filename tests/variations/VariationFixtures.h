#pragma once

// Small building blocks shared by the variation tests.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <brevant/foundation/JsonSerializable.h>
#include <brevant/foundation/ParameterValue.h>
#include <brevant/foundation/StudyParameter.h>
#include <brevant/foundation/Value.h>
#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/Streams.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionList.h>

#include "support/Written.h"

namespace Brevant::Testing {

/// Write, read through the registry, write again.
inline json rewritten(const JsonSerializable& entity) {
  return written(*JsonSerializable::fromJSON(written(entity)));
}

/// The text the stream writer gives for `list`.
template <class List>
std::string streamed(const List& list) {
  std::ostringstream out;
  Impl::serialize(out, list);
  return out.str();
}

/// The list the stream reader gives for `text`.
template <class List>
List readStream(const std::string& text) {
  List list;
  std::istringstream in(text);
  Impl::deserialize(in, list);
  return list;
}

inline std::shared_ptr<StudyParameter> thickness() {
  return StudyParameter::create("Thickness", OV::ParameterType::Double, "mm",
                                {ValueLoc("thickness", 0)});
}

inline std::shared_ptr<ParameterValue> parameterValue(const std::string& name, int value) {
  return ParameterValue::create(name, {ValueLoc(name, 1)}, Value::create(value));
}

/// "guid-<name>": the integers 1 to `count` of an integer parameter without a path.
inline std::shared_ptr<ParameterVariationList> numbers(const std::string& name, int count) {
  std::vector<std::shared_ptr<Value>> values;
  for (int i = 1; i <= count; ++i) values.push_back(Value::create(i));
  return ParameterVariationList::create(
      "guid-" + name, name, StudyParameter::create(name, OV::ParameterType::Int, "", {}), values);
}

/// An option named after its id, without values.
inline std::shared_ptr<VariationOption> option(
    const std::string& id, std::vector<std::shared_ptr<StudyVariation>> dependents = {}) {
  return VariationOption::create(id, id, std::vector<std::shared_ptr<ParameterValue>>{}, dependents,
                                 "", "");
}

/// "guid-<name>", without token or icon.
inline std::shared_ptr<VariationOptionList> options(
    const std::string& name, std::vector<std::shared_ptr<VariationOption>> items) {
  return VariationOptionList::create("guid-" + name, name, items, "", "");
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
