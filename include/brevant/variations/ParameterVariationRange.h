#pragma once

#include <memory>
#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/Value.h>
#include <brevant/variations/ParameterVariation.h>

namespace Brevant {

/// Varies a parameter over a numeric range given by min, max and step.
/// Nothing is checked: bounds may be empty, reversed or non-numeric. Cases
/// step it by repeated addition in double precision while below max (max is
/// never taken); every stepped value is a new value of type "D".
class BREVANT_API ParameterVariationRange : public virtual ParameterVariation {
 public:
  static constexpr const char* JSON_TYPE = "ParameterVariationRange";

  ParameterVariationRange(const ParameterVariationRange&) = default;
  ParameterVariationRange& operator=(const ParameterVariationRange&) = default;

  /// Assigns the three bounds, empty pointers included.
  virtual void getRange(std::shared_ptr<Value>& min, std::shared_ptr<Value>& max,
                        std::shared_ptr<Value>& step) const = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  void toJSON(json& target) const override;

  /// Exactly the given GUID (no new one is made), name, parameter and bounds.
  static std::shared_ptr<ParameterVariationRange> create(std::string guid, std::string name,
                                                         std::shared_ptr<StudyParameter> parameter,
                                                         std::shared_ptr<Value> min,
                                                         std::shared_ptr<Value> max,
                                                         std::shared_ptr<Value> step);
  /// The name is the parameter's at the time of the call (empty without a parameter).
  static std::shared_ptr<ParameterVariationRange> create(std::string guid,
                                                         std::shared_ptr<StudyParameter> parameter,
                                                         std::shared_ptr<Value> min,
                                                         std::shared_ptr<Value> max,
                                                         std::shared_ptr<Value> step);
  /// Reads a "ParameterVariationRange" document; raises the JSON library's errors.
  static std::shared_ptr<ParameterVariationRange> create(const json& document);

  /// Reads the required "min", "max" and "step"; another class, or null,
  /// gives an empty pointer.
  static void fromJSON(const json& document, std::shared_ptr<Value>& min,
                       std::shared_ptr<Value>& max, std::shared_ptr<Value>& step);

 protected:
  ParameterVariationRange() = default;
  ~ParameterVariationRange() override = default;
};

}  // namespace Brevant
