#include <brevant/studies/impl/BrevantStudyBase.h>

#include "foundation/EnumTables.h"
#include "foundation/JsonReading.h"
#include "foundation/TakeOver.h"

namespace Brevant {

void BrevantStudyBase::toJSON(json& target) const {
  json document = createJSON();
  GenericEntity::addToJSON(document);
  NamedUniquelyIdentified::addToJSON(document);
  GenerativeSetup::addToJSON(document);
  GenerativeStudyBase::addToJSON(document);
  BrevantStudyBase::addToJSON(document);
  target = std::move(document);
}

void BrevantStudyBase::addToJSON(json& target) const {
  to_json(target["versionInfo"], getVersionInfo());
  json& list = target["permissions"];
  list = json::array();
  for (auto& permission : getPermissions()) list.push_back(std::move(permission));
  target["state"] = getState();
  target["contextInfo"] = getContextInfo();
}

void BrevantStudyBase::fromJSON(const json& document, CloudVersion& versionInfo, std::string& state,
                                std::vector<std::string>& permissions, std::string& contextInfo) {
  from_json(document.at("versionInfo"), versionInfo);
  contextInfo = document.at("contextInfo").get<std::string>();
  permissions = document.at("permissions").get<std::vector<std::string>>();
  state = document.at("state").get<std::string>();
}

std::shared_ptr<BrevantStudyBase> BrevantStudyBase::create(const json& document) {
  std::string guid;
  std::string name;
  NamedUniquelyIdentified::fromJSON(document, guid, name);
  std::map<std::string, json> fields;
  GenericEntity::fromJSON(document, fields);
  OV::VersionInfo orvaneVersion;
  ClientVersionInfo clientVersion;
  std::map<std::string, std::string> tags;
  GenerativeSetup::fromJSON(document, orvaneVersion, clientVersion, tags);
  std::string stateGUID;
  std::vector<std::string> analysisTypes;
  StudyUnitsSystem units = StudyUnitsSystem::NONE_UNITS;
  GenerativeStudyBase::fromJSON(document, stateGUID, analysisTypes, units);
  CloudVersion versionInfo;
  std::string stateText;
  std::vector<std::string> permissions;
  std::string contextInfo;
  BrevantStudyBase::fromJSON(document, versionInfo, stateText, permissions, contextInfo);

  auto study = std::make_shared<Impl::BrevantStudyBase>(
      std::move(guid), std::move(stateGUID), std::move(name), orvaneVersion, clientVersion, tags,
      analysisTypes, units, convertStudyState(std::move(stateText)), versionInfo, permissions,
      std::move(contextInfo));
  Impl::forEachAddGenericField(*study, fields);
  return study;
}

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
  for (const std::string& type : types) addAnalysisType(type);
  setUnitsSystem(units);
}

BrevantStudyBase& BrevantStudyBase::operator=(BrevantStudyBase&& other) noexcept {
  if (this != &other) {
    Impl::GenerativeStudyBase::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    versionInfo = std::move(other.versionInfo);
    permissions = takeOverContents(other.permissions);
    contextInfo = takeOverContents(other.contextInfo);
    state = other.state;
  }
  return *this;
}

}  // namespace Impl
}  // namespace Brevant
