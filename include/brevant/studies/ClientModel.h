#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/GenericNamedUniquelyIdentified.h>
#include <brevant/studies/ClientModelDependency.h>
#include <brevant/studies/ClientModelPLMDetails.h>

namespace Brevant {

/// A design model of the host: identity, file name, state GUID, PLM details,
/// compatibility tags and the models it depends on, keyed by the file name
/// each dependency model had when it was added. The models form a graph
/// without cycles in which a sub-model may be shared by several parents.
///
/// The walks below (hashes, visit, full JSON) raise `std::logic_error` when
/// they meet a cycle; they pass over a link that holds no model.
class BREVANT_API ClientModel : public virtual GenericNamedUniquelyIdentified,
                                public std::enable_shared_from_this<ClientModel> {
 public:
  static constexpr const char* JSON_TYPE = "ClientModel";

  using Dependencies = std::map<std::string, std::shared_ptr<ClientModelDependency>>;
  using Visitor = std::function<bool(std::shared_ptr<const ClientModel>,
                                     std::shared_ptr<ClientModelDependency>)>;

  /// The copy's shared-ownership part is unowned.
  ClientModel(const ClientModel&) = default;
  /// Changes nothing.
  ClientModel& operator=(const ClientModel&) = default;

  virtual std::string getFileName() const = 0;
  virtual std::string getStateGUID() const = 0;
  /// The structure hash: FNV-1a 64 of the GUID, XOR the structure hash of
  /// every dependency model. Recomputed on every call.
  virtual unsigned long long getModelGUIDHash() const;
  virtual std::shared_ptr<ClientModelPLMDetails> getPLMDetails() const = 0;
  virtual Dependencies getDependencies() const = 0;
  /// Adds the link under its model's file name; an empty link is ignored and
  /// an entry already under that name stays. A link without a model raises
  /// `std::invalid_argument`, a link that would close a cycle `std::logic_error`.
  virtual void addDependency(std::shared_ptr<ClientModelDependency> dependency) = 0;
  /// The state hash: as the structure hash, over the state GUIDs.
  virtual unsigned long long getStateHash() const;
  /// Whether `other` is not empty and has the same structure hash.
  virtual bool sameStructureAs(std::shared_ptr<ClientModel> other) const;
  /// Whether `other` is not empty and has the same state hash.
  virtual bool sameStateAs(std::shared_ptr<ClientModel> other) const;
  virtual std::map<std::string, std::string> getCompatibilityTags() const = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  /// The full document: this model's keys with "dependencyNames", and
  /// "dependencies" holding every transitive dependency once, keyed by its
  /// file name. Raises `std::bad_weak_ptr` when no `std::shared_ptr` owns a
  /// model of the tree, and `std::logic_error` naming the model and the file
  /// name when two links of one model carry the same file name (a document
  /// could hold only one); `target` is then left unchanged.
  void toJSON(json& target) const override;

  /// Rebuilds the tree of a full document. Raises the JSON library's errors
  /// for missing keys and wrong types, `std::out_of_range` for a dependency
  /// name that no model of the document carries, and `std::logic_error` when
  /// the names form a cycle.
  static std::shared_ptr<ClientModel> create(const json& document);
  /// A new model without dependencies; the GUID is exactly `guid`.
  static std::shared_ptr<ClientModel> create(
      std::string guid, std::string name, std::string stateGUID, std::string fileName,
      const std::map<std::string, std::string>& compatibilityTags,
      std::shared_ptr<ClientModelPLMDetails> plmDetails);

  /// Calls `visitor(parent, link)` for each dependency, depth first and in
  /// key order, and when `recursive`, for those of every model below, once
  /// per path. A false result ends the current level. Raises
  /// `std::bad_weak_ptr` when a visited model is not owned by a
  /// `std::shared_ptr`, `std::bad_function_call` for an empty visitor.
  void visitDependencies(Visitor visitor, bool recursive) const;
  /// This model's own keys; "dependencyNames" only when asked for, listing
  /// the file names the dependency models now carry. With the names, raises
  /// `std::logic_error` as `toJSON` does for two links carrying one file name.
  void toJSONShallow(json& target, bool withDependencyNames) const;

 protected:
  ClientModel() = default;
  ~ClientModel() override = default;

  /// Sets `models[file name]` for every dependency model the visit meets; of
  /// distinct models with one file name the last one visited stays.
  void collectDependencies(std::map<std::string, std::shared_ptr<ClientModel>>& models,
                           bool recursive) const;
  unsigned long long getModelGUIDHash(const Dependencies& dependencies) const;
  unsigned long long getStateHash(const Dependencies& dependencies) const;

  /// Reads "filename", "stateGUID", "dependencyNames", the optional
  /// "plmDetails" and "compatibilityTags".
  static void fromJSON(const json& document, std::string& fileName, std::string& stateGUID,
                       std::shared_ptr<ClientModelPLMDetails>& plmDetails,
                       std::map<std::string, std::string>& compatibilityTags,
                       std::vector<std::string>& dependencyNames);
  /// One model from its own keys, without dependencies, and its dependency names.
  static std::tuple<std::shared_ptr<ClientModel>, std::vector<std::string>> toClientModelShallow(
      const json& document);
};

}  // namespace Brevant
