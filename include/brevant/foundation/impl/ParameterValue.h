#pragma once

#include <memory>
#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/ParameterValue.h>
#include <brevant/foundation/impl/StudyParameter.h>

namespace Brevant::Impl {

/// Holds a parameter value; copies share the value.
class BREVANT_API ParameterValue : public virtual Impl::StudyParameter,
                                   public virtual Brevant::ParameterValue {
 public:
  ParameterValue() = default;
  /// Name and units, the type taken from `value` (`std::invalid_argument` when
  /// null), an empty path.
  ParameterValue(std::string name, std::string units, std::shared_ptr<Value> value);
  ParameterValue(const ParameterValue&) = default;
  ParameterValue(ParameterValue&& other) noexcept;
  ParameterValue& operator=(const ParameterValue& other);
  ParameterValue& operator=(ParameterValue&& other) noexcept;
  ~ParameterValue() override = default;

  std::shared_ptr<Value> getValue() const override { return value; }
  void setValue(std::shared_ptr<Value> shared) { value = std::move(shared); }

 protected:
  std::shared_ptr<Value> value;
};

}  // namespace Brevant::Impl
