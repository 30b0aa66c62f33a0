// Session and connection factory lists: registration order, removal, refusal of empty pointers,
// host errors and host functions that use the lists while a search runs.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "cloud/FactoryKinds.h"

namespace Brevant::Testing {
namespace {

// Held only through std::shared_ptr: no holder can delete one through the interface.
static_assert(!std::is_destructible_v<ClientSessionFactory>);
static_assert(!std::is_destructible_v<CloudConnectionFactory>);
static_assert(!std::is_destructible_v<ClientSession>);
static_assert(!std::is_destructible_v<CloudConnection>);
// A destructor that is not accessible makes is_destructible false, while has_virtual_destructor
// looks only at its declaration, so both kinds of assertion can hold for one class.
static_assert(std::has_virtual_destructor_v<ClientSessionFactory>);
static_assert(std::has_virtual_destructor_v<CloudConnectionFactory>);

using Log = std::vector<std::string>;

/// A factory named `tag` that logs "tag?text" when asked and "tag!text" when it makes.
FactoryHandle logged(const FactoryKind& kind, Log& log, const std::string& tag, bool accepting) {
  // The log is captured by reference and has to outlive the last search that asks this factory;
  // the tag and the answer are copied into the functions.
  return kind.make(
      [&log, tag, accepting](std::string text) {
        log.push_back(tag + "?" + text);
        return accepting;
      },
      [&log, tag](std::string text) {
        log.push_back(tag + "!" + text);
        return tag;
      });
}

struct Registration {
  const char* tag;
  bool accepting;
};

using FactoryListTest = FactoryListsTest;

// The log proves more than the result does. For A refusing and B and C accepting it reads A?x,
// B?x, B!x: B makes the object as soon as it accepts, and C is never asked.
TEST_F(FactoryListTest, FirstAcceptingFactoryInRegistrationOrderMakesTheObject) {
  struct Case {
    const char* name;
    std::vector<Registration> factories;
    std::string expected;
    Log log;
  };
  const Case cases[] = {
      {"empty list", {}, kNoFactory, {}},
      {"none accepts", {{"A", false}, {"B", false}}, kNoFactory, {"A?x", "B?x"}},
      {"the only accepting one", {{"A", false}, {"B", true}}, "B", {"A?x", "B?x", "B!x"}},
      {"first registered of two accepting ones, later ones not asked",
       {{"A", false}, {"B", true}, {"C", true}},
       "B",
       {"A?x", "B?x", "B!x"}},
  };
  for (const FactoryKind& kind : factoryKinds()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
      // The lists outlive a test case, and factories left from the previous one would be asked
      // first.
      clearFactoryLists();
      Log log;
      for (const Registration& r : c.factories) kind.add(logged(kind, log, r.tag, r.accepting));
      EXPECT_EQ(kind.use("x"), c.expected);
      EXPECT_EQ(log, c.log);
      EXPECT_EQ(kind.registered(), c.factories.size());
    }
  }
}

// Removal takes out one entry, not every entry of the factory. Adding A, A, B and deleting A once
// leaves A, B: the log shows A asked once and B making the object.
TEST_F(FactoryListTest, DeleteFactoryRemovesTheFirstEntryOfThatFactory) {
  struct Case {
    const char* name;
    std::vector<Registration> factories;
    std::vector<std::string> adds;     // tags, in call order
    std::vector<std::string> deletes;  // tags, "" for an empty pointer
    std::string expected;
    Log log;
    // Counts entries, not distinct factories: a factory added twice counts twice.
    std::size_t registered;
  };
  const Case cases[] = {
      {"the next accepting one takes over",
       {{"A", true}, {"B", true}},
       {"A", "B"},
       {"A"},
       "B",
       {"B?x", "B!x"},
       1},
      {"a factory that is not registered changes nothing",
       {{"A", true}, {"C", true}},
       {"A"},
       {"C"},
       "A",
       {"A?x", "A!x"},
       1},
      {"an empty pointer changes nothing", {{"A", true}}, {"A"}, {""}, "A", {"A?x", "A!x"}, 1},
      {"added twice and deleted once, it is asked once",
       {{"A", false}, {"B", true}},
       {"A", "A", "B"},
       {"A"},
       "B",
       {"A?x", "B?x", "B!x"},
       2},
      {"added twice and deleted twice, it is gone",
       {{"A", false}, {"B", true}},
       {"A", "A", "B"},
       {"A", "A"},
       "B",
       {"B?x", "B!x"},
       1},
      {"the others keep their order",
       {{"A", false}, {"B", false}, {"C", false}, {"D", true}},
       {"A", "B", "C", "D"},
       {"B"},
       "D",
       {"A?x", "C?x", "D?x", "D!x"},
       3},
      {"deleting the last one empties the list", {{"A", true}}, {"A"}, {"A"}, kNoFactory, {}, 0},
  };
  for (const FactoryKind& kind : factoryKinds()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
      clearFactoryLists();
      Log log;
      // The tag "" maps to a handle with both pointers empty, which is how a case passes an empty
      // pointer to the removal.
      std::map<std::string, FactoryHandle> byTag{{"", FactoryHandle{}}};
      for (const Registration& r : c.factories)
        byTag[r.tag] = logged(kind, log, r.tag, r.accepting);
      // Making and adding are separate steps, so a case can add one factory twice or, like C in
      // the second case, delete one that was never added.
      for (const std::string& tag : c.adds) kind.add(byTag.at(tag));
      for (const std::string& tag : c.deletes) kind.remove(byTag.at(tag));
      EXPECT_EQ(kind.registered(), c.registered);
      EXPECT_EQ(kind.use("x"), c.expected);
      EXPECT_EQ(log, c.log);
    }
  }
}

TEST_F(FactoryListTest, TheListHoldsAFactoryUntilItIsDeleted) {
  for (const FactoryKind& kind : factoryKinds()) {
    SCOPED_TRACE(kind.name);
    std::weak_ptr<void> watched;
    {
      const FactoryHandle factory = kind.make([](std::string) { return true; },
                                              [](std::string) { return std::string("kept"); });
      // A weak pointer observes the factory without keeping it alive, so after this block the list
      // holds the only reference.
      watched = factory.watch();
      kind.add(factory);
    }
    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(kind.use("x"), "kept");
    // The factory has to go as soon as it is deleted; a reference kept elsewhere in the library
    // would show below.
    clearFactoryLists();
    EXPECT_TRUE(watched.expired());
  }
}

TEST_F(FactoryListTest, AnEmptyFactoryIsNotRegistered) {
  for (const FactoryKind& kind : factoryKinds()) {
    SCOPED_TRACE(kind.name);
    clearFactoryLists();
    // Both pointers in this handle are empty, so it serves as the empty factory of either kind.
    kind.add(FactoryHandle{});
    EXPECT_EQ(kind.registered(), 0U);
    Log log;
    kind.add(logged(kind, log, "A", true));
    kind.add(FactoryHandle{});
    EXPECT_EQ(kind.registered(), 1U);
    // An empty entry would be dereferenced by the search.
    EXPECT_EQ(kind.use("x"), "A");
  }
}

/// The kind and text of what `action` throws, "none" when it returns.
template <class Action>
std::string thrownBy(Action&& action) {
  // std::bad_function_call and std::runtime_error both derive from std::exception, so the general
  // handler comes last; placed first, it would hide which of them was thrown.
  try {
    action();
  } catch (const std::bad_function_call&) {
    return "std::bad_function_call";
  } catch (const std::runtime_error& e) {
    return std::string("std::runtime_error: ") + e.what();
  } catch (const std::exception& e) {
    return std::string("std::exception: ") + e.what();
  }
  return "none";
}

TEST_F(FactoryListTest, HostErrorsReachTheCallerAndLeaveTheListFree) {
  const auto raise = [](const std::string& where) {
    // The return type has to be spelled out: a body that only throws would be deduced as void,
    // which does not convert to a function returning bool.
    return [where](std::string text) -> bool { throw std::runtime_error(where + " " + text); };
  };
  struct Case {
    const char* name;
    // Builds the factory inside the loop, because the factory kind and the log exist only there.
    std::function<FactoryHandle(const FactoryKind&, Log&)> faulty;
    std::string error;
    Log log;
  };
  const Case cases[] = {
      {"canHandle throws",
       [&](const FactoryKind& kind, Log&) {
         return kind.make(raise("canHandle"), [](std::string) { return std::string("F"); });
       },
       "std::runtime_error: canHandle x",
       {}},
      {"the creator throws",
       [](const FactoryKind& kind, Log& log) {
         return kind.make(
             [&log](std::string text) {
               log.push_back("F?" + text);
               return true;
             },
             [](std::string text) -> std::string { throw std::runtime_error("creator " + text); });
       },
       "std::runtime_error: creator x",
       {"F?x"}},
      {"empty canHandle",
       [](const FactoryKind& kind, Log&) {
         // An empty function is accepted when the factory is made and registered; it throws
         // std::bad_function_call only when the search calls it.
         return kind.make(nullptr, [](std::string) { return std::string("F"); });
       },
       "std::bad_function_call",
       {}},
      {"empty creator",
       [](const FactoryKind& kind, Log& log) {
         // Accepts first and fails only while making, so the log holds "F?x" before the error.
         return kind.make(
             [&log](std::string text) {
               log.push_back("F?" + text);
               return true;
             },
             nullptr);
       },
       "std::bad_function_call",
       {"F?x"}},
  };
  for (const FactoryKind& kind : factoryKinds()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
      clearFactoryLists();
      Log log;
      const FactoryHandle faulty = c.faulty(kind, log);
      kind.add(faulty);
      // B would accept "x". Its absence from the log shows that the search does not move on to the
      // next factory after an error.
      kind.add(logged(kind, log, "B", true));
      // For connections the error has to leave CloudConnection::open itself. madeForConnection
      // calls it outside its try block, whereas an error delivered through the subscription would
      // come back as kNoFactory and fail this check.
      EXPECT_EQ(thrownBy([&] { kind.use("x"); }), c.error);
      EXPECT_EQ(log, c.log) << "the search must end at the error";
      // Ends the test at once, since the calls below use the same list and could wait forever on a
      // mutex that is still held.
      ASSERT_TRUE(isFree(kind.mutex())) << "a host error left the list locked";
      EXPECT_EQ(kind.registered(), 2U);
      kind.remove(faulty);
      EXPECT_EQ(kind.use("x"), "B");
    }
  }
}

// The outer search for "x" starts with A, B. While asked, A changes the list to A, C, but the
// search goes on with its copy and lets B make the object. B's creator then searches for "inner",
// which sees the changed list: A and C are asked and both refuse.
TEST_F(FactoryListTest, HostFunctionsRunOutsideTheLockOnACopyOfTheList) {
  for (const FactoryKind& kind : factoryKinds()) {
    SCOPED_TRACE(kind.name);
    clearFactoryLists();
    Log log;
    std::vector<bool> freeWhileRunning;
    std::string inner;
    std::weak_ptr<void> watchedB;
    {
      FactoryHandle b = kind.make(
          [&](std::string text) {
            log.push_back("B?" + text);
            freeWhileRunning.push_back(isFree(kind.mutex()));
            return text == "x";
          },
          [&](std::string text) {
            log.push_back("B!" + text);
            freeWhileRunning.push_back(isFree(kind.mutex()));
            // The list no longer holds B: only the running search keeps it.
            EXPECT_FALSE(watchedB.expired());
            // Used only when free, so that a held lock fails the test instead of hanging it.
            if (freeWhileRunning.back()) inner = kind.use("inner");
            return std::string("B");
          });
      watchedB = b.watch();
      // Refusing "inner" makes the nested search end with kNoFactory, so C makes nothing until the
      // second search for "x".
      const auto onlyX = [&log](std::string text) {
        log.push_back("C?" + text);
        return text == "x";
      };
      const FactoryHandle cx = kind.make(onlyX, [&log](std::string text) {
        log.push_back("C!" + text);
        return std::string("C");
      });
      // On its first call A removes B and registers C; it then drops its own
      // reference to B.
      const FactoryHandle a = kind.make(
          [&, heldB = b, cx, acted = false](std::string text) mutable {
            log.push_back("A?" + text);
            freeWhileRunning.push_back(isFree(kind.mutex()));
            // Changing the list under a held lock would hang this thread, so a taken mutex skips
            // the change and shows up in the recorded values instead. The flag keeps later
            // searches from registering C again.
            if (!acted && freeWhileRunning.back()) {
              acted = true;
              kind.remove(heldB);
              // A stays registered, so a reference left here would keep B alive past the search
              // and the final expiry check would fail.
              heldB = FactoryHandle{};
              kind.add(cx);
            }
            return false;
          },
          [](std::string) { return std::string("A"); });
      kind.add(a);
      kind.add(b);
    }
    // The local handles are gone; B is now held by the list and by A's own copy, and A gives up
    // both during the search.
    ASSERT_FALSE(watchedB.expired());
    EXPECT_EQ(kind.use("x"), "B");
    EXPECT_EQ(inner, kNoFactory);
    EXPECT_EQ(log, (Log{"A?x", "B?x", "B!x", "A?inner", "C?inner"}));
    // One value for each host call that records the mutex: A and B asked, B making, then A asked
    // about "inner". C records none.
    EXPECT_EQ(freeWhileRunning, (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(watchedB.expired()) << "the search released the removed factory";
    log.clear();
    // A new search takes a new copy: B is gone, A refuses without changing anything, and C accepts
    // "x".
    EXPECT_EQ(kind.use("x"), "C");
    EXPECT_EQ(log, (Log{"A?x", "C?x", "C!x"}));
  }
}

TEST_F(FactoryListTest, AnAcceptingSessionFactoryMayGiveAnEmptySession) {
  Log log;
  ClientSessionFactory::addFactory(ClientSessionFactory::create(
      [&log](std::string text) {
        log.push_back("?" + text);
        return true;
      },
      [&log](std::string text) -> std::shared_ptr<ClientSession> {
        log.push_back("!" + text);
        return nullptr;
      }));
  ClientSessionFactory::addFactory(ClientSessionFactory::create(
      [&log](std::string) {
        log.push_back("later asked");
        return true;
      },
      [](std::string) { return std::make_shared<TestSession>("later"); }));
  // An empty session from an accepting factory is a valid answer: create() returns it without
  // asking the later factory. It differs from the case where no factory accepts, which throws an
  // Exception.
  EXPECT_EQ(ClientSession::create("kind"), nullptr);
  EXPECT_EQ(log, (Log{"?kind", "!kind"}));
}

TEST_F(FactoryListTest, OpenHandsTextAndSessionToTheFactoryAndReturnsItsSubscription) {
  const auto session = std::make_shared<TestSession>("session");
  const auto connection = std::make_shared<TestConnection>("connection");
  std::string openedFor;
  std::shared_ptr<ClientSession> openedWith;
  CloudConnectionFactory::addFactory(
      CloudConnectionFactory::create([](std::string text) { return text == "wss://a"; },
                                     [&](std::string text, std::shared_ptr<ClientSession> given) {
                                       openedFor = text;
                                       openedWith = given;
                                       return resolvedWith(connection);
                                     }));
  // The session goes in as a TestSession pointer and has to reach the open function as the same
  // object, not as a copy.
  CloudConnection::Subscription opened = CloudConnection::open("wss://a", session);
  // Checked before get() is called, so the factory's open function must have run inside
  // CloudConnection::open, not when the result is awaited.
  EXPECT_EQ(openedFor, "wss://a");
  EXPECT_EQ(openedWith, session);
  EXPECT_EQ(opened.get(), connection);
}

}  // namespace
}  // namespace Brevant::Testing
