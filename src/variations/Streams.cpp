#include <brevant/variations/Streams.h>

#include <brevant/variations/StudyVariation.h>
#include <brevant/variations/VariationSelection.h>

#include "foundation/StreamCore.h"

namespace Brevant::Impl {

std::ostream& serialize(std::ostream& os,
                        const std::vector<std::shared_ptr<StudyVariation>>& list) {
  return writeList(os, "_study_variations", list);
}

std::istream& deserialize(std::istream& is, std::vector<std::shared_ptr<StudyVariation>>& list) {
  return readList(is, "_study_variations", list);
}

std::ostream& serialize(std::ostream& os,
                        const std::vector<std::shared_ptr<VariationSelection>>& list) {
  return writeList(os, "_variation_selections", list);
}

std::istream& deserialize(std::istream& is,
                          std::vector<std::shared_ptr<VariationSelection>>& list) {
  return readList(is, "_variation_selections", list);
}

}  // namespace Brevant::Impl
