#include <brevant/results/impl/LocalGenerationDetails.h>

#include "foundation/ClassRegistry.h"
#include "foundation/DocumentWriter.h"
#include "foundation/EntityJson.h"
#include "foundation/JsonReading.h"

namespace Brevant {

void LocalGenerationDetails::toJSON(json& target) const {
  const Impl::DocumentWriter writer;
  json document = createJSON();
  GenericEntity::addToJSON(document);
  // An empty configuration is written as null so that the document reads back.
  Impl::writeEntityOrNull(document["clientConfiguration"], getClientConfiguration());
  to_json(document["ovTaskRunInfo"], getOVTaskRunInfo());
  Impl::writeEntityArray(document["variationDetails"], getVariationOptionDetails());
  writer.handOver(document, target);
}

void LocalGenerationDetails::fromJSON(
    const json& document, std::shared_ptr<Brevant::ClientConfiguration>& configuration,
    OVTaskRunInfo& runInfo,
    std::vector<std::shared_ptr<Brevant::VariationOptionDetails>>& details) {
  // The configuration may be null, but its key must be present: at() throws when it is missing, as
  // it does for the other two keys.
  configuration = Impl::readEntityOrNull<ClientConfiguration>(document.at("clientConfiguration"));
  from_json(document.at("ovTaskRunInfo"), runInfo);
  details = Impl::fromJSONArray<VariationOptionDetails>(document.at("variationDetails"));
}

std::shared_ptr<LocalGenerationDetails> LocalGenerationDetails::create(
    std::shared_ptr<Brevant::ClientConfiguration> configuration, const OVTaskRunInfo& runInfo,
    std::vector<std::shared_ptr<Brevant::VariationOptionDetails>> details) {
  return std::make_shared<Impl::LocalGenerationDetails>(std::move(configuration), runInfo,
                                                        std::move(details));
}

std::shared_ptr<LocalGenerationDetails> LocalGenerationDetails::create(const json& document) {
  const Impl::DocumentReader reader(document);
  std::map<std::string, json> fields;
  GenericEntity::fromJSON(document, fields);
  std::shared_ptr<Brevant::ClientConfiguration> configuration;
  OVTaskRunInfo runInfo;
  std::vector<std::shared_ptr<Brevant::VariationOptionDetails>> details;
  fromJSON(document, configuration, runInfo, details);
  auto created = create(std::move(configuration), runInfo, std::move(details));
  Impl::forEachAddGenericField(*created, fields);
  return created;
}

namespace Impl {

// No part is checked here, so a null configuration is accepted and later written as null.
LocalGenerationDetails::LocalGenerationDetails(
    std::shared_ptr<Brevant::ClientConfiguration> configuration, const OVTaskRunInfo& info,
    std::vector<std::shared_ptr<Brevant::VariationOptionDetails>> details)
    : runInfo(info),
      clientConfiguration(std::move(configuration)),
      variationDetails(std::move(details)) {}

LocalGenerationDetails& LocalGenerationDetails::operator=(LocalGenerationDetails&& other) noexcept {
  if (this != &other) {
    Impl::GenericEntity::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    runInfo = std::move(other.runInfo);
    clientConfiguration = std::move(other.clientConfiguration);
    variationDetails = std::move(other.variationDetails);
    // The moved-from vector is emptied explicitly, so the source does not keep entries that now
    // belong to this object.
    other.variationDetails.clear();
  }
  return *this;
}

}  // namespace Impl
}  // namespace Brevant
