#pragma once

#include <brevant/Export.h>
#include <brevant/foundation/GenericNamedUniquelyIdentified.h>

namespace Brevant {

/// Root of every variation of a study: a name, a GUID and generic fields.
/// Held as `std::shared_ptr<StudyVariation>`; its kind is found by dynamic cast.
class BREVANT_API StudyVariation : public virtual GenericNamedUniquelyIdentified {
 public:
  StudyVariation(const StudyVariation&) = default;
  StudyVariation& operator=(const StudyVariation&) = default;

 protected:
  StudyVariation() = default;
  ~StudyVariation() override = default;
};

}  // namespace Brevant
