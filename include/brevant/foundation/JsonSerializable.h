#pragma once

#include <memory>

#include <brevant/Export.h>
#include <brevant/foundation/Json.h>

namespace Brevant {

/// Base of every entity written to JSON. Each document names its class in the
/// field "_s11n_class_"; `fromJSON` rebuilds an entity through the class registry.
class BREVANT_API JsonSerializable {
 public:
  JsonSerializable() = default;
  JsonSerializable(const JsonSerializable&) = default;
  JsonSerializable& operator=(const JsonSerializable&) = default;

  /// The class's JSON type text (static storage, never null).
  virtual const char* getJSONType() const = 0;
  /// Replaces `target` by this entity's document.
  virtual void toJSON(json& target) const = 0;

  /// Builds the entity a document describes through the class registry.
  /// Raises `Exception` 13 when the document names no class, an unknown class,
  /// when it nests deeper than 512 levels of arrays and objects, or when the
  /// class's factory fails.
  static std::shared_ptr<JsonSerializable> fromJSON(const json& document);

 protected:
  virtual ~JsonSerializable() = default;

  /// A new object holding only "_s11n_class_": `getJSONType()`.
  json createJSON() const;
  /// Turns a null target into `createJSON()`; leaves anything else unchanged.
  void initializeJSON(json& target) const;

 private:
  static const char* const _s11n_class_field_;
};

}  // namespace Brevant
