/*
 * Adds a translation token and an icon name to the shared name base, each stored as text that
 * stays empty until set.
 */
#pragma once

#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/Visible.h>
#include <brevant/foundation/impl/Named.h>

namespace Brevant::Impl {

/// Holds the name and the display texts of an entity.
class BREVANT_API Visible : public virtual Impl::Named, public virtual Brevant::Visible {
 public:
  Visible() = default;
  // The name belongs to a virtual base, which the most derived class constructs, so a class
  // deriving from this one must initialize Impl::Named itself.
  Visible(std::string name, std::string nameI18NToken, std::string iconResource);
  Visible(const Visible&) = default;
  Visible(Visible&& other) noexcept;
  Visible& operator=(const Visible&) = default;
  Visible& operator=(Visible&& other) noexcept;
  ~Visible() override = default;

  std::string getNameI18NToken() const override { return nameI18NToken; }
  std::string getIconResource() const override { return iconResource; }
  // An empty text clears the token.
  void setNameI18NToken(std::string value) { nameI18NToken = std::move(value); }
  void setIconResource(std::string value) { iconResource = std::move(value); }

 protected:
  std::string nameI18NToken;
  std::string iconResource;
};

}  // namespace Brevant::Impl
