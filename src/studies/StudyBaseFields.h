#pragma once

// The fields both study-base documents hold, read once for either class.

#include <map>
#include <string>
#include <vector>

#include <brevant/foundation/Enums.h>
#include <brevant/foundation/Json.h>
#include <brevant/studies/ClientVersionInfo.h>
#include <ov/VersionInfo.h>

namespace Brevant::Impl {

struct StudyBaseFields {
  std::string guid;
  std::string name;
  std::map<std::string, json> genericFields;
  OV::VersionInfo orvaneVersion;
  ClientVersionInfo clientVersion;
  std::map<std::string, std::string> compatibilityTags;
  std::string stateGUID;
  std::vector<std::string> analysisTypes;
  StudyUnitsSystem unitsSystem = StudyUnitsSystem::NONE_UNITS;
};

/// Reads identity, generic fields, set-up and study-base keys, in this
/// order; the first failing key raises the JSON library's error.
StudyBaseFields readStudyBaseFields(const json& document);

}  // namespace Brevant::Impl
