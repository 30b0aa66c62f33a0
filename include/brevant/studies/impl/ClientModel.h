#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/impl/GenericNamedUniquelyIdentified.h>
#include <brevant/studies/ClientModel.h>

namespace Brevant::Impl {

class ClientModelDependency;

/// Holds a client model. Releasing a model never recurses down its chain of
/// dependencies, however deep it is.
class BREVANT_API ClientModel : public virtual Impl::GenericNamedUniquelyIdentified,
                                public virtual Brevant::ClientModel {
 public:
  /// A new GUID, an empty name, nothing else.
  ClientModel() = default;
  /// Exactly these texts (an empty GUID stays empty), no dependencies.
  ClientModel(std::string guid, std::string name, std::string stateGUID, std::string fileName,
              const std::map<std::string, std::string>& compatibilityTags,
              std::shared_ptr<Brevant::ClientModelPLMDetails> plmDetails);
  /// Shares the links, their models and the PLM details.
  ClientModel(const ClientModel&) = default;
  ClientModel(ClientModel&&) = default;
  ClientModel& operator=(const ClientModel&) = default;
  /// Moves every held piece once (a defaulted one could move a virtual base twice).
  ClientModel& operator=(ClientModel&& other) noexcept;
  ~ClientModel() override;

  virtual void setStateGUID(std::string value) { stateGUID = std::move(value); }

  std::string getFileName() const override { return fileName; }
  std::string getStateGUID() const override { return stateGUID; }
  unsigned long long getModelGUIDHash() const override;
  std::shared_ptr<Brevant::ClientModelPLMDetails> getPLMDetails() const override {
    return plmDetails;
  }
  Dependencies getDependencies() const override { return dependencies; }
  void addDependency(std::shared_ptr<Brevant::ClientModelDependency> dependency) override;
  unsigned long long getStateHash() const override;
  std::map<std::string, std::string> getCompatibilityTags() const override {
    return compatibilityTags;
  }

  void setFileName(std::string value) { fileName = std::move(value); }
  void setCompatibilityTags(const std::map<std::string, std::string>& tags) {
    compatibilityTags = tags;
  }
  /// An empty pointer removes the details.
  void setPLMDetails(std::shared_ptr<Brevant::ClientModelPLMDetails> details) {
    plmDetails = std::move(details);
  }

 protected:
  using Brevant::ClientModel::getModelGUIDHash;
  using Brevant::ClientModel::getStateHash;

  std::string stateGUID;
  std::string fileName;
  Dependencies dependencies;
  std::shared_ptr<Brevant::ClientModelPLMDetails> plmDetails;
  std::map<std::string, std::string> compatibilityTags;

 private:
  // Whether a link has ever held this model: until one has, nothing can
  // reach it, and a new dependency cannot close a cycle. A copy starts unlinked.
  struct LinkMark {
    mutable std::atomic<bool> linked{false};
    LinkMark() = default;
    LinkMark(const LinkMark&) noexcept {}
    LinkMark& operator=(const LinkMark&) noexcept { return *this; }
  };
  LinkMark linkMark;

  // A link marks the model it holds.
  friend class Impl::ClientModelDependency;
  static void markLinked(const Brevant::ClientModel* model) noexcept {
    if (const auto* own = dynamic_cast<const ClientModel*>(model)) {
      own->linkMark.linked.store(true, std::memory_order_relaxed);
    }
  }
};

}  // namespace Brevant::Impl
