#pragma once

#include <memory>
#include <string>

#include <brevant/Export.h>
#include <brevant/variations/ParameterValueSelection.h>
#include <brevant/variations/impl/VariationSelection.h>

namespace Brevant::Impl {

/// Holds the chosen parameter value, unchecked.
class BREVANT_API ParameterValueSelection : public virtual Impl::VariationSelection,
                                            public virtual Brevant::ParameterValueSelection {
 public:
  /// An empty name, a new GUID and no parameter value.
  ParameterValueSelection() = default;
  /// Exactly the given GUID, an empty one included, and name.
  ParameterValueSelection(std::string guid, std::string name);
  ParameterValueSelection(std::string guid, std::string name,
                          std::shared_ptr<Brevant::ParameterValue> parameterValue);
  ParameterValueSelection(const ParameterValueSelection&) = default;
  ParameterValueSelection(ParameterValueSelection&&) noexcept = default;
  ParameterValueSelection& operator=(const ParameterValueSelection&) = default;
  ParameterValueSelection& operator=(ParameterValueSelection&& other) noexcept;
  ~ParameterValueSelection() override = default;

  std::shared_ptr<Brevant::ParameterValue> getParameterValue() const override {
    return parameterValue;
  }
  void setParameterValue(std::shared_ptr<Brevant::ParameterValue> shared) {
    parameterValue = std::move(shared);
  }

 protected:
  std::shared_ptr<Brevant::ParameterValue> parameterValue;
};

}  // namespace Brevant::Impl
