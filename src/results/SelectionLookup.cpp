#include "results/SelectionLookup.h"

#include <brevant/variations/VariationOptionSelection.h>

#include "variations/CaseGeneration.h"
#include "variations/ComposedGUID.h"

namespace Brevant::Impl {

namespace {

bool namesOption(const std::string& guid, const OptionSelectionGUIDParts& wanted) {
  const auto parts = splitOptionSelectionGUID(guid);
  return parts && parts->listGUID == wanted.listGUID && parts->optionKey == wanted.optionKey;
}

// The case builder's own selections, which nest no deeper than the option
// lists it walked: its bound holds here too.
bool holdsOption(const SelectionList& selections, const OptionSelectionGUIDParts& wanted) {
  for (const auto& selection : selections) {
    const auto option = std::dynamic_pointer_cast<Brevant::VariationOptionSelection>(selection);
    if (!option) continue;
    if (namesOption(option->getGUID(), wanted)) return true;
    if (holdsOption(option->getDependentSelections(), wanted)) return true;
  }
  return false;
}

}  // namespace

std::vector<std::shared_ptr<Brevant::VariationSelection>> findCaseSelections(
    const std::vector<std::shared_ptr<Brevant::StudyVariation>>& variations,
    const Brevant::VariationSelection& selection) {
  const auto wanted = splitOptionSelectionGUID(selection.getGUID());
  if (!wanted) return {};
  // The filter maps the one list GUID to the one admitted key.
  const OptionFilter filter{{wanted->listGUID, {wanted->optionKey}}};
  SelectionList first = firstCaseSelections(variations, filter);
  if (!holdsOption(first, *wanted)) return {};
  return first;
}

}  // namespace Brevant::Impl
