#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/StudyParameter.h>
#include <brevant/foundation/Value.h>

namespace Brevant {

/// A study parameter together with a shared value: how options, selections,
/// cases and results carry settings and result values.
class BREVANT_API ParameterValue : public virtual StudyParameter {
 public:
  static constexpr const char* JSON_TYPE = "ParameterValue";

  ParameterValue(const ParameterValue&) = default;
  ParameterValue& operator=(const ParameterValue&) = default;

  virtual std::shared_ptr<Value> getValue() const = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  void toJSON(json& target) const override;

  /// Reads "value" through the class registry; another class gives an empty pointer.
  static void fromJSON(const json& document, std::shared_ptr<Value>& value);

  /// Reads a "ParameterValue" document; raises the JSON library's errors.
  static std::shared_ptr<ParameterValue> create(const json& document);
  static std::shared_ptr<ParameterValue> create(std::string name, OV::ParameterType type,
                                                std::string units,
                                                const std::vector<ValueLoc>& path,
                                                std::shared_ptr<Value> value);
  static std::shared_ptr<ParameterValue> create(std::string name, OV::ParameterType type,
                                                const std::vector<ValueLoc>& path,
                                                std::shared_ptr<Value> value);
  /// The type is the value's; `value` must not be null (`std::invalid_argument`).
  static std::shared_ptr<ParameterValue> create(std::string name, std::string units,
                                                const std::vector<ValueLoc>& path,
                                                std::shared_ptr<Value> value);
  static std::shared_ptr<ParameterValue> create(std::string name,
                                                const std::vector<ValueLoc>& path,
                                                std::shared_ptr<Value> value);
  static std::shared_ptr<ParameterValue> create(std::string name,
                                                std::initializer_list<ValueLoc> path,
                                                std::shared_ptr<Value> value);
  /// Path and type derived from a solver object as for `StudyParameter`; no units.
  static std::shared_ptr<ParameterValue> create(std::string name, OV::OrvaneObject object,
                                                const std::vector<ValueLoc>& path,
                                                std::shared_ptr<Value> value);
  static std::shared_ptr<ParameterValue> create(std::string name, OV::OrvaneObject object,
                                                std::initializer_list<ValueLoc> path,
                                                std::shared_ptr<Value> value);
  static std::shared_ptr<ParameterValue> create(std::string name, OV::OrvaneObject object,
                                                const ValueLoc& step,
                                                std::shared_ptr<Value> value);
  static std::shared_ptr<ParameterValue> create(std::string name, OV::OrvaneObject object,
                                                std::string parameterName,
                                                std::shared_ptr<Value> value);
  static std::shared_ptr<ParameterValue> create(std::string name, OV::OrvaneObject object,
                                                std::string parameterName,
                                                unsigned long long index,
                                                std::shared_ptr<Value> value);
  /// The parameter's name, type and path (not its units) with `value`.
  static std::shared_ptr<ParameterValue> create(std::shared_ptr<StudyParameter> parameter,
                                                std::shared_ptr<Value> value);

 protected:
  ParameterValue() = default;
  ~ParameterValue() override = default;
};

}  // namespace Brevant
