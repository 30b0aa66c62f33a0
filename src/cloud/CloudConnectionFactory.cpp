/*
 * Builds connection factories from two host functions and registers them in a list of their own,
 * apart from the session factories. CloudConnection::open asks them in the order they were added.
 */
#include <brevant/cloud/CloudConnectionFactory.h>

#include <utility>

#include "cloud/FactoryList.h"

namespace Brevant {

std::shared_ptr<CloudConnectionFactory> CloudConnectionFactory::create(
    std::function<bool(std::string)> canHandle, OpenFunction openConnection) {
  // Owns both functions, so whatever they capture lives at least as long as the factory, which a
  // running search can keep alive after deleteFactory.
  struct Factory : CloudConnectionFactory {
    Factory(std::function<bool(std::string)> accepts, OpenFunction opens)
        : canHandleFn(std::move(accepts)), openConnectionFn(std::move(opens)) {}

    bool canHandle(std::string text) override { return canHandleFn(std::move(text)); }
    CloudConnection::Subscription openConnection(std::string text,
                                                 std::shared_ptr<ClientSession> session) override {
      return openConnectionFn(std::move(text), std::move(session));
    }

    std::function<bool(std::string)> canHandleFn;
    OpenFunction openConnectionFn;
  };
  // Empty functions are not refused here; calling one later throws std::bad_function_call.
  return std::make_shared<Factory>(std::move(canHandle), std::move(openConnection));
}

void CloudConnectionFactory::addFactory(std::shared_ptr<CloudConnectionFactory> factory) {
  // The list shares ownership, so the caller may drop its own pointer.
  Impl::connectionFactoryList().add(std::move(factory));
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the interface takes it by value
void CloudConnectionFactory::deleteFactory(std::shared_ptr<CloudConnectionFactory> factory) {
  // When the list held the last reference, the factory is destroyed after the mutex is released,
  // so its destructor may use the list again.
  Impl::connectionFactoryList().remove(factory);
}

}  // namespace Brevant
