#pragma once

#include <memory>
#include <string>

#include <brevant/Export.h>
#include <brevant/variations/ParameterVariationRange.h>
#include <brevant/variations/impl/ParameterVariation.h>

namespace Brevant::Impl {

/// Holds the bounds and the step of a parameter range, unchecked.
class BREVANT_API ParameterVariationRange : public virtual Impl::ParameterVariation,
                                            public virtual Brevant::ParameterVariationRange {
 public:
  /// No parameter, empty bounds, an empty name and a new GUID.
  ParameterVariationRange() = default;
  /// Exactly the given GUID and name; empty bounds.
  ParameterVariationRange(std::string guid, std::string name);
  /// Exactly the given GUID, the parameter's name; empty bounds.
  ParameterVariationRange(std::string guid, std::shared_ptr<Brevant::StudyParameter> parameter);
  /// Exactly the given GUID, the parameter's name and the bounds as given.
  ParameterVariationRange(std::string guid, std::shared_ptr<Brevant::StudyParameter> parameter,
                          std::shared_ptr<Brevant::Value> min, std::shared_ptr<Brevant::Value> max,
                          std::shared_ptr<Brevant::Value> step);
  ParameterVariationRange(const ParameterVariationRange&) = default;
  ParameterVariationRange(ParameterVariationRange&&) noexcept = default;
  ParameterVariationRange& operator=(const ParameterVariationRange&) = default;
  ParameterVariationRange& operator=(ParameterVariationRange&& other) noexcept;
  ~ParameterVariationRange() override = default;

  void getRange(std::shared_ptr<Brevant::Value>& minimum, std::shared_ptr<Brevant::Value>& maximum,
                std::shared_ptr<Brevant::Value>& increment) const override;
  /// Assigns all three, unchecked.
  void setRange(std::shared_ptr<Brevant::Value> minimum, std::shared_ptr<Brevant::Value> maximum,
                std::shared_ptr<Brevant::Value> increment);

 protected:
  std::shared_ptr<Brevant::Value> min;
  std::shared_ptr<Brevant::Value> max;
  std::shared_ptr<Brevant::Value> step;
};

}  // namespace Brevant::Impl
