#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/impl/GenericVisibleIdentified.h>
#include <brevant/variations/VariationOption.h>

namespace Brevant::Impl {

/// Holds the parameter values and the dependent variations of an option.
class BREVANT_API VariationOption : public virtual Impl::GenericVisibleIdentified,
                                    public virtual Brevant::VariationOption {
 public:
  /// Empty id, name and display texts; no values, no dependent variations.
  VariationOption() = default;
  VariationOption(std::string id, std::string name, std::string nameI18NToken,
                  std::string iconResource);
  VariationOption(const VariationOption&) = default;
  VariationOption(VariationOption&&) noexcept = default;
  VariationOption& operator=(const VariationOption&) = default;
  VariationOption& operator=(VariationOption&& other) noexcept;
  ~VariationOption() override;

  std::vector<std::shared_ptr<Brevant::ParameterValue>> getParameterValues() const override {
    return parameterValues;
  }
  void addParameterValue(std::shared_ptr<Brevant::ParameterValue> parameterValue) override;
  bool removeParameterValue(
      std::function<bool(const std::shared_ptr<Brevant::ParameterValue>&)> match) override;
  std::vector<std::shared_ptr<Brevant::StudyVariation>> getDependentVariations() const override {
    return dependentVariations;
  }
  void addDependentVariation(std::shared_ptr<Brevant::StudyVariation> variation) override;
  std::shared_ptr<Brevant::StudyVariation> removeDependentVariation(
      std::shared_ptr<Brevant::StudyVariation> variation) override;
  // The replacer gets a const reference and cannot reseat the stored pointer, so it returns the
  // substitute instead.
  bool replaceDependentVariation(std::shared_ptr<Brevant::StudyVariation> variation,
                                 std::function<std::shared_ptr<Brevant::StudyVariation>(
                                     const std::shared_ptr<Brevant::StudyVariation>&)>
                                     replacer) override;

 protected:
  std::vector<std::shared_ptr<Brevant::ParameterValue>> parameterValues;
  // These pointers own: an option list placed below one of its own options keeps itself alive and
  // makes the tree walks raise `std::logic_error`.
  std::vector<std::shared_ptr<Brevant::StudyVariation>> dependentVariations;
};

}  // namespace Brevant::Impl
