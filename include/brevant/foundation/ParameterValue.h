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
/// Every `create` taking a value raises `std::invalid_argument` when it is null.
class BREVANT_API ParameterValue : public virtual StudyParameter {
 public:
  static constexpr const char* JSON_TYPE = "ParameterValue";

  ParameterValue(const ParameterValue&) = default;
  ParameterValue& operator=(const ParameterValue&) = default;

  /// The shared value; copies of the parameter value share it too.
  virtual std::shared_ptr<Value> getValue() const = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  void toJSON(json& target) const override;

  /// Reads "value" through the class registry; another class gives an empty pointer.
  static void fromJSON(const json& document, std::shared_ptr<Value>& value);

  /// Reads a "ParameterValue" document; raises the JSON library's errors.
  static std::shared_ptr<ParameterValue> create(const json& document);
  /// Exactly the given name, type, units, path and value.
  static std::shared_ptr<ParameterValue> create(std::string name, OV::ParameterType type,
                                                std::string units,
                                                const std::vector<ValueLoc>& path,
                                                std::shared_ptr<Value> value);
  /// As above with empty units.
  static std::shared_ptr<ParameterValue> create(std::string name, OV::ParameterType type,
                                                const std::vector<ValueLoc>& path,
                                                std::shared_ptr<Value> value);
  /// The type is the value's.
  static std::shared_ptr<ParameterValue> create(std::string name, std::string units,
                                                const std::vector<ValueLoc>& path,
                                                std::shared_ptr<Value> value);
  /// The type is the value's; empty units.
  static std::shared_ptr<ParameterValue> create(std::string name, const std::vector<ValueLoc>& path,
                                                std::shared_ptr<Value> value);
  /// The type is the value's; empty units.
  static std::shared_ptr<ParameterValue> create(std::string name,
                                                std::initializer_list<ValueLoc> path,
                                                std::shared_ptr<Value> value);
  /// \name Derived from a solver object
  /// Path and type as for `StudyParameter`; no units. A single parameter name
  /// without an index means index 0.
  ///@{
  static std::shared_ptr<ParameterValue> create(std::string name, OV::OrvaneObject object,
                                                const std::vector<ValueLoc>& path,
                                                std::shared_ptr<Value> value);
  static std::shared_ptr<ParameterValue> create(std::string name, OV::OrvaneObject object,
                                                std::initializer_list<ValueLoc> path,
                                                std::shared_ptr<Value> value);
  static std::shared_ptr<ParameterValue> create(std::string name, OV::OrvaneObject object,
                                                const ValueLoc& step, std::shared_ptr<Value> value);
  static std::shared_ptr<ParameterValue> create(std::string name, OV::OrvaneObject object,
                                                std::string parameterName,
                                                std::shared_ptr<Value> value);
  static std::shared_ptr<ParameterValue> create(std::string name, OV::OrvaneObject object,
                                                std::string parameterName, unsigned long long index,
                                                std::shared_ptr<Value> value);
  ///@}
  /// The parameter's name, type and path (not its units) with `value`; a null
  /// parameter raises `std::invalid_argument`.
  static std::shared_ptr<ParameterValue> create(std::shared_ptr<StudyParameter> parameter,
                                                std::shared_ptr<Value> value);

 protected:
  ParameterValue() = default;
  ~ParameterValue() override = default;
};

/// The JSON library's hook for `get<std::shared_ptr<ParameterValue>>()` and
/// whole arrays: the document read through the class registry replaces the
/// target; another class gives an empty pointer. A failing read raises
/// `Exception` 13 and leaves the target as it was.
BREVANT_API void from_json(const json& source, std::shared_ptr<ParameterValue>& target);

}  // namespace Brevant
