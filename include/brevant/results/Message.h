#pragma once

#include <memory>
#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/Enums.h>
#include <brevant/foundation/GenericEntity.h>

namespace Brevant {

/// One message about a solver run: a kind and a text.
class BREVANT_API Message : public virtual GenericEntity {
 public:
  static constexpr const char* JSON_TYPE = "Message";

  Message(const Message&) = default;
  Message& operator=(const Message&) = default;

  using JsonSerializable::fromJSON;

  virtual MessageType getType() const = 0;
  virtual std::string getText() const = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  /// "type", "text", and "genericFields" when there are fields or the last
  /// removal erased one.
  void toJSON(json& target) const override;

  static std::shared_ptr<Message> create(MessageType type, std::string text);
  /// Reads a "Message" document; raises the JSON library's errors.
  static std::shared_ptr<Message> create(const json& document);
  /// Reads the required "type" (an unknown text, or no text, is Info) and "text".
  static void fromJSON(const json& document, MessageType& type, std::string& text);

 protected:
  Message() = default;
  ~Message() override = default;
};

}  // namespace Brevant
