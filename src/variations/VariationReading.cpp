/*
 * Forwards both JSON conversion hooks to fromJSONAs, naming the pointer's element type as the
 * class wanted, and stores the result in target.
 */
#include "variations/VariationReading.h"

#include <brevant/variations/StudyVariation.h>
#include <brevant/variations/VariationSelection.h>

#include "foundation/JsonReading.h"

namespace Brevant {

void from_json(const json& source, std::shared_ptr<StudyVariation>& target) {
  target = Impl::fromJSONAs<StudyVariation>(source);
}

void from_json(const json& source, std::shared_ptr<VariationSelection>& target) {
  target = Impl::fromJSONAs<VariationSelection>(source);
}

}  // namespace Brevant
