// Waiting on host subscriptions: host errors arrive as plain std errors with their text, values
// unchanged.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <brevant/foundation/Enums.h>
#include <brevant/foundation/Exception.h>
#include <hxl/hxlSubscription.h>
#include <ov/ov.h>

namespace Brevant {
namespace {

// Shows what `get()` gives a waiting caller once the producer has called its resolve or reject
// function. An error passed to reject comes out as a `std::runtime_error` that carries only the
// text, while a resolved value comes out equal to what went in. Reject is called both from the
// producer itself and from a second thread.
TEST(SubscriptionWaitTest, RejectWithExceptionKeepsOnlyItsText) {
  struct Case {
    const char* name;
    Exception error;
    const char* text;
  };
  const Case cases[] = {
      {"code, operation and message", Exception(CloudErrorCode(7), CloudOperation(3), "x"), "x"},
      {"default object", Exception(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hxl::subscription<std::vector<std::string>> subscription([&c](auto, auto reject) {
      // Reject takes a non-const reference and the table is const, hence the local copy. It dies
      // when the lambda returns, so the subscription must have taken the text by then.
      Exception error(c.error);
      reject(error);
    });
    try {
      subscription.get();
      ADD_FAILURE() << "no error";
    } catch (const Exception&) {
      ADD_FAILURE() << "the host's Exception reached the waiter";
    } catch (const std::exception& e) {
      EXPECT_NE(dynamic_cast<const std::runtime_error*>(&e), nullptr);
      EXPECT_STREQ(e.what(), c.text);
    }
  }
}

TEST(SubscriptionWaitTest, RejectFromAHostThreadReachesTheWaiter) {
  std::thread host;
  hxl::subscription<StudyState> subscription(
      [&host](std::function<void(const StudyState&)>, std::function<void(std::exception&)> reject) {
        // `reject` is captured by copy because the producer's parameter is gone once the producer
        // returns, possibly before the thread calls it.
        host = std::thread([reject] {
          Exception error(CloudErrorCode(7), CloudOperation(3), "offline");
          reject(error);
        });
      });
  EXPECT_THROW(
      {
        try {
          subscription.get();
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "offline");
          // Rethrown so that the surrounding EXPECT_THROW still sees the exception after its text
          // has been checked.
          throw;
        }
      },
      std::runtime_error);
  // Destroying a `std::thread` that is still joinable ends the program, so the join must come
  // before `host` goes out of scope.
  host.join();
}

TEST(SubscriptionWaitTest, DeliveredValuesAreTakenUnchanged) {
  OV::Orvane root;
  const OV::Spec spec = OV::Builder(root).makeSpec();
  hxl::subscription<OV::Spec> specs([spec](auto resolve, auto) { resolve(spec); });
  const OV::Spec delivered = specs.get();
  EXPECT_EQ(delivered, spec);  // the same handle: nothing is cloned

  hxl::subscription<StudyState> states([](auto resolve, auto) { resolve(StudyState::Running); });
  EXPECT_EQ(states.get(), StudyState::Running);

  const std::vector<std::string> names{"a", "b"};
  hxl::subscription<std::vector<std::string>> lists(
      [names](auto resolve, auto) { resolve(names); });
  EXPECT_EQ(lists.get(), names);
}

}  // namespace
}  // namespace Brevant
