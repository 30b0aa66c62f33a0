#pragma once

#include <map>
#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/JsonSerializable.h>

namespace Brevant {

/// An entity with open-ended extra fields, written under "genericFields".
class BREVANT_API GenericEntity : public virtual JsonSerializable {
 public:
  GenericEntity(const GenericEntity&) = default;
  GenericEntity& operator=(const GenericEntity&) = default;

  using JsonSerializable::fromJSON;

  /// A copy of the extra fields, by name.
  virtual std::map<std::string, json> getGenericFields() const = 0;
  /// Inserts the field or overwrites its value.
  virtual void addGenericField(std::string name, json value) = 0;
  /// Erases the field when there is one; `isFieldRemoved` then tells whether it did.
  virtual void removeGenericField(std::string name) = 0;
  /// Whether the last `removeGenericField` erased a field.
  virtual bool isFieldRemoved() const = 0;

 protected:
  GenericEntity() = default;
  ~GenericEntity() override = default;

  /// Adds "genericFields" when there are fields or the last removal erased one.
  void addToJSON(json& target) const;
  /// Reads the optional "genericFields"; a value that is not an object raises
  /// the JSON library's type_error 302.
  static void fromJSON(const json& document, std::map<std::string, json>& genericFields);
};

}  // namespace Brevant
