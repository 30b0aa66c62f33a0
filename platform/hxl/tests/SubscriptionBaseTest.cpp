/*
 * Tests the process-wide scoped lock and the subscription data that starts callbacks and passes
 * errors to a handler. The lock tests use threads to show exclusion and re-entry. The data tests
 * follow one cycle: a handler is set, the first reject reaches it, later rejects are ignored, and
 * clear makes the object ready for another handler.
 */
#include <hxl/hxlSubscriptionBase.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using hxl::__implementation::_subscription_data;
using hxl::__implementation::_synchronizer;

namespace {

// Reports its own destruction through a flag, which must outlive the object because only a
// reference is kept.
class TrackedData : public _subscription_data {
 public:
  explicit TrackedData(bool& destroyed) : destroyed_(destroyed) {}
  ~TrackedData() override { destroyed_ = true; }

 private:
  bool& destroyed_;
};

}  // namespace

// A lock that is not recursive would hang here instead of failing.
TEST(SynchronizerTest, ReentrantOnOneThread) {
  _synchronizer outer;
  {
    _synchronizer inner;
    _synchronizer innermost;
  }
  SUCCEED();
}

TEST(SynchronizerTest, ExcludesOtherThreadsWhileHeld) {
  std::atomic<bool> acquired{false};
  std::thread other;
  {
    _synchronizer held;
    other = std::thread([&acquired] {
      _synchronizer mine;
      acquired = true;
    });
    // The wait gives the other thread time to reach the lock; if it could get in, the flag would
    // most likely be set by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(acquired);
  }
  // Joining has to wait until the lock is released above, or both threads would block for ever.
  other.join();
  EXPECT_TRUE(acquired);
}

TEST(SynchronizerTest, SerialisesUpdatesAcrossThreads) {
  long counter = 0;  // deliberately plain: only the lock protects it
  std::vector<std::thread> threads;
  threads.reserve(8);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&counter] {
      for (int i = 0; i < 5000; ++i) {
        _synchronizer guard;
        // The nested guard must not free the lock early when it is destroyed; the outer one still
        // holds it.
        _synchronizer again;
        ++counter;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter, 8 * 5000);
}

TEST(SubscriptionDataTest, StartsNew) {
  _subscription_data data;
  EXPECT_EQ(data.state, 0);
}

TEST(SubscriptionDataTest, StartRunsCallbackOnCallingThreadKeepingSelfAlive) {
  bool destroyed = false;
  std::shared_ptr<_subscription_data> holder = std::make_shared<TrackedData>(destroyed);
  const std::thread::id caller = std::this_thread::get_id();
  bool ran = false;
  _subscription_data::start(holder, [&] {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    // This drops the last reference the test owns. The copy that start made keeps the object alive
    // until the callback returns, so the flag is still false here and true after start.
    holder.reset();  // the caller's reference goes away inside the callback
    EXPECT_FALSE(destroyed);
    ran = true;
  });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(destroyed);
}

TEST(SubscriptionDataTest, StartWithEmptyCallbackThrows) {
  auto data = std::make_shared<_subscription_data>();
  // Calling an empty std::function throws, and start lets the exception through.
  EXPECT_THROW(_subscription_data::start(data, std::function<void()>()), std::bad_function_call);
}

TEST(SubscriptionDataTest, RejectHandsTheSameExceptionToTheHandler) {
  _subscription_data data;
  const std::exception* received = nullptr;
  int calls = 0;
  data.handleException([&](std::exception& e) {
    received = &e;
    ++calls;
  });
  std::runtime_error error("boom");
  data.reject(error);
  // Comparing addresses shows that the handler gets the caller's object and not a copy, which
  // would lose the derived type.
  EXPECT_EQ(received, &error);
  EXPECT_EQ(calls, 1);

  std::runtime_error later("later");
  // Only the first error is delivered; the second finds the object already rejected.
  data.reject(later);
  EXPECT_EQ(received, &error);
  EXPECT_EQ(calls, 1);
}

TEST(SubscriptionDataTest, RejectWithoutHandlerIsDropped) {
  _subscription_data data;
  std::runtime_error early("early");
  // Without a handler reject returns before marking the object as rejected, so the error below can
  // still be delivered.
  EXPECT_NO_THROW(data.reject(early));

  std::string seen;
  data.handleException([&](std::exception& e) { seen = e.what(); });
  std::runtime_error error("delivered");
  data.reject(error);
  EXPECT_EQ(seen, "delivered");
}

// The handler runs inside reject on the same thread, so what it throws comes out of that call.
TEST(SubscriptionDataTest, HandlerExceptionReachesTheRejecter) {
  _subscription_data data;
  data.handleException([](std::exception&) { throw std::logic_error("from handler"); });
  std::runtime_error error("x");
  EXPECT_THROW(data.reject(error), std::logic_error);
}

TEST(SubscriptionDataTest, ClearDropsTheHandlerAndKeepsState) {
  _subscription_data data;
  data.state = 2;
  int oldCalls = 0;
  data.handleException([&](std::exception&) { ++oldCalls; });
  // Clear removes the handler and the rejected mark but does not touch state, which stays 2.
  data.clear();
  EXPECT_EQ(data.state, 2);

  std::runtime_error error("x");
  data.reject(error);
  EXPECT_EQ(oldCalls, 0);

  int newCalls = 0;
  data.handleException([&](std::exception&) { ++newCalls; });
  data.reject(error);
  EXPECT_EQ(newCalls, 1);
  EXPECT_EQ(oldCalls, 0);
}

TEST(SubscriptionDataTest, ClearAfterRejectAllowsANewAnswer) {
  _subscription_data data;
  int calls = 0;
  data.handleException([&](std::exception&) { ++calls; });
  std::runtime_error error("x");
  data.reject(error);
  // Without this call the second reject would be ignored and the count would stay at 1.
  data.clear();
  data.handleException([&](std::exception&) { ++calls; });
  data.reject(error);
  EXPECT_EQ(calls, 2);
}

// The rejected mark is tested and set under one lock, so of the eight racing threads just one goes
// on to call the handler.
TEST(SubscriptionDataTest, ConcurrentRejectsDeliverExactlyOnce) {
  _subscription_data data;
  std::atomic<int> calls{0};
  data.handleException([&](std::exception&) { ++calls; });
  std::vector<std::thread> threads;
  threads.reserve(8);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&data] {
      std::runtime_error error("racing");
      data.reject(error);
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(calls, 1);
}
