#pragma once

#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/GenericEntityStruct.h>
#include <brevant/foundation/Json.h>

namespace Brevant {

/// The cloud document version that holds a study; texts given by the cloud
/// service. A plain record: no class field in its JSON, which always holds
/// "genericFields".
struct BREVANT_API CloudVersion : GenericEntityStruct {
  std::string name;
  std::string description;
  std::string docId;
  std::string wsId;
  std::string appElmId;
  std::string vId;
  std::string mId;
  std::string transactionId;
};

BREVANT_API void to_json(json& j, const CloudVersion& version);
/// Every text is optional: one that is absent or not a JSON string leaves its
/// member as it was. A "genericFields" that is not an object raises type_error 302.
BREVANT_API void from_json(const json& j, CloudVersion& version);

}  // namespace Brevant
