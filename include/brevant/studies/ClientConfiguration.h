#pragma once

#include <memory>

#include <brevant/Export.h>
#include <brevant/foundation/GenericEntity.h>
#include <brevant/studies/MachineInfo.h>

namespace Brevant {

/// The record of the client machine that a local study and its results carry.
class BREVANT_API ClientConfiguration : public virtual GenericEntity {
 public:
  static constexpr const char* JSON_TYPE = "ClientConfiguration";

  ClientConfiguration(const ClientConfiguration&) = default;
  ClientConfiguration& operator=(const ClientConfiguration&) = default;

  /// A copy of the machine record.
  virtual MachineInfo getMachineInfo() const = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  /// "machineInfo", and "genericFields" when there are fields or the last
  /// removal erased one.
  void toJSON(json& target) const override;

  /// A new configuration holding a copy of `info`, without generic fields.
  static std::shared_ptr<ClientConfiguration> create(const MachineInfo& info);
  /// Reads a "ClientConfiguration" document; raises the JSON library's errors.
  static std::shared_ptr<ClientConfiguration> create(const json& document);
  /// Reads the required "machineInfo" into `info`.
  static void fromJSON(const json& document, MachineInfo& info);

 protected:
  ClientConfiguration() = default;
  ~ClientConfiguration() override = default;
};

}  // namespace Brevant
