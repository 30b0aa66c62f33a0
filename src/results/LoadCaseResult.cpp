#include <brevant/results/impl/LoadCaseResult.h>

#include "foundation/CheckedNumbers.h"
#include "foundation/ClassRegistry.h"
#include "foundation/DocumentWriter.h"
#include "foundation/EntityJson.h"
#include "foundation/JsonReading.h"

namespace Brevant {

void LoadCaseResult::toJSON(json& target) const {
  const Impl::DocumentWriter writer;
  json document = createJSON();
  GenericEntity::addToJSON(document);
  document["name"] = getName();
  document["index"] = static_cast<std::int64_t>(getIndex());
  Impl::writeEntityArray(document["parameterValues"], getParameterValues());
  writer.handOver(document, target);
}

void LoadCaseResult::fromJSON(const json& document, std::string& name, int& index,
                              std::vector<std::shared_ptr<ParameterValue>>& values) {
  name = document.at("name").get<std::string>();
  // A plain get<int>() would cast without a range check and turn 4294967297 into 1.
  index = Impl::checkedNumber<int>(document.at("index"), "int");
  values = Impl::fromJSONArray<ParameterValue>(document.at("parameterValues"));
}

std::shared_ptr<LoadCaseResult> LoadCaseResult::create(
    std::string name, int index, std::vector<std::shared_ptr<ParameterValue>> values) {
  return std::make_shared<Impl::LoadCaseResult>(std::move(name), index, std::move(values));
}

std::shared_ptr<LoadCaseResult> LoadCaseResult::create(const json& document) {
  const Impl::DocumentReader reader(document);
  std::map<std::string, json> fields;
  GenericEntity::fromJSON(document, fields);
  std::string name;
  int index = 0;
  std::vector<std::shared_ptr<ParameterValue>> values;
  fromJSON(document, name, index, values);
  auto created = create(std::move(name), index, std::move(values));
  Impl::forEachAddGenericField(*created, fields);
  return created;
}

namespace Impl {

LoadCaseResult::LoadCaseResult(std::string resultName, int resultIndex,
                               std::vector<std::shared_ptr<Brevant::ParameterValue>> values)
    : name(std::move(resultName)), index(resultIndex), parameterValues(std::move(values)) {}

LoadCaseResult& LoadCaseResult::operator=(LoadCaseResult&& other) noexcept {
  if (this != &other) {
    Impl::GenericEntity::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    name = std::move(other.name);
    index = other.index;
    parameterValues = std::move(other.parameterValues);
    // Makes the source certainly empty, which moving the vector by assignment does not promise.
    other.parameterValues.clear();
  }
  return *this;
}

void LoadCaseResult::addParameterValue(std::shared_ptr<Brevant::ParameterValue> value) {
  // Null values are ignored here, whereas the constructor takes its list as given.
  if (value) parameterValues.push_back(std::move(value));
}

}  // namespace Impl
}  // namespace Brevant
