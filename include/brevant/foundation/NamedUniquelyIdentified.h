#pragma once

#include <brevant/Export.h>
#include <brevant/foundation/Named.h>
#include <brevant/foundation/UniquelyIdentified.h>

namespace Brevant {

/// An entity with a name and a GUID.
class BREVANT_API NamedUniquelyIdentified : public virtual Named,
                                            public virtual UniquelyIdentified {
 public:
  NamedUniquelyIdentified(const NamedUniquelyIdentified&) = default;
  NamedUniquelyIdentified& operator=(const NamedUniquelyIdentified&) = default;

 protected:
  NamedUniquelyIdentified() = default;
  ~NamedUniquelyIdentified() override = default;

  /// Adds "name" and "guid".
  void addToJSON(json& target) const;
  /// Reads the required "name", then "guid".
  static void fromJSON(const json& document, std::string& guid, std::string& name);
};

}  // namespace Brevant
