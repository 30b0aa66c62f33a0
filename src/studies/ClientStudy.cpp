/*
 * Keeps the client-side parts of a study, namely its model, spec, variations, local results and
 * attached paths, on top of the generative study base. The constructors first let the bases store
 * the identity, versions and units, then run setDefaults, which reads those values back through
 * the getters and fills the gaps. The attach and add methods afterwards grow the collections one
 * entry at a time.
 */
#include <brevant/studies/impl/ClientStudy.h>

#include "foundation/TakeOver.h"

namespace Brevant::Impl {

ClientStudy::ClientStudy() { setDefaults(); }

// NOLINTBEGIN(performance-unnecessary-value-param): the interface takes these by value
ClientStudy::ClientStudy(std::string guid, std::string stateGUIDText, std::string name,
                         OV::VersionInfo orvaneVersionValue, ClientVersionInfo clientVersionValue,
                         const std::map<std::string, std::string>& tags,
                         std::vector<std::string> types, StudyUnitsSystem units)
    : Impl::GenerativeSetup(guid, name, orvaneVersionValue, clientVersionValue, tags),
      Impl::GenerativeStudyBase(std::move(guid), std::move(stateGUIDText), std::move(name),
                                orvaneVersionValue, clientVersionValue, tags, types, units) {
  // Must follow the base initialisers: with an empty state GUID and NONE_UNITS passed in, the
  // study ends up with a generated GUID and OV_UNITS.
  setDefaults();
}
// NOLINTEND(performance-unnecessary-value-param)

// NOLINTBEGIN(performance-unnecessary-value-param): the interface takes these by value
ClientStudy::ClientStudy(std::string guid, std::string stateGUIDText, std::string name,
                         OV::VersionInfo orvaneVersionValue, ClientVersionInfo clientVersionValue,
                         const std::map<std::string, std::string>& tags,
                         std::vector<std::string> types,
                         std::shared_ptr<Brevant::ClientModel> modelValue, OV::Spec specValue,
                         StudyUnitsSystem units)
    : Impl::GenerativeSetup(guid, name, orvaneVersionValue, clientVersionValue, tags),
      Impl::GenerativeStudyBase(std::move(guid), std::move(stateGUIDText), std::move(name),
                                orvaneVersionValue, clientVersionValue, tags, types, units),
      model(std::move(modelValue)),
      spec(specValue) {
  setDefaults();
}
// NOLINTEND(performance-unnecessary-value-param)

ClientStudy& ClientStudy::operator=(ClientStudy&& other) noexcept {
  // Without this test a self-move would move the members onto themselves and could lose their
  // contents.
  if (this != &other) {
    Impl::GenerativeStudyBase::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    clientConfiguration = std::move(other.clientConfiguration);
    localResults = takeOverContents(other.localResults);
    variations = takeOverContents(other.variations);
    attachedFiles = takeOverContents(other.attachedFiles);
    viewables = takeOverContents(other.viewables);
    model = std::move(other.model);
    spec = other.spec;
  }
  return *this;
}

// Replaces only an empty state GUID and NONE_UNITS; values the caller supplied stay, so a second
// call changes nothing.
void ClientStudy::setDefaults() {
  if (getStateGUID().empty()) {
    Impl::GenerativeStudyBase::setStateGUID(Brevant::UniquelyIdentified::generateGUID());
  }
  if (getUnitsSystem() == StudyUnitsSystem::NONE_UNITS) setUnitsSystem(StudyUnitsSystem::OV_UNITS);
}

void ClientStudy::attachViewable(std::string viewableName, std::string path) {
  // Names are unique keys: attaching "a" with path p1 and then with p2 leaves one entry, p2.
  viewables.insert_or_assign(std::move(viewableName), std::move(path));
}

void ClientStudy::attachFile(std::string fileName, std::string path) {
  attachedFiles.insert_or_assign(std::move(fileName), std::move(path));
}

void ClientStudy::addVariation(std::shared_ptr<Brevant::StudyVariation> variation) {
  // A null variation is ignored without an error, so this method never stores null; the same
  // variation added twice is kept twice.
  if (variation) variations.push_back(std::move(variation));
}

void ClientStudy::addLocalResult(std::shared_ptr<Brevant::ClientStudyResult> result) {
  if (result) localResults.push_back(std::move(result));
}

}  // namespace Brevant::Impl
