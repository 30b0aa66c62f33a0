#pragma once

// A small variation tree with nested option lists, and texts that show a
// tree's shape and an update's records, for the cloud-study and update tests.

#include <memory>
#include <string>
#include <vector>

#include <brevant/foundation/ParameterValue.h>
#include <brevant/foundation/StudyParameter.h>
#include <brevant/foundation/Value.h>
#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionDetails.h>
#include <brevant/variations/VariationOptionList.h>

namespace Brevant::Testing {

inline std::shared_ptr<ParameterVariationList> parameterList(const std::string& guid,
                                                             const std::string& name) {
  return ParameterVariationList::create(
      guid, name, StudyParameter::create(name, OV::ParameterType::Int, "", {ValueLoc(name)}),
      {Value::create(1), Value::create(2)});
}

inline std::shared_ptr<ParameterValue> optionValue(const std::string& name, int value) {
  return ParameterValue::create(name, {ValueLoc(name)}, Value::create(value));
}

/// Top level: p1 (P1), shape (L1), p4 (P4). Option a of shape holds p2a (P2)
/// and hole (L2), whose option y holds p3 (P3); option b holds p2b, which
/// has the GUID P2 as well. Names tell the objects apart.
struct SampleTree {
  std::shared_ptr<ParameterVariationList> p1 = parameterList("P1", "p1");
  std::shared_ptr<ParameterVariationList> p2a = parameterList("P2", "p2a");
  std::shared_ptr<ParameterVariationList> p2b = parameterList("P2", "p2b");
  std::shared_ptr<ParameterVariationList> p3 = parameterList("P3", "p3");
  std::shared_ptr<ParameterVariationList> p4 = parameterList("P4", "p4");
  std::shared_ptr<VariationOption> x = VariationOption::create("x", "X", "", "");
  std::shared_ptr<VariationOption> y =
      VariationOption::create("y", "Y", std::vector<std::shared_ptr<StudyVariation>>{p3}, "", "");
  std::shared_ptr<VariationOptionList> hole =
      VariationOptionList::create("L2", "hole", {x, y}, "", "");
  std::shared_ptr<VariationOption> a = VariationOption::create(
      "a", "A", std::vector<std::shared_ptr<StudyVariation>>{p2a, hole}, "", "");
  std::shared_ptr<VariationOption> b =
      VariationOption::create("b", "B", std::vector<std::shared_ptr<StudyVariation>>{p2b}, "", "");
  std::shared_ptr<VariationOptionList> shape =
      VariationOptionList::create("L1", "shape", {a, b}, "", "");

  std::vector<std::shared_ptr<StudyVariation>> top() const { return {p1, shape, p4}; }
};

std::string describeTree(const std::vector<std::shared_ptr<StudyVariation>>& variations);

/// "name" for a variation; "name[id{values}:(dependents) ...]" for an option
/// list, where values is the number of parameter values of the option.
inline std::string describeVariation(const std::shared_ptr<StudyVariation>& variation) {
  if (!variation) return "null";
  const auto list = std::dynamic_pointer_cast<VariationOptionList>(variation);
  if (!list) return variation->getName();
  std::string text = list->getName() + "[";
  for (const auto& option : list->getOptions()) {
    if (text.back() != '[') text += " ";
    text += option->getID() + "{" + std::to_string(option->getParameterValues().size()) + "}:(" +
            describeTree(option->getDependentVariations()) + ")";
  }
  return text + "]";
}

inline std::string describeTree(const std::vector<std::shared_ptr<StudyVariation>>& variations) {
  std::string text;
  for (const auto& variation : variations) {
    if (!text.empty()) text += " ";
    text += describeVariation(variation);
  }
  return text;
}

/// Each record as "guid|id|name|nodeType|parentNode".
inline std::vector<std::string> describeRecords(
    const std::vector<std::shared_ptr<VariationOptionDetails>>& records) {
  std::vector<std::string> texts;
  for (const auto& r : records) {
    texts.push_back(r->getGUID() + "|" + r->getId() + "|" + r->getName() + "|" + r->getNodeType() +
                    "|" + r->getParentNode());
  }
  return texts;
}

}  // namespace Brevant::Testing
