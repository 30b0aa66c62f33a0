#pragma once

#include <map>
#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/NamedUniquelyIdentified.h>
#include <brevant/studies/ClientVersionInfo.h>
#include <ov/VersionInfo.h>

namespace Brevant {

/// What a study was set up with: its identity, the solver library's version,
/// the client software's version and free compatibility tags. Not a JSON
/// entity by itself; its keys travel inside the study base's document.
class BREVANT_API GenerativeSetup : public virtual NamedUniquelyIdentified {
 public:
  GenerativeSetup(const GenerativeSetup&) = default;
  GenerativeSetup& operator=(const GenerativeSetup&) = default;

  virtual OV::VersionInfo getOrvaneVersion() const = 0;
  virtual ClientVersionInfo getClientVersion() const = 0;
  virtual std::map<std::string, std::string> getCompatibilityTags() const = 0;

  /// The solver library's answer for the version `getOrvaneVersion()` gives now.
  bool hasVersionSupport(OV::VersionSupport feature) const;

 protected:
  GenerativeSetup() = default;
  ~GenerativeSetup() override = default;

  /// Adds "ovVersionInfo", "clientVersionInfo" and "compatibilityTags".
  void addToJSON(json& target) const;
  /// Reads the required "ovVersionInfo", "clientVersionInfo" and
  /// "compatibilityTags", in this order; the JSON library's errors pass.
  static void fromJSON(const json& document, OV::VersionInfo& orvaneVersion,
                       ClientVersionInfo& clientVersion,
                       std::map<std::string, std::string>& compatibilityTags);
};

}  // namespace Brevant
