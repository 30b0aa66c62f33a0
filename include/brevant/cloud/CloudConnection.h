#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/UniquelyIdentified.h>
#include <hxl/hxlSubscription.h>

namespace Brevant {

class ClientSession;

/// A connection to the cloud service; the host implements it and opens it
/// through a registered `CloudConnectionFactory`.
class BREVANT_API CloudConnection : public virtual UniquelyIdentified {
 public:
  using Subscription = hxl::subscription<std::shared_ptr<CloudConnection>>;

  CloudConnection(const CloudConnection&) = default;
  CloudConnection& operator=(const CloudConnection&) = default;

  /// The subscription of the first registered factory, in registration
  /// order, that accepts `text`, returned unchanged. When none accepts, a
  /// subscription that fails with a default `Exception` once it is started;
  /// its waiter receives it as a plain error with an empty text. Whatever a
  /// factory raises passes unchanged. The factories run outside the list's
  /// lock, so they may register, remove or use factories themselves.
  static Subscription open(std::string text, std::shared_ptr<ClientSession> session);

  /// Start function of a subscription that no factory serves: never resolves
  /// and rejects with a default `Exception`.
  static void failNoFactory(Subscription::ResolveFunction resolve,
                            Subscription::RejectFunction reject);

 protected:
  CloudConnection() = default;
  ~CloudConnection() override = default;
};

}  // namespace Brevant
