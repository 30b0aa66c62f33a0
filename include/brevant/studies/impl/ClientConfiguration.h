#pragma once

#include <brevant/Export.h>
#include <brevant/foundation/impl/GenericEntity.h>
#include <brevant/studies/ClientConfiguration.h>

namespace Brevant::Impl {

/// Holds the machine record and the generic fields of a configuration.
class BREVANT_API ClientConfiguration : public virtual Impl::GenericEntity,
                                        public virtual Brevant::ClientConfiguration {
 public:
  explicit ClientConfiguration(const MachineInfo& info);
  ClientConfiguration(const ClientConfiguration&) = default;
  ClientConfiguration(ClientConfiguration&&) = default;
  ClientConfiguration& operator=(const ClientConfiguration&) = default;
  /// Moves the generic fields once (a defaulted one could move a virtual base twice).
  ClientConfiguration& operator=(ClientConfiguration&& other) noexcept;
  ~ClientConfiguration() override = default;

  MachineInfo getMachineInfo() const override { return machineInfo; }

 protected:
  MachineInfo machineInfo;
};

}  // namespace Brevant::Impl
