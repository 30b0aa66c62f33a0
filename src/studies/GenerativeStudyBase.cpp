#include <brevant/studies/impl/GenerativeStudyBase.h>

#include "foundation/ClassRegistry.h"
#include "foundation/DocumentWriter.h"
#include "foundation/EnumTables.h"
#include "foundation/JsonReading.h"
#include "foundation/TakeOver.h"
#include "studies/StudyBaseFields.h"

namespace Brevant {

void GenerativeStudyBase::toJSON(json& target) const {
  const Impl::DocumentWriter writer;
  json document = createJSON();
  GenericEntity::addToJSON(document);
  NamedUniquelyIdentified::addToJSON(document);
  GenerativeSetup::addToJSON(document);
  GenerativeStudyBase::addToJSON(document);
  writer.handOver(document, target);
}

void GenerativeStudyBase::addToJSON(json& target) const {
  std::string state = getStateGUID();
  // An empty state is left out, and fromJSON turns the absent key into "-1": a study written with
  // state "" is read back with "-1".
  if (!state.empty()) target["stateGUID"] = std::move(state);
  target["unitSystem"] = getUnitsSystem();
  json& types = target["analysisTypes"];
  // Makes a study without types write [] and not null, which fromJSON could not read as a list.
  types = json::array();
  for (auto& type : getAnalysisTypes()) types.push_back(std::move(type));
}

void GenerativeStudyBase::fromJSON(const json& document, std::string& stateGUID,
                                   std::vector<std::string>& analysisTypes,
                                   StudyUnitsSystem& unitsSystem) {
  // Stands when the document has no "stateGUID"; the other two keys are required.
  stateGUID = "-1";
  Impl::getOptionalField(document, "stateGUID", stateGUID);
  analysisTypes = document.at("analysisTypes").get<std::vector<std::string>>();
  unitsSystem = Impl::enumFromText<StudyUnitsSystem>(document.at("unitSystem"));
}

std::shared_ptr<GenerativeStudyBase> GenerativeStudyBase::create(const json& document) {
  const Impl::DocumentReader reader(document);
  Impl::StudyBaseFields base = Impl::readStudyBaseFields(document);
  auto study = std::make_shared<Impl::GenerativeStudyBase>(
      std::move(base.guid), std::move(base.stateGUID), std::move(base.name), base.orvaneVersion,
      base.clientVersion, base.compatibilityTags, base.analysisTypes, base.unitsSystem);
  Impl::forEachAddGenericField(*study, base.genericFields);
  return study;
}

std::shared_ptr<GenerativeStudyBase> GenerativeStudyBase::create(
    std::string guid, std::string stateGUID, std::string name, const OV::VersionInfo& orvaneVersion,
    const ClientVersionInfo& clientVersion,
    const std::map<std::string, std::string>& compatibilityTags,
    const std::vector<std::string>& analysisTypes, StudyUnitsSystem unitsSystem) {
  return std::make_shared<Impl::GenerativeStudyBase>(std::move(guid), std::move(stateGUID),
                                                     std::move(name), orvaneVersion, clientVersion,
                                                     compatibilityTags, analysisTypes, unitsSystem);
}

namespace Impl {

GenerativeStudyBase::GenerativeStudyBase(std::string guid, std::string stateGUIDText,
                                         std::string name, const OV::VersionInfo& orvaneVersion,
                                         const ClientVersionInfo& clientVersion,
                                         const std::map<std::string, std::string>& tags,
                                         const std::vector<std::string>& types,
                                         StudyUnitsSystem units)
    : Impl::GenerativeSetup(std::move(guid), std::move(name), orvaneVersion, clientVersion, tags),
      unitsSystem(units),
      stateGUID(std::move(stateGUIDText)) {
  // During construction this call cannot reach an override in a more-derived class.
  for (const std::string& type : types) addAnalysisType(type);
}

GenerativeStudyBase& GenerativeStudyBase::operator=(GenerativeStudyBase&& other) noexcept {
  if (this != &other) {
    Impl::GenerativeSetup::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    Impl::GenericEntity::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    analysisTypes = takeOverContents(other.analysisTypes);
    // Copied, not taken over: `other` keeps its unit system.
    unitsSystem = other.unitsSystem;
    stateGUID = takeOverContents(other.stateGUID);
  }
  return *this;
}

}  // namespace Impl
}  // namespace Brevant
