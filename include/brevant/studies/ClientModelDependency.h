#pragma once

#include <memory>

#include <brevant/Export.h>

namespace Brevant {

class ClientModel;

/// One link from a model to a model it depends on. Not a JSON entity.
class BREVANT_API ClientModelDependency {
 public:
  ClientModelDependency(const ClientModelDependency&) = default;
  ClientModelDependency& operator=(const ClientModelDependency&) = default;

  virtual std::shared_ptr<ClientModel> getModel() = 0;

  /// A new link holding `model`; an empty pointer when `model` is empty.
  static std::shared_ptr<ClientModelDependency> create(std::shared_ptr<ClientModel> model);

 protected:
  ClientModelDependency() = default;
  virtual ~ClientModelDependency() = default;
};

}  // namespace Brevant
