#pragma once

#include <memory>
#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/ParameterValue.h>
#include <brevant/foundation/Value.h>
#include <brevant/variations/VariationSelection.h>

namespace Brevant {

class ParameterVariation;

/// One value chosen for a parameter variation.
class BREVANT_API ParameterValueSelection : public virtual VariationSelection {
 public:
  static constexpr const char* JSON_TYPE = "ParameterValueSelection";

  ParameterValueSelection(const ParameterValueSelection&) = default;
  ParameterValueSelection& operator=(const ParameterValueSelection&) = default;

  /// The chosen parameter and value; may be empty.
  virtual std::shared_ptr<ParameterValue> getParameterValue() const = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  /// An empty parameter value is written as null.
  void toJSON(json& target) const override;

  /// Exactly the given GUID, name and parameter value (an empty one included).
  static std::shared_ptr<ParameterValueSelection> create(
      std::string guid, std::string name, std::shared_ptr<ParameterValue> parameterValue);
  /// The variation's GUID and name, and a new parameter value of the
  /// variation's parameter sharing `value`. Raises `std::invalid_argument`
  /// for an empty variation, parameter or value.
  static std::shared_ptr<ParameterValueSelection> create(
      std::shared_ptr<ParameterVariation> variation, std::shared_ptr<Value> value);
  /// Reads a "ParameterValueSelection" document; raises the JSON library's errors.
  static std::shared_ptr<ParameterValueSelection> create(const json& document);

  /// Reads the required "parameterValue"; another class, or null, gives an empty pointer.
  static void fromJSON(const json& document, std::shared_ptr<ParameterValue>& parameterValue);

 protected:
  ParameterValueSelection() = default;
  ~ParameterValueSelection() override = default;
};

}  // namespace Brevant
