#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/GenericEntityStruct.h>
#include <brevant/foundation/Json.h>

namespace Brevant {

/// The version of the client software. A plain record: no class field in its
/// JSON, which always holds "genericFields".
struct BREVANT_API ClientVersionInfo : GenericEntityStruct {
  std::string clientGUID;
  std::string clientName;
  std::string scheme;
  std::int32_t V = 0;
  std::int32_t R = 0;
  std::int32_t M = 0;
  std::int32_t C = 0;
  std::string patch;
  std::string pre_release;
  std::map<std::string, std::string> compatibilityTags;

  ClientVersionInfo() = default;
  /// Leaves `patch`, `pre_release`, the tags and the generic fields empty.
  ClientVersionInfo(std::string guid, std::string name, std::string versionScheme, int v, int r,
                    int m, int c)
      : clientGUID(std::move(guid)),
        clientName(std::move(name)),
        scheme(std::move(versionScheme)),
        V(v),
        R(r),
        M(m),
        C(c) {}
};

BREVANT_API void to_json(json& j, const ClientVersionInfo& info);
/// Every key but the optional "genericFields" is required; the first missing
/// key or wrong type raises the JSON library's error, and members read before
/// it keep their new values. A number outside 32 bits raises out_of_range.
BREVANT_API void from_json(const json& j, ClientVersionInfo& info);

}  // namespace Brevant
