#pragma once

#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/VisibleIdentified.h>
#include <brevant/foundation/impl/Identified.h>
#include <brevant/foundation/impl/Visible.h>

namespace Brevant::Impl {

/// Holds the id, the name and the display texts of an entity.
class BREVANT_API VisibleIdentified : public virtual Impl::Identified,
                                      public virtual Impl::Visible,
                                      public virtual Brevant::VisibleIdentified {
 public:
  VisibleIdentified() = default;
  VisibleIdentified(std::string id, std::string name, std::string nameI18NToken,
                    std::string iconResource);
  VisibleIdentified(const VisibleIdentified&) = default;
  VisibleIdentified(VisibleIdentified&&) = default;
  VisibleIdentified& operator=(const VisibleIdentified&) = default;
  /// Moves every held piece once (a defaulted one could move a shared virtual base twice).
  VisibleIdentified& operator=(VisibleIdentified&& other) noexcept;
  ~VisibleIdentified() override = default;
};

}  // namespace Brevant::Impl
