// When no factory accepts: ClientSession::create raises the default Exception,
// CloudConnection::open returns a subscription that fails with it once waited
// on, which the waiter receives as a std::runtime_error with an empty text.
#include <gtest/gtest.h>

#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "cloud/FactoryKinds.h"

namespace Brevant::Testing {
namespace {

using NoFactoryTest = FactoryListsTest;

// Both rows must end the same way: a list with nothing to ask and a list whose one entry declines
// are each reported as no factory.
struct Refusal {
  const char* name;
  bool registerRefusingFactory;
};
const Refusal kRefusals[] = {{"empty list", false}, {"a factory that refuses", true}};

TEST_F(NoFactoryTest, CreateSessionRaisesTheDefaultException) {
  for (const Refusal& c : kRefusals) {
    SCOPED_TRACE(c.name);
    clearFactoryLists();
    if (c.registerRefusingFactory) {
      // The creator would give a session named "never". If the search ignored the refusal, a
      // session would be made, nothing would be thrown and the has_value check below would stop
      // the test.
      ClientSessionFactory::addFactory(ClientSessionFactory::create(
          [](std::string) { return false; },
          [](std::string) { return std::make_shared<TestSession>("never"); }));
    }
    std::optional<Exception> raised;
    try {
      ClientSession::create("anything");
    } catch (const Exception& e) {
      // Copied because the checks run after the handler, when the caught object is gone.
      raised = e;
    }
    ASSERT_TRUE(raised.has_value());
    EXPECT_EQ(raised->getErrorCode(), CloudErrorCode::None);
    EXPECT_EQ(raised->getCloudOp(), CloudOperation::None);
    EXPECT_STREQ(raised->what(), "");
  }
}

TEST_F(NoFactoryTest, OpenReturnsASubscriptionThatFailsWhenWaitedOn) {
  for (const Refusal& c : kRefusals) {
    SCOPED_TRACE(c.name);
    clearFactoryLists();
    if (c.registerRefusingFactory) {
      CloudConnectionFactory::addFactory(CloudConnectionFactory::create(
          [](std::string) { return false; },
          [](std::string, std::shared_ptr<ClientSession>) {
            return resolvedWith(std::make_shared<TestConnection>("never"));
          }));
    }
    std::optional<CloudConnection::Subscription> opened;
    // Opening must succeed even though no factory accepts; the failure may surface only in get().
    ASSERT_NO_THROW(opened = CloudConnection::open("wss://nowhere", nullptr));
    // The order of the handlers matters: Exception and std::future_error are both std::exceptions,
    // so a first handler for the base would hide which of them arrived.
    try {
      opened->get();
      ADD_FAILURE() << "a connection was delivered";
    } catch (const Exception&) {
      ADD_FAILURE() << "the waiter received the Exception itself";
    } catch (const std::future_error& e) {
      ADD_FAILURE() << "not started: " << e.what();
    } catch (const std::exception& e) {
      // The subscription's bridge hands the waiter a plain runtime_error.
      EXPECT_EQ(std::string(typeid(e).name()), typeid(std::runtime_error).name());
      EXPECT_STREQ(e.what(), "");
    }
    try {
      // The first get() used up the result even though it threw, so a second one finds no state
      // left, as with a std::future.
      opened->get();
      ADD_FAILURE() << "a second wait gave a result";
    } catch (const std::future_error& e) {
      EXPECT_EQ(e.code(), std::future_errc::no_state);
    }
  }
}

TEST_F(NoFactoryTest, FailNoFactoryRejectsWithTheDefaultExceptionAndNeverResolves) {
  bool resolved = false;
  std::optional<Exception> rejected;
  std::string rejectedType;
  CloudConnection::failNoFactory(
      [&resolved](const std::shared_ptr<CloudConnection>&) { resolved = true; },
      [&](std::exception& error) {
        // Noted before the cast, so that a failed cast still tells in the assertion message which
        // type arrived.
        rejectedType = typeid(error).name();
        // The callback gets a std::exception reference, so the cast proves the dynamic type; the
        // copy outlives the call.
        if (auto* e = dynamic_cast<Exception*>(&error)) rejected = *e;
      });
  EXPECT_FALSE(resolved);
  ASSERT_TRUE(rejected.has_value()) << rejectedType;
  EXPECT_EQ(rejected->getErrorCode(), CloudErrorCode::None);
  EXPECT_EQ(rejected->getCloudOp(), CloudOperation::None);
  EXPECT_STREQ(rejected->what(), "");
}

}  // namespace
}  // namespace Brevant::Testing
