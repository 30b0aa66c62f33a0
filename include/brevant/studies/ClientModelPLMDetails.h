#pragma once

#include <memory>
#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/GenericEntity.h>

namespace Brevant {

/// The PLM details of a client model. Its JSON carries no generic fields.
class BREVANT_API ClientModelPLMDetails : public virtual GenericEntity {
 public:
  static constexpr const char* JSON_TYPE = "ClientModelPLMDetails";

  ClientModelPLMDetails(const ClientModelPLMDetails&) = default;
  ClientModelPLMDetails& operator=(const ClientModelPLMDetails&) = default;

  virtual std::string getName() const = 0;
  virtual std::string getRevisionId() const = 0;
  virtual std::string getIterationId() const = 0;
  virtual bool getModifiedLocally() const = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  /// "name", "revisionId", "iterationId" and "modifiedLocally"; never "genericFields".
  void toJSON(json& target) const override;

  /// Reads a "ClientModelPLMDetails" document ("genericFields" is not read);
  /// raises the JSON library's errors.
  static std::shared_ptr<ClientModelPLMDetails> create(const json& document);
  static std::shared_ptr<ClientModelPLMDetails> create(std::string name, std::string revisionId,
                                                       std::string iterationId,
                                                       bool modifiedLocally);

 protected:
  ClientModelPLMDetails() = default;
  ~ClientModelPLMDetails() override = default;

  /// Reads the required texts and the required boolean "modifiedLocally".
  static void fromJSON(const json& document, std::string& name, std::string& revisionId,
                       std::string& iterationId, bool& modifiedLocally);
};

}  // namespace Brevant
