#pragma once

#include <memory>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/GenericEntity.h>
#include <brevant/results/OVTaskRunInfo.h>
#include <brevant/studies/ClientConfiguration.h>
#include <brevant/variations/VariationOptionDetails.h>

namespace Brevant {

/// What is known about one local run: the client machine, the run record and
/// the option details of the case that was run.
class BREVANT_API LocalGenerationDetails : public virtual GenericEntity {
 public:
  static constexpr const char* JSON_TYPE = "LocalGenerationDetails";

  LocalGenerationDetails(const LocalGenerationDetails&) = default;
  LocalGenerationDetails& operator=(const LocalGenerationDetails&) = default;

  using JsonSerializable::fromJSON;

  /// A copy of the run record.
  virtual OVTaskRunInfo getOVTaskRunInfo() const = 0;
  /// The shared configuration; may be empty.
  virtual std::shared_ptr<ClientConfiguration> getClientConfiguration() const = 0;
  /// The list as held, empty entries included.
  virtual std::vector<std::shared_ptr<VariationOptionDetails>> getVariationOptionDetails()
      const = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  /// "clientConfiguration" (null when empty), "ovTaskRunInfo",
  /// "variationDetails" (empty entries left out) and "genericFields" by its rule.
  void toJSON(json& target) const override;

  /// Shares the configuration, copies the record, keeps the list as given.
  static std::shared_ptr<LocalGenerationDetails> create(
      std::shared_ptr<ClientConfiguration> configuration, const OVTaskRunInfo& runInfo,
      std::vector<std::shared_ptr<VariationOptionDetails>> details);
  /// Reads a "LocalGenerationDetails" document; raises the JSON library's
  /// errors, and `Exception` 13 for a nested document the registry cannot read.
  static std::shared_ptr<LocalGenerationDetails> create(const json& document);
  /// Reads the required "clientConfiguration" (null, or another class, gives
  /// an empty configuration), "ovTaskRunInfo" and "variationDetails" (another
  /// class gives an empty entry in its place).
  static void fromJSON(const json& document, std::shared_ptr<ClientConfiguration>& configuration,
                       OVTaskRunInfo& runInfo,
                       std::vector<std::shared_ptr<VariationOptionDetails>>& details);

 protected:
  LocalGenerationDetails() = default;
  ~LocalGenerationDetails() override = default;
};

}  // namespace Brevant
