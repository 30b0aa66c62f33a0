#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/ParameterValue.h>
#include <brevant/variations/VariationSelection.h>

namespace Brevant {

class VariationOption;
class VariationOptionList;

/// One option chosen in an option list, with the option's parameter values
/// and the selections made in its dependent variations. Its GUID is the
/// list's GUID, a colon, the list's name, a colon and the option key (the
/// option's id, or its name when the id is empty).
class BREVANT_API VariationOptionSelection : public virtual VariationSelection {
 public:
  static constexpr const char* JSON_TYPE = "VariationOptionSelection";

  VariationOptionSelection(const VariationOptionSelection&) = default;
  VariationOptionSelection& operator=(const VariationOptionSelection&) = default;

  /// A copy of the chosen option's parameter values; the values are shared.
  virtual std::vector<std::shared_ptr<ParameterValue>> getParameterValues() const = 0;
  /// A copy of the selections made below the option; the selections are shared.
  virtual std::vector<std::shared_ptr<VariationSelection>> getDependentSelections() const = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  /// Raises `std::logic_error` for a selection among its own dependent
  /// selections and `std::length_error` for a tree nesting more than 252
  /// option selections (no study case's document could hold it); `target`
  /// is then unchanged.
  void toJSON(json& target) const override;

  /// Exactly the given GUID and name; empty values and selections are dropped.
  static std::shared_ptr<VariationOptionSelection> create(
      std::string guid, std::string name,
      const std::vector<std::shared_ptr<ParameterValue>>& parameterValues,
      const std::vector<std::shared_ptr<VariationSelection>>& dependentSelections);
  /// The composed GUID, the option's name, the option's parameter values and
  /// then the dependent selections (empty pointers dropped). Raises
  /// `std::invalid_argument` for an empty list or option.
  static std::shared_ptr<VariationOptionSelection> create(
      std::shared_ptr<VariationOptionList> list, std::shared_ptr<VariationOption> option,
      const std::vector<std::shared_ptr<VariationSelection>>& dependentSelections);
  /// As above.
  static std::shared_ptr<VariationOptionSelection> create(
      std::shared_ptr<VariationOptionList> list, std::shared_ptr<VariationOption> option,
      std::initializer_list<std::shared_ptr<VariationSelection>> dependentSelections);
  /// As above, without dependent selections.
  static std::shared_ptr<VariationOptionSelection> create(std::shared_ptr<VariationOptionList> list,
                                                          std::shared_ptr<VariationOption> option);
  /// Reads a "VariationOptionSelection" document; raises the JSON library's errors.
  static std::shared_ptr<VariationOptionSelection> create(const json& document);

  /// Reads the required arrays "parameterValues" and "dependentSelections",
  /// appending to the two vectors; elements of another class give empty pointers.
  static void fromJSON(const json& document,
                       std::vector<std::shared_ptr<ParameterValue>>& parameterValues,
                       std::vector<std::shared_ptr<VariationSelection>>& dependentSelections);

 protected:
  VariationOptionSelection() = default;
  ~VariationOptionSelection() override = default;
};

}  // namespace Brevant
