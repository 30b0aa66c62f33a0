#pragma once

#include <memory>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/impl/GenericEntity.h>
#include <brevant/results/LocalGenerationDetails.h>

namespace Brevant::Impl {

/// Holds the details of one local run; copies share the configuration and
/// the option details.
class BREVANT_API LocalGenerationDetails : public virtual Impl::GenericEntity,
                                           public virtual Brevant::LocalGenerationDetails {
 public:
  /// Shares the configuration (may be empty), copies the record, keeps the
  /// list as given.
  LocalGenerationDetails(std::shared_ptr<Brevant::ClientConfiguration> configuration,
                         const OVTaskRunInfo& runInfo,
                         std::vector<std::shared_ptr<Brevant::VariationOptionDetails>> details);
  LocalGenerationDetails(const LocalGenerationDetails&) = default;
  LocalGenerationDetails(LocalGenerationDetails&&) = default;
  LocalGenerationDetails& operator=(const LocalGenerationDetails&) = default;
  LocalGenerationDetails& operator=(LocalGenerationDetails&& other) noexcept;
  ~LocalGenerationDetails() override = default;

  OVTaskRunInfo getOVTaskRunInfo() const override { return runInfo; }
  std::shared_ptr<Brevant::ClientConfiguration> getClientConfiguration() const override {
    return clientConfiguration;
  }
  std::vector<std::shared_ptr<Brevant::VariationOptionDetails>> getVariationOptionDetails()
      const override {
    return variationDetails;
  }

 protected:
  OVTaskRunInfo runInfo;
  std::shared_ptr<Brevant::ClientConfiguration> clientConfiguration;
  std::vector<std::shared_ptr<Brevant::VariationOptionDetails>> variationDetails;
};

}  // namespace Brevant::Impl
