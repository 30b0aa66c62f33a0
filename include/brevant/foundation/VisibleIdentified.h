#pragma once

#include <brevant/Export.h>
#include <brevant/foundation/Identified.h>
#include <brevant/foundation/Visible.h>

namespace Brevant {

/// A visible entity with an id.
class BREVANT_API VisibleIdentified : public virtual Visible, public virtual Identified {
 public:
  VisibleIdentified(const VisibleIdentified&) = default;
  VisibleIdentified& operator=(const VisibleIdentified&) = default;

 protected:
  VisibleIdentified() = default;
  ~VisibleIdentified() override = default;

  /// Adds "id", "name" and the display texts that are not empty.
  void addToJSON(json& target) const;
  /// Reads "id", "name", then the optional display texts.
  static void fromJSON(const json& document, std::string& id, std::string& name,
                       std::string& nameI18NToken, std::string& iconResource);
};

}  // namespace Brevant
