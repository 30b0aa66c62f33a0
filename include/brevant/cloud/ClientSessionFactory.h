#pragma once

#include <functional>
#include <memory>
#include <string>

#include <brevant/Export.h>

namespace Brevant {

class ClientSession;

/// A host-supplied maker of client sessions, held only through
/// `std::shared_ptr`; the destructor is protected so that no holder can
/// delete one through this interface.
class BREVANT_API ClientSessionFactory {
 public:
  ClientSessionFactory() = default;
  ClientSessionFactory(const ClientSessionFactory&) = default;
  ClientSessionFactory(ClientSessionFactory&&) = default;
  ClientSessionFactory& operator=(const ClientSessionFactory&) = default;
  ClientSessionFactory& operator=(ClientSessionFactory&&) = default;

  /// Whether this factory serves `text`.
  virtual bool canHandle(std::string text) = 0;
  virtual std::shared_ptr<ClientSession> createSession(std::string text) = 0;

  /// A factory calling the given functions, which may be empty (a call then
  /// raises `std::bad_function_call`).
  static std::shared_ptr<ClientSessionFactory> create(
      std::function<bool(std::string)> canHandle,
      std::function<std::shared_ptr<ClientSession>(std::string)> createSession);

  /// Appends `factory` to the process-wide list, again when it is there
  /// already; an empty pointer is ignored.
  static void addFactory(std::shared_ptr<ClientSessionFactory> factory);
  /// Removes the first entry holding the same object as `factory`; nothing
  /// changes when there is none.
  static void deleteFactory(std::shared_ptr<ClientSessionFactory> factory);

 protected:
  virtual ~ClientSessionFactory() = default;
};

}  // namespace Brevant
