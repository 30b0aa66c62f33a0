#pragma once

// Host stand-ins and one driver per factory kind, so that the behaviour both
// kinds share is tested from one table.

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <brevant/cloud/ClientSession.h>
#include <brevant/cloud/ClientSessionFactory.h>
#include <brevant/cloud/CloudConnection.h>
#include <brevant/cloud/CloudConnectionFactory.h>
#include <brevant/foundation/Exception.h>
#include <brevant/foundation/impl/UniquelyIdentified.h>
#include <brevant/studies/ClientModel.h>

#include "cloud/FactoryList.h"

namespace Brevant::Testing {

class TestSession : public ClientSession, public Impl::UniquelyIdentified {
 public:
  explicit TestSession(std::string guid, std::vector<std::shared_ptr<ClientModel>> models = {})
      : Impl::UniquelyIdentified(std::move(guid)), models_(std::move(models)) {}

  std::vector<std::shared_ptr<ClientModel>> getModels() override {
    ++modelCalls;
    return models_;
  }

  int modelCalls = 0;

 private:
  std::vector<std::shared_ptr<ClientModel>> models_;
};

class TestConnection : public CloudConnection, public Impl::UniquelyIdentified {
 public:
  explicit TestConnection(std::string guid) : Impl::UniquelyIdentified(std::move(guid)) {}
};

/// A subscription that hands over `connection` as soon as it is started.
inline CloudConnection::Subscription resolvedWith(std::shared_ptr<CloudConnection> connection) {
  return CloudConnection::Subscription(
      [connection](const CloudConnection::Subscription::ResolveFunction& resolve,
                   const CloudConnection::Subscription::RejectFunction& /*reject*/) {
        resolve(connection);
      });
}

/// Whether `mutex` is free, asked from another thread so that a mutex this
/// thread holds reads as taken instead of deadlocking.
inline bool isFree(std::mutex& mutex) {
  return std::async(std::launch::async,
                    [&mutex] {
                      if (!mutex.try_lock()) return false;
                      mutex.unlock();
                      return true;
                    })
      .get();
}

/// Either kind of factory, as the tests hold it.
struct FactoryHandle {
  std::shared_ptr<ClientSessionFactory> session;
  std::shared_ptr<CloudConnectionFactory> connection;

  std::weak_ptr<void> watch() const {
    if (session) return session;
    return connection;
  }
};

using Accepts = std::function<bool(std::string)>;
/// Gives the GUID of the object to make for a text (or throws).
using Answer = std::function<std::string(std::string)>;

inline const char* const kNoFactory = "no factory";

/// Drives one factory kind through the library.
struct FactoryKind {
  const char* name;
  /// A factory from the two host functions; an empty `answer` leaves the
  /// creator empty.
  std::function<FactoryHandle(Accepts accepts, Answer answer)> make;
  std::function<void(const FactoryHandle&)> add;
  std::function<void(const FactoryHandle&)> remove;
  /// The GUID of what the library makes for `text`; kNoFactory when no
  /// factory accepts.
  std::function<std::string(const std::string& text)> use;
  std::function<std::size_t()> registered;
  std::function<std::mutex&()> mutex;
};

inline std::string madeForSession(const std::string& text) {
  std::shared_ptr<ClientSession> session;
  try {
    session = ClientSession::create(text);
  } catch (const Exception& e) {
    EXPECT_EQ(e.getErrorCode(), CloudErrorCode::None);
    EXPECT_EQ(e.getCloudOp(), CloudOperation::None);
    EXPECT_STREQ(e.what(), "");
    return kNoFactory;
  }
  return session ? session->getGUID() : "empty session";
}

inline std::string madeForConnection(const std::string& text) {
  CloudConnection::Subscription opened = CloudConnection::open(text, nullptr);
  std::shared_ptr<CloudConnection> connection;
  try {
    connection = opened.get();
  } catch (const Exception&) {
    ADD_FAILURE() << "an Exception reached the waiter";
    return "Exception";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "");
    return kNoFactory;
  }
  return connection ? connection->getGUID() : "empty connection";
}

inline std::vector<FactoryKind> factoryKinds() {
  return {
      {"sessions",
       [](Accepts accepts, Answer answer) {
         std::function<std::shared_ptr<ClientSession>(std::string)> creates;
         if (answer) {
           creates = [answer](std::string text) -> std::shared_ptr<ClientSession> {
             return std::make_shared<TestSession>(answer(std::move(text)));
           };
         }
         return FactoryHandle{ClientSessionFactory::create(std::move(accepts), std::move(creates)),
                              nullptr};
       },
       [](const FactoryHandle& f) { ClientSessionFactory::addFactory(f.session); },
       [](const FactoryHandle& f) { ClientSessionFactory::deleteFactory(f.session); },
       madeForSession, [] { return Impl::sessionFactoryList().copy().size(); },
       []() -> std::mutex& { return Impl::sessionFactoryList().mutex(); }},
      {"connections",
       [](Accepts accepts, Answer answer) {
         CloudConnectionFactory::OpenFunction opens;
         if (answer) {
           opens = [answer](std::string text, const std::shared_ptr<ClientSession>& /*session*/) {
             return resolvedWith(std::make_shared<TestConnection>(answer(std::move(text))));
           };
         }
         return FactoryHandle{nullptr,
                              CloudConnectionFactory::create(std::move(accepts), std::move(opens))};
       },
       [](const FactoryHandle& f) { CloudConnectionFactory::addFactory(f.connection); },
       [](const FactoryHandle& f) { CloudConnectionFactory::deleteFactory(f.connection); },
       madeForConnection, [] { return Impl::connectionFactoryList().copy().size(); },
       []() -> std::mutex& { return Impl::connectionFactoryList().mutex(); }},
  };
}

/// Removes every registered factory of both kinds.
inline void clearFactoryLists() {
  for (const auto& factory : Impl::sessionFactoryList().copy()) {
    ClientSessionFactory::deleteFactory(factory);
  }
  for (const auto& factory : Impl::connectionFactoryList().copy()) {
    CloudConnectionFactory::deleteFactory(factory);
  }
}

/// Starts and ends with both lists empty.
class FactoryListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Impl::sessionFactoryList().copy().empty());
    ASSERT_TRUE(Impl::connectionFactoryList().copy().empty());
  }
  void TearDown() override {
    // A list left locked by a fault is left alone, so that the fault fails the test instead of
    // hanging it.
    if (isFree(Impl::sessionFactoryList().mutex()) &&
        isFree(Impl::connectionFactoryList().mutex())) {
      clearFactoryLists();
    }
  }
};

}  // namespace Brevant::Testing
