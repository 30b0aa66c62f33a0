#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/Value.h>
#include <brevant/variations/ParameterVariation.h>

namespace Brevant {

/// Varies a parameter over an ordered list of values.
class BREVANT_API ParameterVariationList : public virtual ParameterVariation {
 public:
  static constexpr const char* JSON_TYPE = "ParameterVariationList";

  ParameterVariationList(const ParameterVariationList&) = default;
  ParameterVariationList& operator=(const ParameterVariationList&) = default;

  /// A copy of the value list; the values themselves are shared.
  virtual std::vector<std::shared_ptr<Value>> getValues() const = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  void toJSON(json& target) const override;

  /// Exactly the given GUID (no new one is made) and name; empty values are skipped.
  static std::shared_ptr<ParameterVariationList> create(
      std::string guid, std::string name, std::shared_ptr<StudyParameter> parameter,
      const std::vector<std::shared_ptr<Value>>& values);
  /// As above.
  static std::shared_ptr<ParameterVariationList> create(
      std::string guid, std::string name, std::shared_ptr<StudyParameter> parameter,
      std::initializer_list<std::shared_ptr<Value>> values);
  /// The name is the parameter's at the time of the call (empty without a parameter).
  static std::shared_ptr<ParameterVariationList> create(
      std::string guid, std::shared_ptr<StudyParameter> parameter,
      const std::vector<std::shared_ptr<Value>>& values);
  /// As above.
  static std::shared_ptr<ParameterVariationList> create(
      std::string guid, std::shared_ptr<StudyParameter> parameter,
      std::initializer_list<std::shared_ptr<Value>> values);
  /// Reads a "ParameterVariationList" document; raises the JSON library's errors.
  static std::shared_ptr<ParameterVariationList> create(const json& document);

  /// Reads the required array "values", appending to `values`; elements of
  /// another class give empty pointers.
  static void fromJSON(const json& document, std::vector<std::shared_ptr<Value>>& values);

 protected:
  ParameterVariationList() = default;
  ~ParameterVariationList() override = default;
};

}  // namespace Brevant
