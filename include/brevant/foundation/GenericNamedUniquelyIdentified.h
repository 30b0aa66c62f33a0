#pragma once

#include <brevant/Export.h>
#include <brevant/foundation/GenericEntity.h>
#include <brevant/foundation/NamedUniquelyIdentified.h>

namespace Brevant {

/// The common base of named entities with a GUID and generic fields.
class BREVANT_API GenericNamedUniquelyIdentified : public virtual NamedUniquelyIdentified,
                                                   public virtual GenericEntity {
 public:
  GenericNamedUniquelyIdentified(const GenericNamedUniquelyIdentified&) = default;
  GenericNamedUniquelyIdentified& operator=(const GenericNamedUniquelyIdentified&) = default;

 protected:
  GenericNamedUniquelyIdentified() = default;
  ~GenericNamedUniquelyIdentified() override = default;

  /// Adds "name", "guid" and "genericFields".
  void addToJSON(json& target) const;
  /// Reads "name", "guid", then the optional "genericFields".
  static void fromJSON(const json& document, std::string& guid, std::string& name,
                       std::map<std::string, json>& genericFields);
};

}  // namespace Brevant
