#pragma once

#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/Json.h>

namespace Brevant {

/// An entity with a name.
class BREVANT_API Named {
 public:
  Named(const Named&) = default;
  Named& operator=(const Named&) = default;

  /// The name, as the entity's document holds it under "name".
  virtual std::string getName() const = 0;

 protected:
  Named() = default;
  virtual ~Named() = default;

  /// Adds "name".
  void addToJSON(json& target) const;
  /// Reads the required "name".
  static void fromJSON(const json& document, std::string& name);
};

}  // namespace Brevant
