#include <brevant/results/impl/StudyResult.h>

#include "foundation/ClassRegistry.h"
#include "foundation/DocumentWriter.h"
#include "foundation/EntityJson.h"
#include "foundation/EnumTables.h"
#include "foundation/JsonReading.h"

namespace Brevant {

void StudyResult::toJSON(json& target) const {
  const Impl::DocumentWriter writer;
  json document = createJSON();
  GenericNamedUniquelyIdentified::addToJSON(document);
  StudyCase::addToJSON(document);
  document["state"] = getState();
  Impl::writeEntityArray(document["messages"], getMessages());
  writer.handOver(document, target);
}

// A missing "state" makes at() throw. Messages are appended, so whatever the caller's vector
// already holds stays in front.
void StudyResult::fromJSON(const json& document, ResultState& state,
                           std::vector<std::shared_ptr<Message>>& messages) {
  state = document.at("state").get<ResultState>();
  Impl::appendEntityArray(document, "messages", messages);
}

std::shared_ptr<StudyResult> StudyResult::create(
    std::string guid, std::string name, ResultState state,
    const std::vector<std::shared_ptr<VariationSelection>>& selections,
    const std::vector<std::shared_ptr<Message>>& messages) {
  auto created = std::make_shared<Impl::StudyResult>(std::move(guid), std::move(name), state);
  // Entries go in one by one through the add methods, so a null message is dropped instead of
  // stored.
  for (const auto& selection : selections) created->addSelection(selection);
  for (const auto& message : messages) created->addMessage(message);
  return created;
}

// Lets callers pass braced lists; both are copied into vectors for the overload above.
std::shared_ptr<StudyResult> StudyResult::create(
    std::string guid, std::string name, ResultState state,
    std::initializer_list<std::shared_ptr<VariationSelection>> selections,
    std::initializer_list<std::shared_ptr<Message>> messages) {
  return create(std::move(guid), std::move(name), state,
                std::vector<std::shared_ptr<VariationSelection>>(selections),
                std::vector<std::shared_ptr<Message>>(messages));
}

std::shared_ptr<StudyResult> StudyResult::create(const json& document) {
  const Impl::DocumentReader reader(document);
  std::string guid;
  std::string name;
  std::map<std::string, json> fields;
  GenericNamedUniquelyIdentified::fromJSON(document, guid, name, fields);
  std::vector<std::shared_ptr<VariationSelection>> selections;
  StudyCase::fromJSON(document, selections);
  ResultState state = ResultState::Created;
  std::vector<std::shared_ptr<Message>> messages;
  fromJSON(document, state, messages);
  auto created = create(std::move(guid), std::move(name), state, selections, messages);
  Impl::forEachAddGenericField(*created, fields);
  return created;
}

namespace Impl {

StudyResult::StudyResult(std::string guidText, std::string nameText) {
  setGUID(std::move(guidText));
  setName(std::move(nameText));
}

StudyResult::StudyResult(std::string guidText, std::string nameText, ResultState resultState)
    : state(resultState) {
  setGUID(std::move(guidText));
  setName(std::move(nameText));
}

// The base copies its own part first. The message vector is copied but its elements are shared
// pointers, so both results refer to the same messages.
StudyResult& StudyResult::operator=(const StudyResult& other) {
  if (this != &other) {
    Impl::StudyCase::operator=(other);
    state = other.state;
    messages = other.messages;
  }
  return *this;
}

StudyResult& StudyResult::operator=(StudyResult&& other) noexcept {
  if (this != &other) {
    Impl::StudyCase::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    state = other.state;
    messages = std::move(other.messages);
    // A moved-from vector is valid but its contents are unspecified, so clearing makes the source
    // reliably empty. Its state is copied and stays as it was.
    other.messages.clear();
  }
  return *this;
}

// Null is ignored without an error.
void StudyResult::addMessage(std::shared_ptr<Brevant::Message> message) {
  if (message) messages.push_back(std::move(message));
}

}  // namespace Impl
}  // namespace Brevant
