/*
 * Stream output and input for vectors of variations, selections and option details, and for a
 * single study case. Each overload picks the shared list or entity helper and passes the stream
 * on, so the format itself is settled in those helpers. The writer and the reader of a list type
 * name the same text, and the two must change together.
 */
#include <brevant/variations/Streams.h>

#include <brevant/variations/StudyCase.h>
#include <brevant/variations/StudyVariation.h>
#include <brevant/variations/VariationOptionDetails.h>
#include <brevant/variations/VariationSelection.h>

#include "foundation/StreamCore.h"

namespace Brevant::Impl {

std::ostream& serialize(std::ostream& os,
                        const std::vector<std::shared_ptr<Brevant::StudyVariation>>& list) {
  return writeList(os, "_study_variations", list);
}

std::istream& deserialize(std::istream& is,
                          std::vector<std::shared_ptr<Brevant::StudyVariation>>& list) {
  return readList(is, "_study_variations", list);
}

// The list name differs from that of the variations above, so each element type is written under
// its own.
std::ostream& serialize(std::ostream& os,
                        const std::vector<std::shared_ptr<Brevant::VariationSelection>>& list) {
  return writeList(os, "_variation_selections", list);
}

std::istream& deserialize(std::istream& is,
                          std::vector<std::shared_ptr<Brevant::VariationSelection>>& list) {
  return readList(is, "_variation_selections", list);
}

// A single case goes out as an entity, without a list name.
std::ostream& serialize(std::ostream& os, const std::shared_ptr<Brevant::StudyCase>& entity) {
  return writeEntity(os, entity);
}

std::istream& deserialize(std::istream& is, std::shared_ptr<Brevant::StudyCase>& entity) {
  return readEntity(is, entity);
}

std::ostream& serialize(std::ostream& os,
                        const std::vector<std::shared_ptr<Brevant::VariationOptionDetails>>& list) {
  return writeList(os, "_variation_details", list);
}

std::istream& deserialize(std::istream& is,
                          std::vector<std::shared_ptr<Brevant::VariationOptionDetails>>& list) {
  return readList(is, "_variation_details", list);
}

}  // namespace Brevant::Impl
