#pragma once

#include <brevant/Export.h>
#include <brevant/foundation/GenericNamedUniquelyIdentified.h>

namespace Brevant {

/// One choice made in a variation tree. The GUID names the choice point, so
/// several selections may share one.
class BREVANT_API VariationSelection : public virtual GenericNamedUniquelyIdentified {
 public:
  VariationSelection(const VariationSelection&) = default;
  VariationSelection& operator=(const VariationSelection&) = default;

 protected:
  VariationSelection() = default;
  ~VariationSelection() override = default;
};

}  // namespace Brevant
