#pragma once

#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/Json.h>

namespace Brevant {

/// An entity with a GUID.
class BREVANT_API UniquelyIdentified {
 public:
  UniquelyIdentified(const UniquelyIdentified&) = default;
  UniquelyIdentified& operator=(const UniquelyIdentified&) = default;

  /// The GUID, as the entity's document holds it under "guid".
  virtual std::string getGUID() const = 0;

  /// A new GUID text on every call (never holds a colon).
  static std::string generateGUID();

 protected:
  UniquelyIdentified() = default;
  virtual ~UniquelyIdentified() = default;

  /// Adds "guid".
  void addToJSON(json& target) const;
  /// Reads the required "guid".
  static void fromJSON(const json& document, std::string& guid);
};

}  // namespace Brevant
