#pragma once

#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/Json.h>

namespace Brevant {

/// An entity with an id.
class BREVANT_API Identified {
 public:
  Identified(const Identified&) = default;
  Identified& operator=(const Identified&) = default;

  /// The id, as the entity's document holds it under "id".
  virtual std::string getID() const = 0;

 protected:
  Identified() = default;
  virtual ~Identified() = default;

  /// Adds "id".
  void addToJSON(json& target) const;
  /// Reads the required "id".
  static void fromJSON(const json& document, std::string& id);
};

}  // namespace Brevant
