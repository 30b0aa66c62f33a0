/*
 * Opens a connection through the first registered factory that accepts the text, and reports a
 * missing factory through the returned subscription.
 */
#include <brevant/cloud/CloudConnection.h>

#include <utility>

#include <brevant/cloud/CloudConnectionFactory.h>
#include <brevant/foundation/Exception.h>

#include "cloud/FactoryList.h"
#include "foundation/FailingSubscription.h"

namespace Brevant {

CloudConnection::Subscription CloudConnection::open(std::string text,
                                                    std::shared_ptr<ClientSession> session) {
  const std::shared_ptr<CloudConnectionFactory> factory =
      Impl::connectionFactoryList().firstAccepting(text);
  // Unlike ClientSession::create, this does not throw when no factory accepts; the caller gets the
  // Exception from the subscription. What a factory's canHandle throws still leaves open directly.
  if (!factory) return Impl::makeFailingSubscription<std::shared_ptr<CloudConnection>>(Exception());
  return factory->openConnection(std::move(text), std::move(session));
}

// NOLINTBEGIN(performance-unnecessary-value-param): start functions take callbacks by value
void CloudConnection::failNoFactory(Subscription::ResolveFunction /*resolve*/,
                                    Subscription::RejectFunction reject) {
  Exception error;
  reject(error);
}
// NOLINTEND(performance-unnecessary-value-param)

}  // namespace Brevant
