#include <brevant/studies/Streams.h>

#include <brevant/studies/ClientModel.h>

#include "foundation/StreamCore.h"

namespace Brevant::Impl {

std::ostream& serialize(std::ostream& os, const std::shared_ptr<ClientModel>& model) {
  return writeEntity(os, model);
}

std::istream& deserialize(std::istream& is, std::shared_ptr<ClientModel>& model) {
  return readEntity(is, model);
}

}  // namespace Brevant::Impl
