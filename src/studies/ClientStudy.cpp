/*
 * Holds a study on the client side: its model, spec, variations, local results, and files and
 * viewables attached by name. Every constructor ends up in setDefaults, which fills in a state
 * GUID and a units system where none was given. The attach methods replace an entry of the same
 * name, whereas the add methods append and skip null pointers.
 */
#include <brevant/studies/impl/ClientStudy.h>

#include "foundation/TakeOver.h"

namespace Brevant::Impl {

ClientStudy::ClientStudy() { setDefaults(); }

// The initializers pass copies of the parameters because the body reads them again; only the body
// may move them out.
ClientStudy::ClientStudy(std::string guid, std::string stateGUIDText, std::string name,
                         OV::VersionInfo orvaneVersionValue, ClientVersionInfo clientVersionValue,
                         const std::map<std::string, std::string>& tags,
                         std::vector<std::string> types, StudyUnitsSystem units)
    // These build the virtual bases only when this class is the most-derived.
    : Impl::GenerativeSetup(guid, name, orvaneVersionValue, clientVersionValue, tags),
      Impl::GenerativeStudyBase(guid, stateGUIDText, name, orvaneVersionValue, clientVersionValue,
                                tags, {}, units) {
  // Again through the bases, since a more-derived class may have built them;
  // the analysis types replace what that class gave them, so none is doubled.
  setGUID(std::move(guid));
  Impl::Named::setName(std::move(name));
  Impl::GenerativeStudyBase::setStateGUID(std::move(stateGUIDText));
  orvaneVersion = std::move(orvaneVersionValue);
  clientVersion = std::move(clientVersionValue);
  compatibilityTags = tags;
  analysisTypes = std::move(types);
  setUnitsSystem(units);
  // Must come last, as it tests the values just stored: an empty stateGUIDText with NONE_UNITS
  // ends as a generated GUID with OV_UNITS. Run earlier, its choices would be overwritten by those
  // arguments.
  setDefaults();
}

ClientStudy::ClientStudy(std::string guid, std::string stateGUIDText, std::string name,
                         OV::VersionInfo orvaneVersionValue, ClientVersionInfo clientVersionValue,
                         const std::map<std::string, std::string>& tags,
                         std::vector<std::string> types,
                         std::shared_ptr<Brevant::ClientModel> modelValue, OV::Spec specValue,
                         StudyUnitsSystem units)
    : ClientStudy(std::move(guid), std::move(stateGUIDText), std::move(name),
                  std::move(orvaneVersionValue), std::move(clientVersionValue), tags,
                  std::move(types), units) {
  // The delegated constructor has finished by now, defaults included. The model is stored
  // unchecked, so it may be null.
  model = std::move(modelValue);
  spec = specValue;
}

ClientStudy& ClientStudy::operator=(ClientStudy&& other) noexcept {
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

// Values already set are kept, so a caller's own state GUID and units survive.
void ClientStudy::setDefaults() {
  if (getStateGUID().empty()) {
    Impl::GenerativeStudyBase::setStateGUID(Brevant::UniquelyIdentified::generateGUID());
  }
  if (getUnitsSystem() == StudyUnitsSystem::NONE_UNITS) setUnitsSystem(StudyUnitsSystem::OV_UNITS);
}

void ClientStudy::attachViewable(std::string viewableName, std::string path) {
  // Attaching "a" with path "x" and then with "y" leaves one entry, "y".
  viewables.insert_or_assign(std::move(viewableName), std::move(path));
}

void ClientStudy::attachFile(std::string fileName, std::string path) {
  attachedFiles.insert_or_assign(std::move(fileName), std::move(path));
}

void ClientStudy::addVariation(std::shared_ptr<Brevant::StudyVariation> variation) {
  // Null is dropped without an error, but the same variation added twice is held twice, in the
  // order of the calls.
  if (variation) variations.push_back(std::move(variation));
}

void ClientStudy::addLocalResult(std::shared_ptr<Brevant::ClientStudyResult> result) {
  if (result) localResults.push_back(std::move(result));
}

}  // namespace Brevant::Impl
