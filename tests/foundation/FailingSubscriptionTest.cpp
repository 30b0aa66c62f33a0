// A failing subscription: started by get(), it delivers its fixed error as a plain std error.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>

#include <brevant/foundation/Exception.h>

#include "foundation/FailingSubscription.h"

namespace Brevant::Impl {
namespace {

// The Exception handler stands before the runtime_error one because handlers are tried in order:
// an error that arrives unconverted is then reported, even if its class shares that base. The
// default Exception checks that an empty text survives the conversion too.
TEST(FailingSubscriptionTest, GetRaisesTheErrorTextAsAStdError) {
  struct Case {
    const char* name;
    Exception error;
    const char* text;
  };
  const Case cases[] = {
      {"default object", Exception(), ""},
      {"with a message", Exception(CloudErrorCode(7), CloudOperation(3), "x"), "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hxl::subscription<std::shared_ptr<int>> failing =
        makeFailingSubscription<std::shared_ptr<int>>(c.error);
    try {
      failing.get();
      ADD_FAILURE() << "no error";
    } catch (const Exception&) {
      ADD_FAILURE() << "an Exception reached the waiter";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
    // The first get uses up the subscription's state, so a second one raises future_error with
    // no_state and does not repeat the stored error.
    try {
      failing.get();
      ADD_FAILURE() << "second get gave a result";
    } catch (const std::future_error& e) {
      EXPECT_EQ(e.code(), std::future_errc::no_state);
    }
  }
}

}  // namespace
}  // namespace Brevant::Impl
