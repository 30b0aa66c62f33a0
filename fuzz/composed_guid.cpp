// Composed GUIDs of option selections. The input is a selection GUID: split,
// composed back from its parts, read as a case's option details and looked
// up among the cases of a small variation tree; its first three lines are
// also the list GUID, list name and option key composed into a GUID.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <brevant/foundation/ParameterValue.h>
#include <brevant/foundation/StudyParameter.h>
#include <brevant/foundation/Value.h>
#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/StudyCase.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionDetails.h>
#include <brevant/variations/VariationOptionList.h>
#include <brevant/variations/VariationOptionSelection.h>

#include "FuzzSupport.h"
#include "results/SelectionLookup.h"
#include "variations/ComposedGUID.h"

namespace {

using namespace Brevant;
using Brevant::Fuzz::finding;
using Parts = Impl::OptionSelectionGUIDParts;
using Selections = std::vector<std::shared_ptr<VariationSelection>>;
using Variations = std::vector<std::shared_ptr<StudyVariation>>;

// Compares all three parts, unlike holdsOption, which leaves out the list name.
bool sameParts(const Parts& a, const Parts& b) {
  return a.listGUID == b.listGUID && a.listName == b.listName && a.optionKey == b.optionKey;
}

// Builds the expected text without the library's composer, so the two can be compared: "L1",
// "Material" and "steel" give "L1:Material:steel".
std::string joined(const Parts& parts) {
  return parts.listGUID + ":" + parts.listName + ":" + parts.optionKey;
}

// A part holding a colon could not be told from two parts once joined, so only colon-free,
// non-empty texts are expected to survive a round trip.
bool isPart(const std::string& text) {
  return !text.empty() && text.find(':') == std::string::npos;
}

// Composes through a throwaway list and option. The option is not entered in the list; the
// composer is given both separately.
std::string composed(const std::string& listGUID, const std::string& listName,
                     const std::string& id, const std::string& name) {
  const auto list = VariationOptionList::create(listGUID, listName, {}, "", "");
  const auto option = VariationOption::create(id, name, "", "");
  return Impl::composeOptionSelectionGUID(*list, *option);
}

// Lists with colons in their names and options keyed by name, nested once.
const Variations& tree() {
  // Built on first use and shared by all inputs, so the checks must leave it unchanged.
  static const Variations variations = [] {
    const auto parameter =
        StudyParameter::create("T", OV::ParameterType::Double, "mm", {ValueLoc("t", 0)});
    // Hangs below the "steel" option, so its options are reached through dependent selections.
    // "raw" has an empty id and is keyed by its name, as in "L2:Finish:raw".
    const auto finish =
        VariationOptionList::create("L2", "Finish",
                                    {VariationOption::create("paint", "Paint", "", ""),
                                     VariationOption::create("", "raw", "", "")},
                                    "", "");
    const auto material = VariationOptionList::create(
        "L1", "Material",
        {VariationOption::create("steel", "Steel", Variations{finish}, "", ""),
         VariationOption::create("alu", "Alu", "", "")},
        "", "");
    // The colon in the name makes the composed text "L3:a:b:c", which has one separator more than
    // three plain parts.
    const auto odd = VariationOptionList::create(
        "L3", "a:b", {VariationOption::create("c", "C", "", "")}, "", "");
    const auto values =
        ParameterVariationList::create("P1", "p", parameter, {Value::create(1), Value::create(2)});
    return Variations{material, odd, values};
  }();
  return variations;
}

// Searches depth first through dependent selections, skipping null entries and other kinds of
// selection. The list name is ignored: list GUID and option key decide the match.
bool holdsOption(const Selections& selections, const Parts& wanted) {
  for (const auto& selection : selections) {
    const auto option = std::dynamic_pointer_cast<VariationOptionSelection>(selection);
    if (!option) continue;
    const auto parts = Impl::splitOptionSelectionGUID(option->getGUID());
    if (parts && parts->listGUID == wanted.listGUID && parts->optionKey == wanted.optionKey) {
      return true;
    }
    if (holdsOption(option->getDependentSelections(), wanted)) return true;
  }
  return false;
}

// Selections from separate calls are compared by content through this text, not by pointer. No
// selections gives "[]".
std::string textOf(const Selections& selections) {
  json documents = json::array();
  for (const auto& selection : selections) {
    if (!selection) finding("a case holds an empty selection");
    selection->toJSON(documents.emplace_back());
  }
  return documents.dump();
}

// Puts the GUID on the sole selection of a case and holds the case's details against the split.
// "L1:Material:steel" must give one detail with GUID "L1", node type "Material", id "steel", name
// "s" and no parent; a GUID that does not split must give none.
void checkSplit(const std::string& guid) {
  const auto parts = Impl::splitOptionSelectionGUID(guid);
  const auto selection = VariationOptionSelection::create(guid, "s", {}, {});
  const auto details = StudyCase::create("C", "c", {selection})->getVariationOptionDetails();
  if (!parts) {
    if (!details.empty()) finding("details of a GUID that does not split", guid);
    return;
  }
  if (!isPart(parts->listGUID) || !isPart(parts->listName) || !isPart(parts->optionKey)) {
    finding("a split part is empty or holds a colon", guid);
  }
  // The first round passes the key as the id, the second leaves the id empty so that the name has
  // to supply it. Both must compose the same text.
  for (const std::string& id : {parts->optionKey, std::string()}) {
    const std::string again = composed(parts->listGUID, parts->listName, id, parts->optionKey);
    if (again != joined(*parts)) finding("composing the parts gave another text", again);
    const auto reparts = Impl::splitOptionSelectionGUID(again);
    if (!reparts || !sameParts(*reparts, *parts)) finding("split, compose, split changed", guid);
  }
  if (details.size() != 1 || details[0]->getGUID() != parts->listGUID ||
      details[0]->getId() != parts->optionKey || details[0]->getNodeType() != parts->listName ||
      details[0]->getName() != "s" || !details[0]->getParentNode().empty()) {
    finding("the option details do not follow the split", guid);
  }
}

// Works out the expected answer the long way: filter the tree's cases to the wanted option, take
// the first and keep it if it really holds that option. In every other case, including a GUID that
// does not split, the look-up must return nothing.
void checkLookUp(const std::string& guid) {
  const auto selection = VariationOptionSelection::create(guid, "s", {}, {});
  const Selections found = Impl::findCaseSelections(tree(), *selection);
  Selections expected;
  if (const auto wanted = Impl::splitOptionSelectionGUID(guid)) {
    // Maps the list GUID to the admitted option keys, for example "L1" to "steel".
    OptionFilter filter{{wanted->listGUID, {wanted->optionKey}}};
    const auto cases = StudyCase::create(tree(), filter);
    if (!cases.empty() && holdsOption(cases[0]->getSelections(), *wanted)) {
      expected = cases[0]->getSelections();
    }
  }
  if (textOf(found) != textOf(expected)) {
    finding("the look-up is not the first admitted case", guid + "\n" + textOf(found));
  }
}

void checkCompose(const std::string& input) {
  std::string texts[3];
  std::size_t start = 0;
  for (std::string& text : texts) {
    const std::size_t end = input.find('\n', start);
    // When lines run out, start moves to the end of the input, where substr gives an empty text
    // instead of throwing. "a\nb" thus yields "a", "b" and "".
    if (end == std::string::npos) {
      text = input.substr(start);
      start = input.size();
    } else {
      text = input.substr(start, end - start);
      start = end + 1;
    }
  }
  // With an empty id the third text becomes the key through the name. The plain join must hold for
  // any texts: empty input gives "::".
  const std::string guid = composed(texts[0], texts[1], "", texts[2]);
  if (guid != texts[0] + ":" + texts[1] + ":" + texts[2]) finding("composed text", guid);
  const auto parts = Impl::splitOptionSelectionGUID(guid);
  // Texts with a colon or nothing in them are exempt, since "a:b", "c" and "d" join to a text with
  // four parts.
  if (isPart(texts[0]) && isPart(texts[1]) && isPart(texts[2])) {
    if (!parts || !sameParts(*parts, Parts{texts[0], texts[1], texts[2]})) {
      finding("plain parts do not come back", guid);
    }
  }
  // The option's id is its key; only an empty id falls back to the name.
  if (!texts[2].empty() && composed(texts[0], texts[1], texts[2], "other") != guid) {
    finding("the key of an option with an id", guid);
  }
}

}  // namespace

// Runs once before the first input; capturing has to start here so that checkLogEntries has
// entries to look at.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Brevant::Fuzz::captureLogsOnly();
  return 0;
}

// A finding aborts the process, so returning means every check held. Exceptions are not caught
// here: one that leaves a check ends the run too. The log check comes last to cover the entries of
// all three.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(Brevant::Fuzz::asText(data, size));
  checkSplit(input);
  checkLookUp(input);
  checkCompose(input);
  Brevant::Fuzz::checkLogEntries();
  return 0;
}
