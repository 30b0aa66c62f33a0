/*
 * Maps the client version record to JSON and back, with the shared record fields handled first by
 * the Impl helpers and the client's own fields after them. Both directions use the same key names,
 * so a key changed in one must change in the other.
 */
#include <brevant/studies/ClientVersionInfo.h>

#include "foundation/RecordJson.h"

namespace Brevant {

void to_json(json& j, const ClientVersionInfo& info) {
  json target = Impl::recordJSON(info);
  target["clientGUID"] = info.clientGUID;
  target["clientName"] = info.clientName;
  target["scheme"] = info.scheme;
  target["V"] = info.V;
  target["R"] = info.R;
  target["M"] = info.M;
  target["C"] = info.C;
  target["patch"] = info.patch;
  target["pre_release"] = info.pre_release;
  json& tags = target["compatibilityTags"];
  // Makes an empty tag map come out as {}; left null, it would make the map conversion in
  // from_json throw.
  tags = json::object();
  for (const auto& [key, text] : info.compatibilityTags) tags.emplace(key, text);
  j = std::move(target);
}

void from_json(const json& j, ClientVersionInfo& info) {
  using Impl::readRequired;
  Impl::readRecordFields(j, info);
  readRequired(j, "clientGUID", info.clientGUID);
  readRequired(j, "clientName", info.clientName);
  readRequired(j, "scheme", info.scheme);
  readRequired(j, "V", info.V);
  readRequired(j, "R", info.R);
  readRequired(j, "M", info.M);
  readRequired(j, "C", info.C);
  readRequired(j, "patch", info.patch);
  readRequired(j, "pre_release", info.pre_release);
  info.compatibilityTags = j.at("compatibilityTags").get<std::map<std::string, std::string>>();
}

}  // namespace Brevant
