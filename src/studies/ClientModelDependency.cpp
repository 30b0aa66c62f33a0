/*
 * Implements a link that shares ownership of one client model. A model taken in by construction,
 * copy or setModel is first announced through markLinked, and one that is replaced or held at
 * destruction goes to releaseDeferred. The factory answers an empty pointer with null, while the
 * constructor and setModel store it as an empty link.
 */
#include <brevant/studies/impl/ClientModelDependency.h>

#include <utility>

#include <brevant/studies/impl/ClientModel.h>

#include "foundation/DeferredRelease.h"

namespace Brevant {

std::shared_ptr<ClientModelDependency> ClientModelDependency::create(
    std::shared_ptr<ClientModel> model) {
  if (!model) return nullptr;
  return std::make_shared<Impl::ClientModelDependency>(std::move(model));
}

namespace Impl {

ClientModelDependency::ClientModelDependency(std::shared_ptr<Brevant::ClientModel> target)
    : model(std::move(target)) {
  Impl::ClientModel::markLinked(model.get());
}

ClientModelDependency::ClientModelDependency(const ClientModelDependency& other)
    : Brevant::ClientModelDependency(other), model(other.model) {
  Impl::ClientModel::markLinked(model.get());
}

ClientModelDependency::ClientModelDependency(ClientModelDependency&& other) noexcept
    : Brevant::ClientModelDependency(other), model(std::move(other.model)) {}

ClientModelDependency& ClientModelDependency::operator=(const ClientModelDependency& other) {
  if (this != &other) setModel(other.model);
  return *this;
}

ClientModelDependency& ClientModelDependency::operator=(ClientModelDependency&& other) noexcept {
  // Needs no markLinked, since the model passed through it on its way into other. Without the
  // guard, a self-move would leave the link empty.
  if (this != &other) releaseDeferred(std::exchange(model, std::move(other.model)));
  return *this;
}

ClientModelDependency::~ClientModelDependency() { releaseDeferred(std::move(model)); }

void ClientModelDependency::setModel(std::shared_ptr<Brevant::ClientModel> target) {
  Impl::ClientModel::markLinked(target.get());
  releaseDeferred(std::exchange(model, std::move(target)));
}

}  // namespace Impl
}  // namespace Brevant
