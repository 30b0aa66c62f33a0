/*
 * Keeps a type and a text by value; the getters return copies, so later changes go through the
 * setters and show to everyone holding the same object.
 */
#pragma once

#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/impl/GenericEntity.h>
#include <brevant/results/Message.h>

namespace Brevant::Impl {

/// Holds one message.
class BREVANT_API Message : public virtual Impl::GenericEntity, public virtual Brevant::Message {
 public:
  /// An Info message with an empty text.
  Message() = default;
  Message(MessageType type, std::string text);
  Message(const Message&) = default;
  Message(Message&&) = default;
  Message& operator=(const Message&) = default;
  Message& operator=(Message&& other) noexcept;
  ~Message() override = default;

  MessageType getType() const override { return type; }
  std::string getText() const override { return text; }

  void setType(MessageType newType) { type = newType; }
  // By-value parameter: a caller's temporary is moved into the member without copying its
  // characters.
  void setText(std::string newText) { text = std::move(newText); }

 protected:
  std::string text;
  // The default constructor relies on this initialiser; without it the enum would start
  // indeterminate.
  MessageType type = MessageType::Info;
};

}  // namespace Brevant::Impl
