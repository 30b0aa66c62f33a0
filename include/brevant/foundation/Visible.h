#pragma once

#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/Named.h>

namespace Brevant {

/// A named entity with optional display texts.
class BREVANT_API Visible : public virtual Named {
 public:
  Visible(const Visible&) = default;
  Visible& operator=(const Visible&) = default;

  /// Token of the translated display name; empty when there is none.
  virtual std::string getNameI18NToken() const = 0;
  /// Resource name of the icon; empty when there is none.
  virtual std::string getIconResource() const = 0;

 protected:
  Visible() = default;
  ~Visible() override = default;

  /// Adds "name", and "nameI18NToken" and "iconResource" when not empty.
  void addToJSON(json& target) const;
  /// Reads the required "name", then the optional display texts.
  static void fromJSON(const json& document, std::string& name, std::string& nameI18NToken,
                       std::string& iconResource);
};

}  // namespace Brevant
