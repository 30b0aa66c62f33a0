#pragma once

#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/GenericEntity.h>
#include <brevant/foundation/ParameterValue.h>

namespace Brevant {

/// The result values of one solver result object, or (named
/// "CombinedLoadCase") the extremes of those values over one design part.
class BREVANT_API LoadCaseResult : public virtual GenericEntity {
 public:
  static constexpr const char* JSON_TYPE = "LoadCaseResult";

  LoadCaseResult(const LoadCaseResult&) = default;
  LoadCaseResult& operator=(const LoadCaseResult&) = default;

  using JsonSerializable::fromJSON;

  virtual std::string getName() const = 0;
  virtual int getIndex() const = 0;
  /// The list as held, empty entries included.
  virtual std::vector<std::shared_ptr<ParameterValue>> getParameterValues() const = 0;
  /// Appends the value; an empty pointer is ignored.
  virtual void addParameterValue(std::shared_ptr<ParameterValue> value) = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  /// "name", "index", "parameterValues" (empty entries are left out: they
  /// hold nothing to write) and "genericFields" by its rule.
  void toJSON(json& target) const override;

  /// Keeps the list as given, empty pointers included.
  static std::shared_ptr<LoadCaseResult> create(
      std::string name, int index, std::vector<std::shared_ptr<ParameterValue>> values);
  /// Reads a "LoadCaseResult" document; raises the JSON library's errors. An
  /// element of another class becomes an empty entry in its place.
  static std::shared_ptr<LoadCaseResult> create(const json& document);
  /// Reads the required "name", "index" (out_of_range beyond 32 bits) and
  /// "parameterValues".
  static void fromJSON(const json& document, std::string& name, int& index,
                       std::vector<std::shared_ptr<ParameterValue>>& values);

 protected:
  LoadCaseResult() = default;
  ~LoadCaseResult() override = default;
};

}  // namespace Brevant
