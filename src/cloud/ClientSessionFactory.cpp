/*
 * Turns a pair of host functions into a session factory and keeps the process-wide list of such
 * factories. ClientSession::create later walks a copy of that list, so a factory deleted during a
 * walk may still be asked and used.
 */
#include <brevant/cloud/ClientSessionFactory.h>

#include <utility>

#include "cloud/FactoryList.h"

namespace Brevant {

std::shared_ptr<ClientSessionFactory> ClientSessionFactory::create(
    std::function<bool(std::string)> canHandle,
    std::function<std::shared_ptr<ClientSession>(std::string)> createSession) {
  struct Factory : ClientSessionFactory {
    Factory(std::function<bool(std::string)> accepts,
            std::function<std::shared_ptr<ClientSession>(std::string)> creates)
        : canHandleFn(std::move(accepts)), createSessionFn(std::move(creates)) {}

    // Runs without the list's mutex, so searches on several threads may call the host function at
    // the same time.
    bool canHandle(std::string text) override { return canHandleFn(std::move(text)); }
    std::shared_ptr<ClientSession> createSession(std::string text) override {
      return createSessionFn(std::move(text));
    }

    std::function<bool(std::string)> canHandleFn;
    std::function<std::shared_ptr<ClientSession>(std::string)> createSessionFn;
  };
  return std::make_shared<Factory>(std::move(canHandle), std::move(createSession));
}

// A null factory is ignored. Duplicates are kept: a factory added twice is listed twice.
void ClientSessionFactory::addFactory(std::shared_ptr<ClientSessionFactory> factory) {
  Impl::sessionFactoryList().add(std::move(factory));
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the interface takes it by value
void ClientSessionFactory::deleteFactory(std::shared_ptr<ClientSessionFactory> factory) {
  // Matches by pointer and removes the first entry only, so a factory added twice needs two calls;
  // an unknown one changes nothing.
  Impl::sessionFactoryList().remove(factory);
}

}  // namespace Brevant
