#pragma once

#include <brevant/Export.h>
#include <brevant/foundation/GenericEntity.h>
#include <brevant/foundation/VisibleIdentified.h>

namespace Brevant {

/// The common base of visible entities with an id and generic fields.
class BREVANT_API GenericVisibleIdentified : public virtual GenericEntity,
                                             public virtual VisibleIdentified {
 public:
  GenericVisibleIdentified(const GenericVisibleIdentified&) = default;
  GenericVisibleIdentified& operator=(const GenericVisibleIdentified&) = default;

 protected:
  GenericVisibleIdentified() = default;
  ~GenericVisibleIdentified() override = default;

  /// Adds "id", "name", the display texts and "genericFields".
  void addToJSON(json& target) const;
  /// Reads "id", "name", the optional display texts, then "genericFields".
  static void fromJSON(const json& document, std::string& id, std::string& name,
                       std::string& nameI18NToken, std::string& iconResource,
                       std::map<std::string, json>& genericFields);
};

}  // namespace Brevant
