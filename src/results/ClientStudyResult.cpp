/*
 * Builds the result of a client study for one chosen selection. The factories first look up the
 * matching selections among the study's variations, return null when there are none, and otherwise
 * construct the implementation object. Its constructors fill identity, selections, study and
 * generation details through populateData, optionally collect result parameters for a spec, and
 * set the state to Created last. Values can be added later to the combined load case, and
 * viewables can be attached by name.
 */
#include <brevant/results/impl/ClientStudyResult.h>

#include <stdexcept>

#include <brevant/studies/ClientStudy.h>

#include "foundation/DocumentWriter.h"
#include "results/CombinedLoadCase.h"
#include "results/SelectionLookup.h"

namespace Brevant {

namespace {

using Selections = std::vector<std::shared_ptr<VariationSelection>>;

// Returns the pointer so that it can be checked while being assigned. populateData checks again,
// because the Impl constructors do not go through the lookup.
std::shared_ptr<ClientStudy> requireStudy(std::shared_ptr<ClientStudy> study) {
  if (!study) throw std::invalid_argument("ClientStudyResult: the study must not be empty");
  return study;
}

// Separates two outcomes: a null study or selection throws, while a selection with no match gives
// an empty list, which the factories turn into a null result.
Selections createSelectionsFromSelectionGUID(const std::shared_ptr<ClientStudy>& study,
                                             const std::shared_ptr<VariationSelection>& selection) {
  requireStudy(study);
  if (!selection) {
    throw std::invalid_argument("ClientStudyResult: the selection must not be empty");
  }
  return Impl::findCaseSelections(study->getVariations(), *selection);
}

}  // namespace

void ClientStudyResult::toJSON(json& target) const {
  const Impl::DocumentWriter writer;
  json document = createJSON();
  // Adds the generic named and identified fields; the study, load case results and viewables are
  // not added here.
  GenericNamedUniquelyIdentified::addToJSON(document);
  writer.handOver(document, target);
}

// NOLINTBEGIN(performance-unnecessary-value-param): the interface takes it by value
std::shared_ptr<ClientStudyResult> ClientStudyResult::create(
    std::string guid, std::string name, std::shared_ptr<ClientStudy> study,
    const OVTaskRunInfo& runInfo, std::shared_ptr<VariationSelection> selection) {
  // Has to run before the study is moved into the constructor call below.
  Selections selections = createSelectionsFromSelectionGUID(study, selection);
  if (selections.empty()) return nullptr;
  return std::make_shared<Impl::ClientStudyResult>(
      std::move(guid), std::move(name), std::move(study), runInfo, std::move(selections));
}
// NOLINTEND(performance-unnecessary-value-param)

// NOLINTBEGIN(performance-unnecessary-value-param): the interface takes it by value
std::shared_ptr<ClientStudyResult> ClientStudyResult::create(
    std::string guid, std::string name, std::shared_ptr<ClientStudy> study,
    const OVTaskRunInfo& runInfo, OV::Spec spec,
    std::vector<std::shared_ptr<ParameterValue>> values,
    std::shared_ptr<VariationSelection> selection) {
  // Same lookup and null result as in the overload above; the spec and the values are not looked
  // at unless a match is found.
  Selections selections = createSelectionsFromSelectionGUID(study, selection);
  if (selections.empty()) return nullptr;
  return std::make_shared<Impl::ClientStudyResult>(std::move(guid), std::move(name),
                                                   std::move(study), runInfo, spec,
                                                   std::move(values), std::move(selections));
}
// NOLINTEND(performance-unnecessary-value-param)

namespace Impl {

// NOLINTBEGIN(performance-unnecessary-value-param): the interface takes it by value
ClientStudyResult::ClientStudyResult(std::string guid, std::string name,
                                     std::shared_ptr<Brevant::ClientStudy> owner,
                                     const OVTaskRunInfo& runInfo, Selections selections) {
  populateData(std::move(guid), std::move(name), std::move(owner), runInfo, selections);
  // Set last, so the state becomes Created only once populateData has finished without throwing.
  setState(ResultState::Created);
}
// NOLINTEND(performance-unnecessary-value-param)

// NOLINTBEGIN(performance-unnecessary-value-param): the interface takes these by value
ClientStudyResult::ClientStudyResult(std::string guid, std::string name,
                                     std::shared_ptr<Brevant::ClientStudy> owner,
                                     const OVTaskRunInfo& runInfo, OV::Spec spec,
                                     std::vector<std::shared_ptr<Brevant::ParameterValue>> values,
                                     Selections selections)
    : resultSpec(spec) {
  populateData(std::move(guid), std::move(name), std::move(owner), runInfo, selections);
  for (auto& result : StudyResult::getResultParameters(spec)) {
    // The values go to the combined load case and to no other. With three values, that result
    // receives three and the rest receive none; if no result has that name, the values are not
    // stored.
    if (result->getName() == Impl::kCombinedLoadCase) {
      for (const auto& value : values) result->addParameterValue(value);
    }
    // Moving empties the loop's pointer, so the name test and the added values have to come first.
    loadCaseResults.push_back(std::move(result));
  }
  setState(ResultState::Created);
}
// NOLINTEND(performance-unnecessary-value-param)

ClientStudyResult& ClientStudyResult::operator=(const ClientStudyResult& other) {
  if (this != &other) {
    Impl::StudyResult::operator=(other);
    localGenerationDetails = other.localGenerationDetails;
    // The results are held by pointer, so both objects share them after the copy, just as they
    // share the study.
    loadCaseResults = other.loadCaseResults;
    viewables = other.viewables;
    resultSpec = other.resultSpec;
    study = other.study;
  }
  return *this;
}

ClientStudyResult& ClientStudyResult::operator=(ClientStudyResult&& other) noexcept {
  // Without the guard, self-assignment would clear the object's own load case results and
  // viewables below.
  if (this != &other) {
    Impl::StudyResult::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    localGenerationDetails = std::move(other.localGenerationDetails);
    loadCaseResults = std::move(other.loadCaseResults);
    other.loadCaseResults.clear();
    viewables = std::move(other.viewables);
    other.viewables.clear();
    resultSpec = other.resultSpec;
    // Leaves the source without a study, so getStudyGUID must not be called on it until it is
    // assigned again.
    study = std::move(other.study);
  }
  return *this;
}

void ClientStudyResult::populateData(std::string guid, std::string name,
                                     std::shared_ptr<Brevant::ClientStudy> owner,
                                     const OVTaskRunInfo& runInfo, const Selections& selections) {
  // A caller's GUID is kept as it is; an empty one asks for a new one.
  if (guid.empty()) guid = Brevant::UniquelyIdentified::generateGUID();
  setGUID(std::move(guid));
  setName(std::move(name));
  for (const auto& selection : selections) addSelection(selection);
  // From here on the study is not null, which getStudyGUID relies on when it dereferences it
  // unchecked.
  study = requireStudy(std::move(owner));
  // A study without a client configuration is accepted and simply gets no generation details. They
  // are created last, when name, selections and study are in place.
  if (auto configuration = study->getClientConfiguration()) {
    localGenerationDetails = Brevant::LocalGenerationDetails::create(
        std::move(configuration), runInfo, getVariationOptionDetails());
  }
}

std::string ClientStudyResult::getStudyGUID() const { return study->getGUID(); }

void ClientStudyResult::attachViewable(std::string viewableName, std::string path) {
  // An emplace does not overwrite: attaching a second path under a name already present leaves the
  // first entry as it was.
  viewables.emplace(std::move(viewableName), std::move(path));
}

void ClientStudyResult::addResultParameter(std::shared_ptr<Brevant::ParameterValue> value) {
  for (const auto& result : loadCaseResults) {
    if (result->getName() == Impl::kCombinedLoadCase) {
      result->addParameterValue(std::move(value));
      // Stops at the first match, because the value has been moved away. Without a combined load
      // case the call has no effect, as after the constructor that takes no spec and collects no
      // results.
      return;
    }
  }
}

}  // namespace Impl
}  // namespace Brevant
