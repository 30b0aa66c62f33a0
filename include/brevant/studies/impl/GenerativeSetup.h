#pragma once

#include <map>
#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/impl/NamedUniquelyIdentified.h>
#include <brevant/studies/GenerativeSetup.h>

namespace Brevant::Impl {

/// Holds the set-up of a study.
class BREVANT_API GenerativeSetup : public virtual Impl::NamedUniquelyIdentified,
                                    public virtual Brevant::GenerativeSetup {
 public:
  /// A new GUID, an empty name, the solver library's default version, a
  /// default client version and no tags.
  GenerativeSetup() = default;
  /// Exactly the given GUID (an empty one stays empty) and name, also when a
  /// more-derived class has built the identity.
  GenerativeSetup(std::string guid, std::string name, OV::VersionInfo orvaneVersion,
                  ClientVersionInfo clientVersion,
                  const std::map<std::string, std::string>& compatibilityTags);
  GenerativeSetup(const GenerativeSetup&) = default;
  GenerativeSetup(GenerativeSetup&&) = default;
  GenerativeSetup& operator=(const GenerativeSetup&) = default;
  /// Moves every held piece once (a defaulted one could move a shared virtual base twice).
  GenerativeSetup& operator=(GenerativeSetup&& other) noexcept;
  ~GenerativeSetup() override = default;

  OV::VersionInfo getOrvaneVersion() const override { return orvaneVersion; }
  ClientVersionInfo getClientVersion() const override { return clientVersion; }
  std::map<std::string, std::string> getCompatibilityTags() const override {
    return compatibilityTags;
  }

  void setOrvaneVersion(const OV::VersionInfo& version) { orvaneVersion = version; }
  void setClientVersionInfo(const ClientVersionInfo& version) { clientVersion = version; }
  void setCompatibilityTags(const std::map<std::string, std::string>& tags) {
    compatibilityTags = tags;
  }

 protected:
  OV::VersionInfo orvaneVersion;
  ClientVersionInfo clientVersion;
  std::map<std::string, std::string> compatibilityTags;
};

}  // namespace Brevant::Impl
