#pragma once

#include <memory>
#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/GenericNamedUniquelyIdentified.h>

namespace Brevant {

/// Flat record of one chosen option of one option list: GUID = the list's
/// GUID, id = the option key, name = the option's name, nodeType = the list's
/// name, parentNode = the name of the option holding the list (empty at the
/// top). A record for a parameter-value selection has that selection's GUID
/// and name and an empty id and nodeType.
class BREVANT_API VariationOptionDetails : public virtual GenericNamedUniquelyIdentified {
 public:
  static constexpr const char* JSON_TYPE = "VariationOptionDetails";

  VariationOptionDetails(const VariationOptionDetails&) = default;
  VariationOptionDetails& operator=(const VariationOptionDetails&) = default;

  /// The option key; empty for a parameter-value selection.
  virtual std::string getId() const = 0;
  /// The option list's name; empty for a parameter-value selection.
  virtual std::string getNodeType() const = 0;
  /// The name of the option holding the list; empty at the top.
  virtual std::string getParentNode() const = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  void toJSON(json& target) const override;

  /// A record holding exactly the given texts.
  static std::shared_ptr<VariationOptionDetails> create(std::string guid, std::string id,
                                                        std::string name, std::string nodeType,
                                                        std::string parentNode);
  /// Reads a "VariationOptionDetails" document; raises the JSON library's errors.
  static std::shared_ptr<VariationOptionDetails> create(const json& document);
  /// Reads the required texts "id", "nodeType" and "parentNode".
  static void fromJSON(const json& document, std::string& id, std::string& nodeType,
                       std::string& parentNode);

 protected:
  VariationOptionDetails() = default;
  ~VariationOptionDetails() override = default;
};

}  // namespace Brevant
