#include <brevant/studies/impl/ClientConfiguration.h>

#include "foundation/ClassRegistry.h"
#include "foundation/DocumentWriter.h"
#include "foundation/JsonReading.h"

namespace Brevant {

void ClientConfiguration::toJSON(json& target) const {
  const Impl::DocumentWriter writer;
  json document = createJSON();
  GenericEntity::addToJSON(document);
  to_json(document["machineInfo"], getMachineInfo());
  writer.handOver(document, target);
}

std::shared_ptr<ClientConfiguration> ClientConfiguration::create(const MachineInfo& info) {
  return std::make_shared<Impl::ClientConfiguration>(info);
}

std::shared_ptr<ClientConfiguration> ClientConfiguration::create(const json& document) {
  const Impl::DocumentReader reader(document);
  std::map<std::string, json> fields;
  GenericEntity::fromJSON(document, fields);
  MachineInfo info;
  fromJSON(document, info);
  auto configuration = std::make_shared<Impl::ClientConfiguration>(info);
  Impl::forEachAddGenericField(*configuration, fields);
  return configuration;
}

void ClientConfiguration::fromJSON(const json& document, MachineInfo& info) {
  from_json(document.at("machineInfo"), info);
}

namespace Impl {

ClientConfiguration::ClientConfiguration(const MachineInfo& info) : machineInfo(info) {}

// Does nothing on self-assignment; otherwise the base moves its part before the machine
// information follows.
ClientConfiguration& ClientConfiguration::operator=(ClientConfiguration&& other) noexcept {
  if (this != &other) {
    // NOLINTBEGIN(bugprone-use-after-move): the base takes only its own part
    Impl::GenericEntity::operator=(std::move(other));
    machineInfo = std::move(other.machineInfo);
    // NOLINTEND(bugprone-use-after-move)
  }
  return *this;
}

}  // namespace Impl
}  // namespace Brevant
