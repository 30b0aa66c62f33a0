#include <brevant/results/impl/Message.h>

#include "foundation/ClassRegistry.h"
#include "foundation/DocumentWriter.h"
#include "foundation/EnumTables.h"
#include "foundation/JsonReading.h"

namespace Brevant {

void Message::toJSON(json& target) const {
  const Impl::DocumentWriter writer;
  json document = createJSON();
  GenericEntity::addToJSON(document);
  document["type"] = getType();
  document["text"] = getText();
  writer.handOver(document, target);
}

void Message::fromJSON(const json& document, MessageType& type, std::string& text) {
  type = document.at("type").get<MessageType>();
  text = document.at("text").get<std::string>();
}

std::shared_ptr<Message> Message::create(MessageType type, std::string text) {
  return std::make_shared<Impl::Message>(type, std::move(text));
}

std::shared_ptr<Message> Message::create(const json& document) {
  const Impl::DocumentReader reader(document);
  std::map<std::string, json> fields;
  GenericEntity::fromJSON(document, fields);
  MessageType type = MessageType::Info;
  std::string text;
  fromJSON(document, type, text);
  auto created = create(type, std::move(text));
  Impl::forEachAddGenericField(*created, fields);
  return created;
}

namespace Impl {

Message::Message(MessageType messageType, std::string messageText)
    : text(std::move(messageText)), type(messageType) {}

Message& Message::operator=(Message&& other) noexcept {
  // Guards against self-move, which could otherwise empty the text.
  if (this != &other) {
    Impl::GenericEntity::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    text = std::move(other.text);
    type = other.type;
  }
  return *this;
}

}  // namespace Impl
}  // namespace Brevant
