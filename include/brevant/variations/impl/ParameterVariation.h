#pragma once

#include <memory>
#include <string>

#include <brevant/Export.h>
#include <brevant/variations/ParameterVariation.h>
#include <brevant/variations/impl/StudyVariation.h>

namespace Brevant::Impl {

/// Holds the varied parameter; abstract until a kind adds its JSON.
class BREVANT_API ParameterVariation : public virtual Impl::StudyVariation,
                                       public virtual Brevant::ParameterVariation {
 public:
  /// No parameter, an empty name and a new GUID.
  ParameterVariation() = default;
  /// Exactly the given GUID, an empty one included, and name.
  ParameterVariation(std::string guid, std::string name);
  /// Exactly the given GUID; the name is the parameter's now (empty without one).
  ParameterVariation(std::string guid, std::shared_ptr<Brevant::StudyParameter> parameter);
  ParameterVariation(const ParameterVariation&) = default;
  ParameterVariation(ParameterVariation&&) noexcept = default;
  ParameterVariation& operator=(const ParameterVariation&) = default;
  ParameterVariation& operator=(ParameterVariation&& other) noexcept;
  ~ParameterVariation() override = default;

  std::shared_ptr<Brevant::StudyParameter> getParameter() const override { return parameter; }
  /// Replaces the parameter; the name stays.
  void setParameter(std::shared_ptr<Brevant::StudyParameter> shared) {
    parameter = std::move(shared);
  }

 protected:
  std::shared_ptr<Brevant::StudyParameter> parameter;
};

}  // namespace Brevant::Impl
