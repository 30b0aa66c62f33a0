#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/GenericVisibleIdentified.h>
#include <brevant/foundation/ParameterValue.h>
#include <brevant/variations/StudyVariation.h>

namespace Brevant {

/// One alternative of an option list, told apart by its id (it has no GUID):
/// the parameter values applied when it is chosen and the variations that
/// count only then.
class BREVANT_API VariationOption : public virtual GenericVisibleIdentified {
 public:
  static constexpr const char* JSON_TYPE = "VariationOption";

  VariationOption(const VariationOption&) = default;
  VariationOption& operator=(const VariationOption&) = default;

  /// A copy of the value list; the values themselves are shared.
  virtual std::vector<std::shared_ptr<ParameterValue>> getParameterValues() const = 0;
  /// Appends a non-empty value; an empty pointer is ignored.
  virtual void addParameterValue(std::shared_ptr<ParameterValue> parameterValue) = 0;
  /// Removes every value `match` accepts, searching again from the first value
  /// with a fresh copy of `match` after each removal. True when the list got
  /// shorter. An empty `match` raises `std::bad_function_call` unless the list is empty.
  virtual bool removeParameterValue(
      std::function<bool(const std::shared_ptr<ParameterValue>&)> match) = 0;
  /// A copy of the dependent variations; the variations themselves are shared.
  virtual std::vector<std::shared_ptr<StudyVariation>> getDependentVariations() const = 0;
  /// Appends a non-empty variation; an empty pointer is ignored.
  virtual void addDependentVariation(std::shared_ptr<StudyVariation> variation) = 0;
  /// Erases and returns the first dependent variation with the GUID of
  /// `variation`; an empty result when none matches or `variation` is empty.
  virtual std::shared_ptr<StudyVariation> removeDependentVariation(
      std::shared_ptr<StudyVariation> variation) = 0;
  /// Offers every dependent variation with the GUID of `variation` to
  /// `replacer`, whose non-empty result takes its place. True when anything
  /// was replaced; false, calling nothing, when either argument is empty.
  virtual bool replaceDependentVariation(
      std::shared_ptr<StudyVariation> variation,
      std::function<std::shared_ptr<StudyVariation>(const std::shared_ptr<StudyVariation>&)>
          replacer) = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  /// Raises `std::logic_error` when an option list below this option is
  /// reachable from its own options, `std::length_error` when the option
  /// lists below it nest deeper than 127; `target` is then unchanged.
  void toJSON(json& target) const override;

  /// \name Creation
  /// The values and dependent variations are added in order; empty pointers
  /// are skipped. The overloads without an id use the name as the id.
  ///@{
  static std::shared_ptr<VariationOption> create(std::string id, std::string name,
                                                 std::string nameI18NToken,
                                                 std::string iconResource);
  static std::shared_ptr<VariationOption> create(std::string name, std::string nameI18NToken,
                                                 std::string iconResource);
  static std::shared_ptr<VariationOption> create(
      std::string id, std::string name,
      const std::vector<std::shared_ptr<ParameterValue>>& parameterValues,
      std::string nameI18NToken, std::string iconResource);
  static std::shared_ptr<VariationOption> create(
      std::string id, std::string name,
      const std::vector<std::shared_ptr<ParameterValue>>& parameterValues,
      const std::vector<std::shared_ptr<StudyVariation>>& dependentVariations,
      std::string nameI18NToken, std::string iconResource);
  static std::shared_ptr<VariationOption> create(
      std::string id, std::string name,
      const std::vector<std::shared_ptr<StudyVariation>>& dependentVariations,
      std::string nameI18NToken, std::string iconResource);
  static std::shared_ptr<VariationOption> create(
      std::string id, std::string name,
      std::initializer_list<std::shared_ptr<StudyVariation>> dependentVariations,
      std::string nameI18NToken, std::string iconResource);
  static std::shared_ptr<VariationOption> create(
      std::string id, std::string name,
      std::initializer_list<std::shared_ptr<ParameterValue>> parameterValues,
      std::initializer_list<std::shared_ptr<StudyVariation>> dependentVariations,
      std::string nameI18NToken, std::string iconResource);
  static std::shared_ptr<VariationOption> create(
      std::string name, const std::vector<std::shared_ptr<ParameterValue>>& parameterValues,
      std::string nameI18NToken, std::string iconResource);
  static std::shared_ptr<VariationOption> create(
      std::string name, const std::vector<std::shared_ptr<ParameterValue>>& parameterValues,
      const std::vector<std::shared_ptr<StudyVariation>>& dependentVariations,
      std::string nameI18NToken, std::string iconResource);
  static std::shared_ptr<VariationOption> create(
      std::string name, const std::vector<std::shared_ptr<StudyVariation>>& dependentVariations,
      std::string nameI18NToken, std::string iconResource);
  static std::shared_ptr<VariationOption> create(
      std::string name, std::initializer_list<std::shared_ptr<ParameterValue>> parameterValues,
      std::initializer_list<std::shared_ptr<StudyVariation>> dependentVariations,
      std::string nameI18NToken, std::string iconResource);
  static std::shared_ptr<VariationOption> create(
      std::string name, std::initializer_list<std::shared_ptr<StudyVariation>> dependentVariations,
      std::string nameI18NToken, std::string iconResource);
  ///@}
  /// Reads a "VariationOption" document ("id" is required); raises the JSON
  /// library's errors.
  static std::shared_ptr<VariationOption> create(const json& document);

  /// Reads the required arrays "paramValues" and "variations", appending to
  /// the two vectors; elements of another class give empty pointers.
  static void fromJSON(const json& document,
                       std::vector<std::shared_ptr<ParameterValue>>& parameterValues,
                       std::vector<std::shared_ptr<StudyVariation>>& dependentVariations);

 protected:
  VariationOption() = default;
  ~VariationOption() override = default;
};

}  // namespace Brevant
