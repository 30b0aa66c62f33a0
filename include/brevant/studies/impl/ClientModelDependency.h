#pragma once

#include <memory>

#include <brevant/Export.h>
#include <brevant/studies/ClientModelDependency.h>

namespace Brevant::Impl {

/// A link holding a strong reference to its model, so a model keeps its
/// dependency models alive. Releasing a link never recurses down a chain of
/// models, however deep it is.
class BREVANT_API ClientModelDependency : public virtual Brevant::ClientModelDependency {
 public:
  ClientModelDependency() = default;
  explicit ClientModelDependency(std::shared_ptr<Brevant::ClientModel> model);
  ClientModelDependency(const ClientModelDependency& other);
  ClientModelDependency(ClientModelDependency&& other) noexcept;
  ClientModelDependency& operator=(const ClientModelDependency& other);
  ClientModelDependency& operator=(ClientModelDependency&& other) noexcept;
  ~ClientModelDependency() override;

  std::shared_ptr<Brevant::ClientModel> getModel() override { return model; }
  void setModel(std::shared_ptr<Brevant::ClientModel> target);

 protected:
  std::shared_ptr<Brevant::ClientModel> model;
};

}  // namespace Brevant::Impl
