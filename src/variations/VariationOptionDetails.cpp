/*
 * Turns option details into JSON and back, and implements their construction and assignment.
 * Writing gathers the base part and three strings of its own in a separate document, which is
 * handed to the target as the last step. Reading fills local strings first, builds the object from
 * them through the five-string factory, and adds the generic fields last, because they need an
 * existing object to go to.
 */
#include <brevant/variations/impl/VariationOptionDetails.h>

#include "foundation/ClassRegistry.h"
#include "foundation/DocumentWriter.h"
#include "foundation/JsonReading.h"

namespace Brevant {

void VariationOptionDetails::toJSON(json& target) const {
  const Impl::DocumentWriter writer;
  json document = createJSON();
  GenericNamedUniquelyIdentified::addToJSON(document);
  document["id"] = getId();
  document["nodeType"] = getNodeType();
  document["parentNode"] = getParentNode();
  writer.handOver(document, target);
}

// The three keys are required: `at` raises the JSON library's exception when one is absent, and
// `get` when it holds something other than a string. Strings read before the failure keep their
// new values.
void VariationOptionDetails::fromJSON(const json& document, std::string& id, std::string& nodeType,
                                      std::string& parentNode) {
  id = document.at("id").get<std::string>();
  nodeType = document.at("nodeType").get<std::string>();
  parentNode = document.at("parentNode").get<std::string>();
}

std::shared_ptr<VariationOptionDetails> VariationOptionDetails::create(std::string guid,
                                                                       std::string id,
                                                                       std::string name,
                                                                       std::string nodeType,
                                                                       std::string parentNode) {
  // Callers get a pointer to the interface, while the object behind it is of the `Impl` class.
  return std::make_shared<Impl::VariationOptionDetails>(
      std::move(guid), std::move(id), std::move(name), std::move(nodeType), std::move(parentNode));
}

std::shared_ptr<VariationOptionDetails> VariationOptionDetails::create(const json& document) {
  const Impl::DocumentReader reader(document);
  std::string guid, name, id, nodeType, parentNode;
  std::map<std::string, json> fields;
  GenericNamedUniquelyIdentified::fromJSON(document, guid, name, fields);
  fromJSON(document, id, nodeType, parentNode);
  auto created = create(std::move(guid), std::move(id), std::move(name), std::move(nodeType),
                        std::move(parentNode));
  Impl::forEachAddGenericField(*created, fields);
  return created;
}

namespace Impl {

// GUID and name go through the setters in the body, as they are not members of this class itself.
VariationOptionDetails::VariationOptionDetails(std::string guidText, std::string idText,
                                               std::string nameText, std::string nodeTypeText,
                                               std::string parentNodeText)
    : nodeType(std::move(nodeTypeText)),
      parentNode(std::move(parentNodeText)),
      id(std::move(idText)) {
  setGUID(std::move(guidText));
  setName(std::move(nameText));
}

VariationOptionDetails& VariationOptionDetails::operator=(const VariationOptionDetails& other) {
  if (this != &other) {
    Impl::GenericNamedUniquelyIdentified::operator=(other);
    nodeType = other.nodeType;
    parentNode = other.parentNode;
    id = other.id;
  }
  return *this;
}

VariationOptionDetails& VariationOptionDetails::operator=(VariationOptionDetails&& other) noexcept {
  // Moving an object into itself must change nothing; a self-moved string may be left with an
  // unspecified value.
  if (this != &other) {
    Impl::GenericNamedUniquelyIdentified::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    nodeType = std::move(other.nodeType);
    parentNode = std::move(other.parentNode);
    id = std::move(other.id);
  }
  return *this;
}

}  // namespace Impl
}  // namespace Brevant
