#pragma once

#include <functional>
#include <memory>
#include <string>

#include <brevant/Export.h>
#include <brevant/cloud/CloudConnection.h>

namespace Brevant {

class ClientSession;

/// A host-supplied opener of cloud connections, held only through
/// `std::shared_ptr`; the destructor is protected so that no holder can
/// delete one through this interface.
class BREVANT_API CloudConnectionFactory {
 public:
  using OpenFunction =
      std::function<CloudConnection::Subscription(std::string, std::shared_ptr<ClientSession>)>;

  CloudConnectionFactory() = default;
  CloudConnectionFactory(const CloudConnectionFactory&) = default;
  CloudConnectionFactory(CloudConnectionFactory&&) = default;
  CloudConnectionFactory& operator=(const CloudConnectionFactory&) = default;
  CloudConnectionFactory& operator=(CloudConnectionFactory&&) = default;

  /// Whether this factory serves `text`.
  virtual bool canHandle(std::string text) = 0;
  virtual CloudConnection::Subscription openConnection(std::string text,
                                                       std::shared_ptr<ClientSession> session) = 0;

  /// A factory calling the given functions, which may be empty (a call then
  /// raises `std::bad_function_call`).
  static std::shared_ptr<CloudConnectionFactory> create(std::function<bool(std::string)> canHandle,
                                                        OpenFunction openConnection);

  /// Appends `factory` to the process-wide list, again when it is there
  /// already; an empty pointer is ignored.
  static void addFactory(std::shared_ptr<CloudConnectionFactory> factory);
  /// Removes the first entry holding the same object as `factory`; nothing
  /// changes when there is none.
  static void deleteFactory(std::shared_ptr<CloudConnectionFactory> factory);

 protected:
  virtual ~CloudConnectionFactory() = default;
};

}  // namespace Brevant
