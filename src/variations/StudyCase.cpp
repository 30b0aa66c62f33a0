/*
 * Turns a study case's tree of selections into flat lists of parameter values and option details,
 * into JSON, or into a changed copy of a spec, and builds cases from text, documents or
 * variations. Two recursive walks do the flattening; each carries a path of the options being
 * visited, so a tree that reaches itself is refused. Applying a case first gathers and checks the
 * values, then clones the spec and writes to the clone. The creation overloads end in the
 * implementation class at the bottom, whose enumerating overload makes one named case for each
 * selection list it receives.
 */
#include <brevant/variations/impl/StudyCase.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>

#include <brevant/foundation/ParameterWriter.h>
#include <brevant/variations/ParameterValueSelection.h>
#include <brevant/variations/VariationOptionSelection.h>

#include "foundation/ClassRegistry.h"
#include "foundation/DocumentWriter.h"
#include "foundation/EntityJson.h"
#include "foundation/JsonReading.h"
#include "foundation/WalkPath.h"
#include "variations/CaseGeneration.h"
#include "variations/ComposedGUID.h"

namespace Brevant {

namespace {

// Holds `option` on the walk's path, refusing a tree that contains itself or
// nests too deep.
Impl::PathEntry enterOptionSelection(Impl::WalkPath& path, const VariationOptionSelection& option) {
  // The text is built in a callback that holds the option by reference, so no message is put
  // together unless the callback is called.
  return Impl::PathEntry(
      path, &option,
      [&option] {
        return "StudyCase: the selection tree contains itself: selection '" + option.getGUID() +
               "' is reachable from its own dependent selections";
      },
      Impl::WalkedTree::Selections);
}

// Walks depth first and puts an option's own values before those of its dependents. An option with
// values a and b and one dependent parameter selection with value c appends a, b, c. A null
// selection fails both casts and adds nothing.
void collectParameterValues(const std::shared_ptr<VariationSelection>& selection,
                            std::vector<std::shared_ptr<ParameterValue>>& out,
                            Impl::WalkPath& path) {
  if (auto option = std::dynamic_pointer_cast<VariationOptionSelection>(selection)) {
    // Must stay a named local: an unnamed temporary would end at the semicolon, before the
    // dependents below are walked.
    const Impl::PathEntry entry = enterOptionSelection(path, *option);
    for (auto& value : option->getParameterValues()) out.push_back(std::move(value));
    for (const auto& dependent : option->getDependentSelections()) {
      collectParameterValues(dependent, out, path);
    }
  } else if (auto parameter = std::dynamic_pointer_cast<ParameterValueSelection>(selection)) {
    // A null value is passed on as it is; applyToSpec tests for it.
    out.push_back(parameter->getParameterValue());
  }
}

// `parent` is the name of the enclosing option, and is empty for a selection at the top of the
// case.
void collectDetails(const std::shared_ptr<VariationSelection>& selection, const std::string& parent,
                    std::vector<std::shared_ptr<VariationOptionDetails>>& out,
                    Impl::WalkPath& path) {
  if (auto option = std::dynamic_pointer_cast<VariationOptionSelection>(selection)) {
    const Impl::PathEntry entry = enterOptionSelection(path, *option);
    const std::string name = option->getName();
    // An option whose GUID does not split gets no entry of its own, but its dependents are still
    // visited and still name it as their parent.
    if (const auto parts = Impl::splitOptionSelectionGUID(option->getGUID())) {
      out.push_back(VariationOptionDetails::create(parts->listGUID, parts->optionKey, name,
                                                   parts->listName, parent));
    }
    for (const auto& dependent : option->getDependentSelections()) {
      collectDetails(dependent, name, out, path);
    }
  } else if (auto parameter = std::dynamic_pointer_cast<ParameterValueSelection>(selection)) {
    // A parameter has no option key and no separate list name, so its own GUID takes the list
    // GUID's place and both texts stay empty.
    out.push_back(VariationOptionDetails::create(parameter->getGUID(), std::string(),
                                                 parameter->getName(), std::string(), parent));
  }
}

// "StudyCase_" and the index, allocated at its length (a short string grown
// by concatenation or `reserve` takes twice its room).
std::string caseName(std::int32_t index) {
  static constexpr char kPrefix[] = "StudyCase_";
  // sizeof counts the terminating zero, so the ten visible characters are 11 - 1.
  constexpr std::size_t kPrefixLength = sizeof kPrefix - 1;
  // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion cannot run out
  // of room and its error code needs no test.
  char digits[16];
  const auto written = std::to_chars(std::begin(digits), std::end(digits), index);
  std::string name(kPrefixLength + static_cast<std::size_t>(written.ptr - digits), '\0');
  // The inner copy returns the position just after the prefix, where the digits go. Index 42 gives
  // 10 + 2 = 12 characters, "StudyCase_42".
  std::copy(digits, written.ptr, std::copy(kPrefix, kPrefix + kPrefixLength, name.begin()));
  return name;
}

// A clone that is released unless the caller takes it.
class SpecGuard {
 public:
  explicit SpecGuard(OV::Spec spec) : spec_(spec) {}
  ~SpecGuard() {
    // Nothing is destroyed after release(), nor for a spec without a root or a handle.
    if (!released_ && spec_.getRoot() != nullptr && spec_.getHandle() != OV::kNoHandle) {
      spec_.destroy();
    }
  }
  // Two guards over one clone would both destroy it.
  SpecGuard(const SpecGuard&) = delete;
  SpecGuard& operator=(const SpecGuard&) = delete;
  OV::Spec& get() { return spec_; }
  OV::Spec release() {
    released_ = true;
    return spec_;
  }

 private:
  OV::Spec spec_;
  bool released_ = false;
};

}  // namespace

std::vector<std::shared_ptr<ParameterValue>> StudyCase::getParameterValues() const {
  std::vector<std::shared_ptr<ParameterValue>> values;
  // One path serves all selections of this call, and a new call starts with an empty one.
  Impl::WalkPath path;
  for (const auto& selection : getSelections()) collectParameterValues(selection, values, path);
  return values;
}

OV::Spec StudyCase::applyToSpec(OV::Spec spec) const {
  const std::vector<std::shared_ptr<ParameterValue>> values = getParameterValues();
  // All values are checked before the clone is made, so a refused case costs no clone.
  for (const auto& value : values) {
    if (!value) {
      throw std::invalid_argument("study case '" + getName() +
                                  "' holds a selection without a parameter value");
    }
  }
  // Changes go to the clone. If applying a value throws, the guard destroys the half-changed clone
  // on the way out.
  SpecGuard result(spec.clone());
  // Values are applied in walk order, so an option's own values come before those of its dependent
  // selections.
  for (const auto& value : values) {
    Impl::applyParameterValueToSpec(result.get(), value, value->getValue());
  }
  // Released only after the last value is applied; from here the caller has to destroy the spec.
  return result.release();
}

void StudyCase::addToJSON(json& target) const {
  Impl::writeEntityArray(target["selections"], getSelections());
}

void StudyCase::toJSON(json& target) const {
  const Impl::DocumentWriter writer;
  // Made aside: a selection tree refused further down leaves the target as it was.
  json document = createJSON();
  GenericNamedUniquelyIdentified::addToJSON(document);
  // The qualified name calls this class's version even if a subclass overrides addToJSON.
  StudyCase::addToJSON(document);
  writer.handOver(document, target);
}

// Reads the key that addToJSON writes; the two must change together.
void StudyCase::fromJSON(const json& document,
                         std::vector<std::shared_ptr<VariationSelection>>& selections) {
  Impl::appendEntityArray(document, "selections", selections);
}

std::shared_ptr<StudyCase> StudyCase::create(
    std::string guid, std::string name,
    const std::vector<std::shared_ptr<VariationSelection>>& selections) {
  return std::make_shared<Impl::StudyCase>(std::move(guid), std::move(name), selections);
}

std::shared_ptr<StudyCase> StudyCase::create(
    std::string guid, std::string name,
    std::initializer_list<std::shared_ptr<VariationSelection>> selections) {
  // Elements of an initializer list are const, so the pointers are copied into a vector, not
  // moved.
  return create(std::move(guid), std::move(name),
                std::vector<std::shared_ptr<VariationSelection>>(selections));
}

std::shared_ptr<StudyCase> StudyCase::create(const json& document) {
  const Impl::DocumentReader reader(document);
  std::string guid, name;
  std::map<std::string, json> fields;
  GenericNamedUniquelyIdentified::fromJSON(document, guid, name, fields);
  std::vector<std::shared_ptr<VariationSelection>> selections;
  fromJSON(document, selections);
  auto created = create(std::move(guid), std::move(name), selections);
  // Generic fields are not creation arguments, so they are added once the case exists.
  Impl::forEachAddGenericField(*created, fields);
  return created;
}

std::vector<std::shared_ptr<StudyCase>> StudyCase::create(
    const std::vector<std::shared_ptr<StudyVariation>>& variations) {
  // The filter parameter is a non-const reference and needs a named object; the `true` below asks
  // for every case to be accepted.
  OptionFilter none;
  std::vector<std::shared_ptr<StudyCase>> cases;
  Impl::StudyCase::create(variations, none, true, cases);
  return cases;
}

std::vector<std::shared_ptr<StudyCase>> StudyCase::create(
    const std::vector<std::shared_ptr<StudyVariation>>& variations, OptionFilter& filter) {
  std::vector<std::shared_ptr<StudyCase>> cases;
  Impl::StudyCase::create(variations, filter, false, cases);
  return cases;
}

namespace Impl {

StudyCase::StudyCase(std::string guidText, std::string nameText) {
  setGUID(std::move(guidText));
  setName(std::move(nameText));
}

StudyCase::StudyCase(std::string guidText, std::string nameText,
                     std::vector<std::shared_ptr<VariationSelection>> list)
    // Cases are made by the million: no throw-away GUID when this is the
    // most-derived class (a subclass builds the identity itself, and the body
    // sets it either way).
    : Impl::UniquelyIdentified(std::string(), ExactGUID{}) {
  setGUID(std::move(guidText));
  setName(std::move(nameText));
  // A list without nulls is moved in whole. Otherwise each element goes through addSelection,
  // which drops nulls: {a, null, b} reserves room for three and ends as {a, b}.
  if (std::find(list.begin(), list.end(), nullptr) == list.end()) {
    selections = std::move(list);  // nothing to drop: take the list as it is
    return;
  }
  selections.reserve(list.size());
  for (auto& selection : list) addSelection(std::move(selection));
}

StudyCase& StudyCase::operator=(const StudyCase& other) {
  if (this != &other) {
    Impl::GenericNamedUniquelyIdentified::operator=(other);
    // Copies the pointers only, so both cases then share the same selection objects.
    selections = other.selections;
  }
  return *this;
}

StudyCase& StudyCase::operator=(StudyCase&& other) noexcept {
  if (this != &other) {
    Impl::GenericNamedUniquelyIdentified::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    selections = std::move(other.selections);
    // A moved-from vector is valid but its contents are unspecified; clearing makes it certainly
    // empty.
    other.selections.clear();
  }
  return *this;
}

void StudyCase::addSelection(std::shared_ptr<VariationSelection> selection) {
  if (selection) selections.push_back(std::move(selection));
}

std::vector<std::shared_ptr<Brevant::VariationOptionDetails>> StudyCase::getVariationOptionDetails()
    const {
  std::vector<std::shared_ptr<Brevant::VariationOptionDetails>> details;
  Impl::WalkPath path;
  for (const auto& selection : getSelections()) {
    collectDetails(selection, std::string(), details, path);
  }
  return details;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): works on a snapshot of the list
void StudyCase::create(std::vector<std::shared_ptr<Brevant::StudyVariation>> variations,
                       OptionFilter& filter, bool acceptAll,
                       std::vector<std::shared_ptr<Brevant::StudyCase>>& out) {
  // Every refusal is raised here, before anything is made.
  const CaseEnumerator enumerator(variations, filter, acceptAll);
  // Marks where the new cases begin. If `out` held 2 cases and the failure comes after 5 more, the
  // handler erases from position 2 and the first 2 remain.
  const std::size_t kept = out.size();
  out.reserve(kept + enumerator.size());
  try {
    // Numbering starts at 0 in each call, whatever `out` already holds.
    std::int32_t index = 0;
    enumerator.forEach([&out, &index](SelectionList&& selections) {
      out.push_back(std::make_shared<StudyCase>(UniquelyIdentified::generateGUID(), caseName(index),
                                                std::move(selections)));
      ++index;
      return true;
    });
  } catch (...) {
    // Out of memory part way: `out` is left as it was.
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(kept), out.end());
    throw;
  }
}

}  // namespace Impl
}  // namespace Brevant
