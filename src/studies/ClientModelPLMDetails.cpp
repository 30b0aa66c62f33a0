/*
 * Converts a set of PLM details to and from JSON and holds the values behind it. Writing starts
 * from the document createJSON gives and adds four keys; reading pulls the same four into locals
 * and then builds the object through the value overload of create. The key names in toJSON and
 * fromJSON must therefore change together.
 */
#include <brevant/studies/impl/ClientModelPLMDetails.h>

#include "foundation/ClassRegistry.h"
#include "foundation/DocumentWriter.h"

namespace Brevant {

void ClientModelPLMDetails::toJSON(json& target) const {
  const Impl::DocumentWriter writer;
  json document = createJSON();
  document["name"] = getName();
  document["revisionId"] = getRevisionId();
  document["iterationId"] = getIterationId();
  document["modifiedLocally"] = getModifiedLocally();
  writer.handOver(document, target);
}

// All four keys are required: at() throws on a missing one and get() on a value of another type,
// so a number 1 is refused for modifiedLocally. The outputs are filled in order, so if iterationId
// is missing, name and revisionId are already overwritten and the other two are untouched.
void ClientModelPLMDetails::fromJSON(const json& document, std::string& name,
                                     std::string& revisionId, std::string& iterationId,
                                     bool& modifiedLocally) {
  name = document.at("name").get<std::string>();
  revisionId = document.at("revisionId").get<std::string>();
  iterationId = document.at("iterationId").get<std::string>();
  modifiedLocally = document.at("modifiedLocally").get<bool>();
}

std::shared_ptr<ClientModelPLMDetails> ClientModelPLMDetails::create(const json& document) {
  const Impl::DocumentReader reader(document);
  std::string name;
  std::string revisionId;
  std::string iterationId;
  bool modifiedLocally = false;
  // A failed read throws out of here before any object exists, so the half-filled locals are
  // simply dropped.
  fromJSON(document, name, revisionId, iterationId, modifiedLocally);
  return create(std::move(name), std::move(revisionId), std::move(iterationId), modifiedLocally);
}

std::shared_ptr<ClientModelPLMDetails> ClientModelPLMDetails::create(std::string name,
                                                                     std::string revisionId,
                                                                     std::string iterationId,
                                                                     bool modifiedLocally) {
  return std::make_shared<Impl::ClientModelPLMDetails>(std::move(name), std::move(revisionId),
                                                       std::move(iterationId), modifiedLocally);
}

namespace Impl {

ClientModelPLMDetails::ClientModelPLMDetails(std::string nameText, std::string revision,
                                             std::string iteration, bool modified)
    : name(std::move(nameText)),
      revisionId(std::move(revision)),
      iterationId(std::move(iteration)),
      modifiedLocally(modified) {}

ClientModelPLMDetails& ClientModelPLMDetails::operator=(ClientModelPLMDetails&& other) noexcept {
  if (this != &other) {
    // NOLINTBEGIN(bugprone-use-after-move): the base takes only its own part
    Impl::GenericEntity::operator=(std::move(other));
    name = std::move(other.name);
    revisionId = std::move(other.revisionId);
    iterationId = std::move(other.iterationId);
    // A plain copy: other keeps its flag, while its strings are left valid but with unspecified
    // contents.
    modifiedLocally = other.modifiedLocally;
    // NOLINTEND(bugprone-use-after-move)
  }
  return *this;
}

}  // namespace Impl
}  // namespace Brevant
