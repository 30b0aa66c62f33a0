#pragma once

#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/variations/VariationOptionSelection.h>
#include <brevant/variations/impl/VariationSelection.h>

namespace Brevant::Impl {

/// Holds the chosen option's parameter values and the dependent selections.
class BREVANT_API VariationOptionSelection : public virtual Impl::VariationSelection,
                                             public virtual Brevant::VariationOptionSelection {
 public:
  /// An empty name, a new GUID and empty lists.
  VariationOptionSelection() = default;
  /// Exactly the given GUID, an empty one included, and name; empty lists.
  VariationOptionSelection(std::string guid, std::string name);
  VariationOptionSelection(const VariationOptionSelection&) = default;
  VariationOptionSelection(VariationOptionSelection&&) noexcept = default;
  VariationOptionSelection& operator=(const VariationOptionSelection&) = default;
  VariationOptionSelection& operator=(VariationOptionSelection&& other) noexcept;
  ~VariationOptionSelection() override;

  std::vector<std::shared_ptr<Brevant::ParameterValue>> getParameterValues() const override {
    return parameterValues;
  }
  std::vector<std::shared_ptr<Brevant::VariationSelection>> getDependentSelections()
      const override {
    return dependentSelections;
  }
  /// Appends a non-empty value; an empty pointer is ignored.
  void addParameterValue(std::shared_ptr<Brevant::ParameterValue> parameterValue);
  /// Appends a non-empty selection; an empty pointer is ignored.
  void addDependentSelection(std::shared_ptr<Brevant::VariationSelection> selection);

 protected:
  std::vector<std::shared_ptr<Brevant::ParameterValue>> parameterValues;
  std::vector<std::shared_ptr<Brevant::VariationSelection>> dependentSelections;
};

}  // namespace Brevant::Impl
