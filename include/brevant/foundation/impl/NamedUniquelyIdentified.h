#pragma once

#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/NamedUniquelyIdentified.h>
#include <brevant/foundation/impl/Named.h>
#include <brevant/foundation/impl/UniquelyIdentified.h>

namespace Brevant::Impl {

/// Holds the name and the GUID of an entity.
class BREVANT_API NamedUniquelyIdentified : public virtual Impl::UniquelyIdentified,
                                            public virtual Impl::Named,
                                            public virtual Brevant::NamedUniquelyIdentified {
 public:
  /// A new GUID and an empty name.
  NamedUniquelyIdentified() = default;
  /// A new GUID and the given name.
  explicit NamedUniquelyIdentified(std::string name);
  /// Exactly the given name and GUID, an empty GUID included.
  NamedUniquelyIdentified(std::string name, std::string guid);
  NamedUniquelyIdentified(const NamedUniquelyIdentified&) = default;
  NamedUniquelyIdentified(NamedUniquelyIdentified&&) = default;
  NamedUniquelyIdentified& operator=(const NamedUniquelyIdentified&) = default;
  /// Moves every held piece once (a defaulted one could move a shared virtual base twice).
  NamedUniquelyIdentified& operator=(NamedUniquelyIdentified&& other) noexcept;
  ~NamedUniquelyIdentified() override = default;
};

}  // namespace Brevant::Impl
