/*
 * Writes and reads the set-up part of a study document, its two versions and its compatibility
 * tags, and gives the implementing class its construction and move assignment. addToJSON and
 * fromJSON share the same three keys, so a key changed in one must change in the other. Questions
 * about version support go to the Orvane version.
 */
#include <brevant/studies/impl/GenerativeSetup.h>

#include "foundation/TakeOver.h"

namespace Brevant {

bool GenerativeSetup::hasVersionSupport(OV::VersionSupport feature) const {
  return getOrvaneVersion().hasSupport(feature);
}

void GenerativeSetup::addToJSON(json& target) const {
  target["ovVersionInfo"] = getOrvaneVersion();
  to_json(target["clientVersionInfo"], getClientVersion());
  json& tags = target["compatibilityTags"];
  // Without this an empty tag map would stay null, which fromJSON cannot read as a map.
  tags = json::object();
  for (auto& [key, text] : getCompatibilityTags()) tags.emplace(key, std::move(text));
}

// The three keys are required and `at` throws on a missing one; outputs filled before that keep
// their new values.
void GenerativeSetup::fromJSON(const json& document, OV::VersionInfo& orvaneVersion,
                               ClientVersionInfo& clientVersion,
                               std::map<std::string, std::string>& compatibilityTags) {
  // Read into a local first, so a failing read leaves `orvaneVersion` as it was.
  OV::VersionInfo version;
  from_json(document.at("ovVersionInfo"), version);
  orvaneVersion = std::move(version);
  from_json(document.at("clientVersionInfo"), clientVersion);
  compatibilityTags = document.at("compatibilityTags").get<std::map<std::string, std::string>>();
}

namespace Impl {

GenerativeSetup::GenerativeSetup(std::string guidText, std::string nameText,
                                 OV::VersionInfo orvaneVersionValue,
                                 ClientVersionInfo clientVersionValue,
                                 const std::map<std::string, std::string>& tags)
    : orvaneVersion(std::move(orvaneVersionValue)),
      clientVersion(std::move(clientVersionValue)),
      compatibilityTags(tags) {
  // In the body: a more-derived class may have built the identity already.
  setGUID(std::move(guidText));
  setName(std::move(nameText));
}

GenerativeSetup& GenerativeSetup::operator=(GenerativeSetup&& other) noexcept {
  // Moving a member onto itself could lose its contents.
  if (this != &other) {
    Impl::NamedUniquelyIdentified::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    orvaneVersion = std::move(other.orvaneVersion);
    clientVersion = std::move(other.clientVersion);
    compatibilityTags = takeOverContents(other.compatibilityTags);
  }
  return *this;
}

}  // namespace Impl
}  // namespace Brevant
