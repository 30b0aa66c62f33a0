#pragma once

#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/UniquelyIdentified.h>

namespace Brevant {

class ClientModel;

/// A session of the host with its client models; the host implements it and
/// makes it through a registered `ClientSessionFactory`.
class BREVANT_API ClientSession : public virtual UniquelyIdentified {
 public:
  ClientSession(const ClientSession&) = default;
  ClientSession& operator=(const ClientSession&) = default;

  /// The session's models, in `getModels()` order, that have the same
  /// structure as `model`; empty, without asking the session, for an empty
  /// `model`. `model` need not belong to the session.
  virtual std::vector<std::shared_ptr<ClientModel>> getModelsByStructure(
      std::shared_ptr<ClientModel> model);
  /// The same for models with the same state as `model`.
  virtual std::vector<std::shared_ptr<ClientModel>> getModelsByState(
      std::shared_ptr<ClientModel> model);
  /// The session's client models.
  virtual std::vector<std::shared_ptr<ClientModel>> getModels() = 0;

  /// The session made by the first registered factory, in registration
  /// order, that accepts `text`, an empty pointer included. Raises a default
  /// `Exception` when none accepts; whatever a factory raises passes
  /// unchanged. The factories run outside the list's lock, so they may
  /// register, remove or use factories themselves.
  static std::shared_ptr<ClientSession> create(std::string text);

 protected:
  ClientSession() = default;
  ~ClientSession() override = default;
};

}  // namespace Brevant
