#include <brevant/studies/impl/BrevantStudyBase.h>

#include "foundation/ClassRegistry.h"
#include "foundation/DocumentWriter.h"
#include "foundation/EnumTables.h"
#include "foundation/JsonReading.h"
#include "foundation/TakeOver.h"
#include "studies/StudyBaseFields.h"

namespace Brevant {

void BrevantStudyBase::toJSON(json& target) const {
  const Impl::DocumentWriter writer;
  json document;
  GenerativeStudyBase::toJSON(document);
  BrevantStudyBase::addToJSON(document);
  writer.handOver(document, target);
}

void BrevantStudyBase::addToJSON(json& target) const {
  to_json(target["versionInfo"], getVersionInfo());
  json& list = target["permissions"];
  // Set to an array before the loop, so that a study without permissions writes [] and not null.
  list = json::array();
  for (auto& permission : getPermissions()) list.push_back(std::move(permission));
  target["state"] = getState();
  target["contextInfo"] = getContextInfo();
}

// All four keys are required, and at() throws when one is missing. The state is still plain text
// here; create turns it into a StudyState.
void BrevantStudyBase::fromJSON(const json& document, CloudVersion& versionInfo, std::string& state,
                                std::vector<std::string>& permissions, std::string& contextInfo) {
  from_json(document.at("versionInfo"), versionInfo);
  contextInfo = document.at("contextInfo").get<std::string>();
  permissions = document.at("permissions").get<std::vector<std::string>>();
  state = document.at("state").get<std::string>();
}

std::shared_ptr<BrevantStudyBase> BrevantStudyBase::create(const json& document) {
  const Impl::DocumentReader reader(document);
  Impl::StudyBaseFields base = Impl::readStudyBaseFields(document);
  CloudVersion versionInfo;
  std::string stateText;
  std::vector<std::string> permissions;
  std::string contextInfo;
  BrevantStudyBase::fromJSON(document, versionInfo, stateText, permissions, contextInfo);

  auto study = std::make_shared<Impl::BrevantStudyBase>(
      std::move(base.guid), std::move(base.stateGUID), std::move(base.name), base.orvaneVersion,
      base.clientVersion, base.compatibilityTags, base.analysisTypes, base.unitsSystem,
      convertStudyState(std::move(stateText)), versionInfo, permissions, std::move(contextInfo));
  Impl::forEachAddGenericField(*study, base.genericFields);
  return study;
}

// Takes the larger arguments by reference and the texts by value, which lets a caller's temporary
// strings be moved all the way into the study.
std::shared_ptr<BrevantStudyBase> BrevantStudyBase::create(
    std::string guid, std::string stateGUID, std::string name, const OV::VersionInfo& orvaneVersion,
    const ClientVersionInfo& clientVersion,
    const std::map<std::string, std::string>& compatibilityTags,
    const std::vector<std::string>& analysisTypes, StudyUnitsSystem unitsSystem,
    const CloudVersion& versionInfo, StudyState state, const std::vector<std::string>& permissions,
    std::string contextInfo) {
  return std::make_shared<Impl::BrevantStudyBase>(
      std::move(guid), std::move(stateGUID), std::move(name), orvaneVersion, clientVersion,
      compatibilityTags, analysisTypes, unitsSystem, state, versionInfo, permissions,
      std::move(contextInfo));
}

namespace Impl {

BrevantStudyBase::BrevantStudyBase(std::string guid, std::string stateGUIDText, std::string name,
                                   const OV::VersionInfo& orvaneVersionValue,
                                   const ClientVersionInfo& clientVersionValue,
                                   const std::map<std::string, std::string>& tags,
                                   const std::vector<std::string>& types, StudyUnitsSystem units,
                                   StudyState stateValue, const CloudVersion& version,
                                   const std::vector<std::string>& permissionList,
                                   std::string context)
    : versionInfo(version),
      permissions(permissionList),
      contextInfo(std::move(context)),
      state(stateValue) {
  // Through the bases, since a more-derived class may have built them.
  setGUID(std::move(guid));
  setName(std::move(name));
  Impl::GenerativeStudyBase::setStateGUID(std::move(stateGUIDText));
  setOrvaneVersion(orvaneVersionValue);
  setClientVersionInfo(clientVersionValue);
  setCompatibilityTags(tags);
  // Types are added one at a time, in the order of the list.
  for (const std::string& type : types) addAnalysisType(type);
  setUnitsSystem(units);
}

// The check for self-assignment matters because the members are taken out of `other`: without it a
// study assigned to itself could lose its contents. The base goes first, then the members declared
// here.
BrevantStudyBase& BrevantStudyBase::operator=(BrevantStudyBase&& other) noexcept {
  if (this != &other) {
    Impl::GenerativeStudyBase::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    versionInfo = std::move(other.versionInfo);
    permissions = takeOverContents(other.permissions);
    contextInfo = takeOverContents(other.contextInfo);
    // A plain enum value, so the source keeps its state while its permissions and context are
    // taken over.
    state = other.state;
  }
  return *this;
}

}  // namespace Impl
}  // namespace Brevant
