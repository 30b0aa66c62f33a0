// subscription<T>: blocking get(), first answer wins, host errors and throws reach the waiter.
#include <hxl/hxlSubscription.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

using IntSubscription = hxl::subscription<int>;
using Resolve = IntSubscription::ResolveFunction;
using Reject = IntSubscription::RejectFunction;
using hxl::__implementation::_synchronizer;

// Callables of both shapes are accepted; anything else is not a start function.
struct ReturnsFunction {
  // The empty function returned here is enough, because the assertions below ask about
  // constructibility and do not run any of these callables.
  std::function<void()> operator()(Resolve, Reject) const { return {}; }
};
struct ReturnsNothing {
  void operator()(Resolve, Reject) const {}
};
struct ReturnsInt {
  int operator()(Resolve, Reject) const { return 1; }
};
struct TakesNothing {
  void operator()() const {}
};
static_assert(std::is_constructible_v<IntSubscription, ReturnsFunction>);
static_assert(std::is_constructible_v<IntSubscription, ReturnsNothing>);
static_assert(std::is_constructible_v<IntSubscription, IntSubscription::StartFunction>);
static_assert(std::is_constructible_v<IntSubscription, IntSubscription::VoidStartFunction>);
// The trait can answer false here just when the constructor drops out of overload resolution. A
// constructor that accepted the type and then failed inside its body would still count as
// constructible.
static_assert(!std::is_constructible_v<IntSubscription, ReturnsInt>);
static_assert(!std::is_constructible_v<IntSubscription, TakesNothing>);
// Constructible but not convertible means the constructor is explicit, so a callable does not
// silently turn into a subscription.
static_assert(!std::is_convertible_v<ReturnsNothing, IntSubscription>);

// True when another thread can take the process-wide subscription lock now.
bool lockFreeFromAnotherThread() {
  // Shared ownership keeps the promise alive for the detached thread, which may get the lock long
  // after this function has given up and returned.
  auto acquired = std::make_shared<std::promise<void>>();
  std::future<void> done = acquired->get_future();
  // The thread is detached because joining it would hang the test in exactly the case being looked
  // for, a lock that is still held.
  std::thread([acquired] {
    _synchronizer lock;
    acquired->set_value();
  }).detach();
  // Five seconds is the limit: a lock held that long gives false and a failed expectation instead
  // of a stuck run.
  return done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

// An error whose text is only reachable through what().
class HostError : public std::exception {
 public:
  explicit HostError(std::string text) : text_(std::move(text)) {}
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  // what() points into this string, so the text dies with the error object. A start function that
  // rejects with a local HostError therefore relies on the text being copied before it returns.
  std::string text_;
};

// A value whose copy fails on demand.
struct Fragile {
  bool throwOnCopy = false;
  int value = 0;
  Fragile() = default;
  Fragile(bool fail, int v) : throwOnCopy(fail), value(v) {}
  // The flag travels with the value, so a copy of a failing object fails too. Copy construction is
  // the one operation that checks it; both moves and the assignments pass it along without
  // throwing.
  Fragile(const Fragile& other) : throwOnCopy(other.throwOnCopy), value(other.value) {
    if (throwOnCopy) throw std::runtime_error("copy failed");
  }
  Fragile(Fragile&&) noexcept = default;
  Fragile& operator=(const Fragile&) = default;
  Fragile& operator=(Fragile&&) noexcept = default;
  ~Fragile() = default;
};

// What get() did: the value, or the type and text of what it raised.
struct Outcome {
  bool hasValue = false;
  // Also holds a thrown int: throw 5 gives kind "int" and value 5 while hasValue stays false.
  int value = 0;
  std::string kind;
  std::string text;
};

// Turns each way get() can end into plain data that a table can compare. The std::exception
// handler must come after the more specific ones, or it would catch them first and every kind
// would read "exception". A thrown type without a handler here passes through to the test.
Outcome wait(IntSubscription& subscription) {
  Outcome outcome;
  try {
    outcome.value = subscription.get();
    outcome.hasValue = true;
  } catch (const std::future_error& e) {
    // Any other future_error code gets a different kind, so a test that expects no_state cannot
    // pass on it by accident.
    outcome.kind =
        e.code() == std::future_errc::no_state ? "future_error:no_state" : "future_error";
  } catch (const HostError& e) {
    outcome.kind = "HostError";
    outcome.text = e.what();
  } catch (const std::bad_function_call&) {
    outcome.kind = "bad_function_call";
  } catch (const std::runtime_error& e) {
    outcome.kind = "runtime_error";
    outcome.text = e.what();
  } catch (const std::exception& e) {
    outcome.kind = "exception";
    outcome.text = e.what();
  } catch (int code) {
    outcome.kind = "int";
    outcome.value = code;
  }
  return outcome;
}

// A default-constructed subscription has no data block at all. A block that merely lacks a start
// function fails differently, with bad_function_call, as a later test shows.
TEST(SubscriptionTest, GetWithoutDataBlockRaisesNoState) {
  IntSubscription empty;
  const Outcome outcome = wait(empty);
  EXPECT_EQ(outcome.kind, "future_error:no_state");
}

// Every case answers 42 on the calling thread while get() is still running the start function. If
// get() missed an answer given that early, it would wait for one that does not come.
TEST(SubscriptionTest, ResolveInsideStartReturnsWithoutBlocking) {
  bool returnedFunctionCalled = false;
  struct Case {
    const char* name;
    std::function<IntSubscription()> make;
  };
  const Case cases[] = {
      {"lambda returning a function",
       [&] {
         return IntSubscription([&](Resolve resolve, Reject) {
           resolve(42);
           return [&] { returnedFunctionCalled = true; };
         });
       }},
      {"lambda returning nothing",
       [] { return IntSubscription([](Resolve resolve, Reject) { resolve(42); }); }},
      {"generic lambda", [] { return IntSubscription([](auto resolve, auto) { resolve(42); }); }},
      {"start function",
       [] {
         return IntSubscription(IntSubscription::StartFunction([](Resolve resolve, Reject) {
           resolve(42);
           return std::function<void()>();
         }));
       }},
      {"void start function",
       [] {
         return IntSubscription(
             IntSubscription::VoidStartFunction([](Resolve resolve, Reject) { resolve(42); }));
       }},
      {"makeData and adaptVoidStartFunction",
       [] {
         IntSubscription subscription;
         subscription.makeData();
         // makeData() on its own leaves nothing to run, so this call supplies the start function
         // before the subscription is returned.
         subscription.adaptVoidStartFunction([](Resolve resolve, Reject) { resolve(42); });
         return subscription;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IntSubscription subscription = c.make();
    const Outcome outcome = wait(subscription);
    EXPECT_TRUE(outcome.hasValue) << outcome.kind;
    EXPECT_EQ(outcome.value, 42);
  }
  // By now the subscription that produced the function has been read and destroyed, so neither
  // step may have called it.
  EXPECT_FALSE(returnedFunctionCalled);
}

TEST(SubscriptionTest, StartRunsOnlyWhenGetIsCalled) {
  int starts = 0;
  IntSubscription subscription([&](Resolve resolve, Reject) {
    ++starts;
    resolve(1);
  });
  // The copy is made before the count is checked, to show that copying does not run the start
  // function either.
  const IntSubscription copy = subscription;
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(subscription.get(), 1);
  EXPECT_EQ(starts, 1);
}

TEST(SubscriptionTest, GetBlocksUntilAHostThreadResolves) {
  std::promise<void> started;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::thread host;
  std::thread::id resolvingThread;
  IntSubscription subscription([&](Resolve resolve, Reject) {
    // The start function returns while this thread is still waiting, so resolve is captured by
    // value; a reference to the parameter would dangle.
    host = std::thread([&resolvingThread, released, resolve] {
      released.wait();
      resolvingThread = std::this_thread::get_id();
      resolve(7);
    });
    // Set after the thread is stored in host, so once the test sees the signal the start function
    // has run and get() has nothing left to do but wait.
    started.set_value();
  });

  std::atomic<bool> returned{false};
  Outcome outcome;
  std::thread::id callerThread;
  std::thread caller([&] {
    callerThread = std::this_thread::get_id();
    outcome = wait(subscription);
    returned = true;
  });
  started.get_future().wait();
  // Gives a get() that wrongly returns early time to show it. The pause cannot fail a correct
  // get(), because the host thread cannot resolve before release is set.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(returned);
  release.set_value();
  // The caller goes first: host is assigned on that thread, and joining it also makes outcome and
  // callerThread readable here without a lock.
  caller.join();
  host.join();

  EXPECT_TRUE(returned);
  EXPECT_TRUE(outcome.hasValue) << outcome.kind;
  EXPECT_EQ(outcome.value, 7);
  // A default id stands for no thread, so this proves that the host thread really wrote its own
  // id.
  EXPECT_NE(resolvingThread, std::thread::id());
  EXPECT_NE(resolvingThread, callerThread);
}

TEST(SubscriptionTest, FirstAnswerWinsAndLaterAnswersAreIgnored) {
  enum class Answer { Resolve1, Resolve2, RejectFirst, RejectSecond };
  struct Case {
    const char* name;
    Answer first;
    Answer later;
    const char* kind;  // empty: the value 1 or 2
    int value;
    const char* text;
  };
  const Case cases[] = {
      {"resolve twice", Answer::Resolve1, Answer::Resolve2, "", 1, ""},
      {"resolve then reject", Answer::Resolve1, Answer::RejectSecond, "", 1, ""},
      {"reject then resolve", Answer::RejectFirst, Answer::Resolve2, "runtime_error", 0, "first"},
      {"reject twice", Answer::RejectFirst, Answer::RejectSecond, "runtime_error", 0, "first"},
  };
  // Gives one answer. The errors are locals that die when the call returns, so a delivered "first"
  // shows that reject had already taken over the text.
  const auto give = [](Answer answer, const Resolve& resolve, const Reject& reject) {
    switch (answer) {
      case Answer::Resolve1:
        resolve(1);
        break;
      case Answer::Resolve2:
        resolve(2);
        break;
      case Answer::RejectFirst: {
        std::runtime_error error("first");
        reject(error);
        break;
      }
      case Answer::RejectSecond: {
        std::runtime_error error("second");
        reject(error);
        break;
      }
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each later answer is tried twice: inside the start function, and after
    // the subscription is gone, as a host holding on to its callbacks may.
    Resolve keptResolve;
    Reject keptReject;
    Outcome outcome;
    {
      // The inner scope destroys the subscription before the kept callbacks are used again below.
      IntSubscription subscription([&](Resolve resolve, Reject reject) {
        give(c.first, resolve, reject);
        // The check has to sit here: an exception leaving the start function after an answer is
        // dropped, so a throwing callback would otherwise go unnoticed.
        EXPECT_NO_THROW(give(c.later, resolve, reject));
        keptResolve = resolve;
        keptReject = reject;
      });
      outcome = wait(subscription);
    }
    EXPECT_NO_THROW(give(c.later, keptResolve, keptReject));
    EXPECT_NO_THROW(give(c.first, keptResolve, keptReject));
    EXPECT_EQ(outcome.kind, c.kind);
    // An empty kind means a value is expected. For "reject then resolve" the kind is
    // "runtime_error", so the text "first" is compared and the value is not.
    if (c.kind[0] == '\0') {
      EXPECT_EQ(outcome.value, c.value);
    } else {
      EXPECT_EQ(outcome.text, c.text);
    }
  }
}

TEST(SubscriptionTest, RejectDeliversARuntimeErrorCarryingTheHostText) {
  IntSubscription subscription([](Resolve, Reject reject) {
    HostError error("host text");
    reject(error);
  });
  try {
    subscription.get();
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    // A rejected error loses its own type and arrives as a runtime_error with the same text. One
    // thrown out of the start function keeps its type, as the next test shows.
    EXPECT_EQ(dynamic_cast<const HostError*>(&e), nullptr);
    EXPECT_NE(dynamic_cast<const std::runtime_error*>(&e), nullptr);
    EXPECT_STREQ(e.what(), "host text");
  }
}

// A throw counts as an answer when none was given yet and is dropped otherwise: resolve(3)
// followed by a throw yields kind "" and value 3.
TEST(SubscriptionTest, WhatAStartFunctionThrowsReachesTheWaiter) {
  struct Case {
    const char* name;
    std::function<IntSubscription()> make;
    const char* kind;
    int value;
    const char* text;
  };
  const Case cases[] = {
      {"std exception keeps its type and text",
       [] {
         return IntSubscription(
             [](Resolve, Reject) -> std::function<void()> { throw HostError("boom"); });
       },
       "HostError", 0, "boom"},
      {"runtime error",
       [] { return IntSubscription([](Resolve, Reject) { throw std::runtime_error("broken"); }); },
       "runtime_error", 0, "broken"},
      {"non-std exception", [] { return IntSubscription([](Resolve, Reject) { throw 5; }); }, "int",
       5, ""},
      {"throw after resolve is ignored",
       [] {
         return IntSubscription([](Resolve resolve, Reject) {
           resolve(3);
           throw std::runtime_error("late");
         });
       },
       "", 3, ""},
      {"throw after reject is ignored",
       [] {
         return IntSubscription([](Resolve, Reject reject) {
           std::runtime_error error("rejected");
           reject(error);
           throw std::runtime_error("late");
         });
       },
       "runtime_error", 0, "rejected"},
      {"empty start function", [] { return IntSubscription(IntSubscription::StartFunction()); },
       "bad_function_call", 0, ""},
      {"empty void start function",
       [] { return IntSubscription(IntSubscription::VoidStartFunction()); }, "bad_function_call", 0,
       ""},
      {"data block without start function",
       [] {
         IntSubscription subscription;
         subscription.makeData();
         return subscription;
       },
       "bad_function_call", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IntSubscription subscription = c.make();
    const Outcome outcome = wait(subscription);
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(outcome.value, c.value);
    EXPECT_EQ(outcome.text, c.text);
    // Checked after each failure, since an exception path that left the lock held would block
    // later subscriptions in the same process.
    EXPECT_TRUE(lockFreeFromAnotherThread());
    // A failed start also uses the subscription up: the second get() reports no_state instead of
    // running the start function again.
    EXPECT_EQ(wait(subscription).kind, "future_error:no_state");
  }
}

TEST(SubscriptionTest, ValueThatCannotBeHandedOverFailsTheWaiter) {
  bool resolveRaised = false;
  // The failed copy must surface twice, at the caller of resolve and at the waiter. This start
  // function swallows its exception, so get() can learn of the failure just from what resolve
  // recorded.
  hxl::subscription<Fragile> subscription([&](auto resolve, auto) {
    try {
      resolve(Fragile(true, 9));
    } catch (const std::runtime_error&) {
      resolveRaised = true;
    }
  });
  EXPECT_THROW(
      {
        try {
          subscription.get();
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "copy failed");
          // Rethrown so that the outer EXPECT_THROW still sees the exception after its text has
          // been checked.
          throw;
        }
      },
      std::runtime_error);
  EXPECT_TRUE(resolveRaised);
  EXPECT_TRUE(lockFreeFromAnotherThread());
}

TEST(SubscriptionTest, SecondGetRaisesNoState) {
  struct Case {
    const char* name;
    bool onCopy;
    bool reject;
  };
  const Case cases[] = {
      {"after a value", false, false},
      {"after an error", false, true},
      {"on a copy after a value", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int starts = 0;
    IntSubscription subscription([&](Resolve resolve, Reject reject) {
      ++starts;
      if (c.reject) {
        std::runtime_error error("no");
        reject(error);
      } else {
        resolve(4);
      }
    });
    // Taken before the first get(). In the onCopy case it must fail after the original was read,
    // which shows that copies share one answer rather than holding one each.
    IntSubscription copy = subscription;
    const Outcome first = wait(subscription);
    EXPECT_EQ(first.hasValue, !c.reject);
    const Outcome second = wait(c.onCopy ? copy : subscription);
    EXPECT_EQ(second.kind, "future_error:no_state");
    EXPECT_EQ(starts, 1);
  }
}

TEST(SubscriptionTest, SecondGetWhileTheFirstWaitsRaisesNoState) {
  std::promise<void> started;
  std::thread host;
  IntSubscription subscription([&](Resolve resolve, Reject) {
    host = std::thread([resolve] {
      // Holds the answer back so that the second get() arrives while the first is still waiting.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      resolve(8);
    });
    started.set_value();
  });
  Outcome first;
  std::thread caller([&] { first = wait(subscription); });
  started.get_future().wait();
  // Whichever call takes the waiter's place gets the value; the other fails.
  const Outcome second = wait(subscription);
  caller.join();
  host.join();
  // Comparing the two flags for inequality demands exactly one winner; two values or two failures
  // both break it.
  EXPECT_NE(first.hasValue, second.hasValue);
  const Outcome& winner = first.hasValue ? first : second;
  const Outcome& loser = first.hasValue ? second : first;
  EXPECT_EQ(winner.value, 8);
  EXPECT_EQ(loser.kind, "future_error:no_state");
}

TEST(SubscriptionTest, ConcurrentResolveAndRejectExactlyOneWins) {
  int values = 0;
  int errors = 0;
  for (int round = 0; round < 200; ++round) {
    // Declared before the subscription, as is the counter, so both outlive the callbacks that use
    // them.
    std::vector<std::thread> hosts;
    std::atomic<int> callbackFailures{0};
    IntSubscription subscription([&](Resolve resolve, Reject reject) {
      auto go = std::make_shared<std::promise<void>>();
      // Both threads wait on one shared future, so a single set_value() releases them together and
      // makes the race tight.
      std::shared_future<void> ready = go->get_future().share();
      hosts.emplace_back([ready, resolve, &callbackFailures] {
        ready.wait();
        try {
          resolve(11);
        } catch (...) {
          // Counted instead of rethrown, because an exception that leaves a thread function ends
          // the process.
          ++callbackFailures;
        }
      });
      hosts.emplace_back([ready, reject, &callbackFailures] {
        ready.wait();
        try {
          std::runtime_error error("lost");
          reject(error);
        } catch (...) {
          ++callbackFailures;
        }
      });
      go->set_value();
    });
    const Outcome outcome = wait(subscription);
    // Joined before the first ASSERT, which returns from the test on failure; destroying a thread
    // that is still joinable would terminate the program.
    for (std::thread& host : hosts) host.join();
    ASSERT_EQ(callbackFailures, 0) << "round " << round;
    if (outcome.hasValue) {
      ASSERT_EQ(outcome.value, 11);
      ++values;
    } else {
      ASSERT_EQ(outcome.kind, "runtime_error") << "round " << round;
      ASSERT_EQ(outcome.text, "lost");
      ++errors;
    }
  }
  // Just the sum is fixed. How the 200 rounds split between values and errors depends on
  // scheduling.
  EXPECT_EQ(values + errors, 200);
}

TEST(SubscriptionTest, HandlersRunWithTheLockReleased) {
  // The value's copy into the waiter and the error bridge's reading of the
  // host text both happen inside the handlers.
  struct Probe {
    std::shared_ptr<bool> lockFree;
    Probe() = default;
    explicit Probe(std::shared_ptr<bool> flag) : lockFree(std::move(flag)) {}
    Probe(const Probe& other) : lockFree(other.lockFree) {
      // Each copy overwrites the flag, so the last one decides. If the lock is held during that
      // copy, the helper times out and stores false.
      if (lockFree) *lockFree = lockFreeFromAnotherThread();
    }
    Probe(Probe&&) noexcept = default;
    Probe& operator=(const Probe&) = default;
    Probe& operator=(Probe&&) noexcept = default;
    ~Probe() = default;
  };
  class ProbingError : public std::exception {
   public:
    explicit ProbingError(bool& lockFree) : lockFree_(lockFree) {}
    const char* what() const noexcept override {
      lockFree_ = lockFreeFromAnotherThread();
      return "probed";
    }

   private:
    // A reference, because what() is const and still has to record its finding; the bool must
    // outlive the error.
    bool& lockFree_;
  };

  // Starts false, so the test also fails if no copy is made and the probe does not run.
  auto valueLockFree = std::make_shared<bool>(false);
  hxl::subscription<Probe> values(
      [valueLockFree](auto resolve, auto) { resolve(Probe(valueLockFree)); });
  values.get();
  EXPECT_TRUE(*valueLockFree);

  bool errorLockFree = false;
  IntSubscription errors([&errorLockFree](Resolve, Reject reject) {
    ProbingError error(errorLockFree);
    reject(error);
  });
  EXPECT_THROW(errors.get(), std::runtime_error);
  EXPECT_TRUE(errorLockFree);
}

}  // namespace
