/*
 * Connects local generation details and load case results to the shared stream helpers, singly or
 * as lists.
 */
#include <brevant/results/Streams.h>

#include <brevant/results/LoadCaseResult.h>
#include <brevant/results/LocalGenerationDetails.h>

#include "foundation/StreamCore.h"

namespace Brevant::Impl {

std::ostream& serialize(std::ostream& os, const std::shared_ptr<LocalGenerationDetails>& entity) {
  return writeEntity(os, entity);
}

std::istream& deserialize(std::istream& is, std::shared_ptr<LocalGenerationDetails>& entity) {
  return readEntity(is, entity);
}

// The key has to be the same in the matching deserialize, or a written list would not be found
// again.
std::ostream& serialize(std::ostream& os,
                        const std::vector<std::shared_ptr<LoadCaseResult>>& list) {
  return writeList(os, "_loadcase_results", list);
}

std::istream& deserialize(std::istream& is, std::vector<std::shared_ptr<LoadCaseResult>>& list) {
  return readList(is, "_loadcase_results", list);
}

// The two list types use different keys, so a reader has to ask for the list type that was
// written.
std::ostream& serialize(std::ostream& os,
                        const std::vector<std::shared_ptr<LocalGenerationDetails>>& list) {
  return writeList(os, "_local_generation_details", list);
}

std::istream& deserialize(std::istream& is,
                          std::vector<std::shared_ptr<LocalGenerationDetails>>& list) {
  return readList(is, "_local_generation_details", list);
}

}  // namespace Brevant::Impl
