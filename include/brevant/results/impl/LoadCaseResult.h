#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/impl/GenericEntity.h>
#include <brevant/results/LoadCaseResult.h>

namespace Brevant::Impl {

/// Holds the values of one load-case result; copies share the values.
class BREVANT_API LoadCaseResult : public virtual Impl::GenericEntity,
                                   public virtual Brevant::LoadCaseResult {
 public:
  /// Keeps the list as given, empty pointers included.
  LoadCaseResult(std::string name, int index,
                 std::vector<std::shared_ptr<Brevant::ParameterValue>> values);
  LoadCaseResult(const LoadCaseResult&) = default;
  LoadCaseResult(LoadCaseResult&&) = default;
  LoadCaseResult& operator=(const LoadCaseResult&) = default;
  LoadCaseResult& operator=(LoadCaseResult&& other) noexcept;
  ~LoadCaseResult() override = default;

  std::string getName() const override { return name; }
  int getIndex() const override { return index; }
  std::vector<std::shared_ptr<Brevant::ParameterValue>> getParameterValues() const override {
    return parameterValues;
  }
  void addParameterValue(std::shared_ptr<Brevant::ParameterValue> value) override;
  /// Replaces the whole list, empty pointers included.
  void setParameterValues(std::vector<std::shared_ptr<Brevant::ParameterValue>> values) {
    parameterValues = std::move(values);
  }

 protected:
  std::string name;
  std::int32_t index;
  std::vector<std::shared_ptr<Brevant::ParameterValue>> parameterValues;
};

}  // namespace Brevant::Impl
