#pragma once

#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/GenericEntityStruct.h>
#include <brevant/foundation/Json.h>

namespace Brevant {

/// Study and model identities for the host. A plain record: no class field in
/// its JSON, which always holds "genericFields".
struct BREVANT_API SearchField : GenericEntityStruct {
  std::string studyGUID;
  std::string studyStateGUID;
  std::string studyName;
  std::string modelGUID;
  std::string modelStateGUID;
  std::string modelName;
};

BREVANT_API void to_json(json& j, const SearchField& field);
/// Every key but the optional "genericFields" is required; the first missing
/// key or wrong type raises the JSON library's error, and members read before
/// it keep their new values.
BREVANT_API void from_json(const json& j, SearchField& field);

}  // namespace Brevant
