#pragma once

#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/impl/ParameterVariation.h>

namespace Brevant::Impl {

/// Holds the listed values of a parameter variation.
class BREVANT_API ParameterVariationList : public virtual Impl::ParameterVariation,
                                           public virtual Brevant::ParameterVariationList {
 public:
  /// No parameter, no values, an empty name and a new GUID.
  ParameterVariationList() = default;
  /// Exactly the given GUID and name; no values.
  ParameterVariationList(std::string guid, std::string name);
  /// Exactly the given GUID, the parameter's name; no values.
  ParameterVariationList(std::string guid, std::shared_ptr<Brevant::StudyParameter> parameter);
  ParameterVariationList(const ParameterVariationList&) = default;
  ParameterVariationList(ParameterVariationList&&) noexcept = default;
  ParameterVariationList& operator=(const ParameterVariationList&) = default;
  ParameterVariationList& operator=(ParameterVariationList&& other) noexcept;
  ~ParameterVariationList() override = default;

  std::vector<std::shared_ptr<Brevant::Value>> getValues() const override { return values; }
  /// Appends a non-empty value; an empty pointer is ignored. No duplicate test.
  void addValue(std::shared_ptr<Brevant::Value> value);

 protected:
  std::vector<std::shared_ptr<Brevant::Value>> values;
};

}  // namespace Brevant::Impl
