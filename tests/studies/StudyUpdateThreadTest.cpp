// The study update with real threads: a host answering from its own thread,
// changes that arrive while the first fill waits, a rejected fetch, the mutex
// released when a caller's callback throws, and re-entrant calls on the
// calling thread, from the caller's callbacks and from the host's start.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <brevant/studies/impl/StudyUpdate.h>

#include "studies/TestCloudStudy.h"
#include "studies/UpdateFixtures.h"

namespace Brevant {
namespace {

using Testing::answering;
using Testing::describeRecords;
using Testing::describeTree;
using Testing::LatchedAnswer;
using Testing::optionValue;
using Testing::parameterList;
using Testing::SampleTree;
using Testing::TestCloudStudy;
using Testing::thrown;
using Testing::VariationList;

using Texts = std::vector<std::string>;
using OptionPtr = std::shared_ptr<VariationOption>;

// Expected whole text when a change comes from the very thread that is running the first fill. A
// change from another thread is not refused this way: it waits for the fill and is then carried
// out, so the concurrent test expects no error.
const char* const kReentryError =
    "std::logic_error: StudyUpdate: a change reached the update while its first fill was "
    "waiting for the cloud study's variations";

/// Runs `body` on a thread of its own; false when it has not finished within
/// a few seconds (it is then left blocked, so a deadlock fails the test
/// instead of hanging it).
bool finishesInTime(std::function<void()> body) {
  // Shared with the worker because after a timeout the worker is detached and may still reach
  // `set_value` when this frame is gone.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  // An exception that leaves `body` would end the whole process, since nothing catches it on this
  // thread. A body expected to throw therefore wraps its call in `thrown`.
  std::thread worker([body = std::move(body), done] {
    body();
    done->set_value();
  });
  if (finished.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // Destroying a `std::thread` that is still joinable calls `std::terminate`, so the blocked
    // worker has to be detached before returning.
    worker.detach();
    return false;
  }
  worker.join();
  return true;
}

TEST(StudyUpdateThreadTest, AHostAnswerFromAnotherThreadCompletesTheFirstChange) {
  SampleTree tree;
  // Declared before the study and the update, so it is destroyed after them and outlives the
  // subscriptions it made.
  LatchedAnswer<VariationList> host(tree.top());
  const auto study = TestCloudStudy::make();
  study->onFetchVariations = [&host] { return host.subscription(); };
  const auto update = study->startUpdate();
  // The change blocks until the host answers, so it needs its own thread; this one has to stay
  // free to call `release`.
  std::thread changer([&] { update->updateVariation(parameterList("P3", "p3new")); });
  host.waitForStarts(1);
  host.release();
  changer.join();
  EXPECT_EQ(update->getUpdatedVariationGUIDs(), Texts{"P3"});
  // P3 sits inside shape, option a, hole, option y. Replacing it there leaves the top-level order
  // as it was, and only the name p3new shows the change.
  EXPECT_EQ(describeTree(update->getVariations()),
            "p1 shape[a{0}:(p2a hole[x{0}:() y{0}:(p3new)]) b{0}:(p2b)] p4");
  EXPECT_EQ(study->counts->variations, 1);
}

TEST(StudyUpdateThreadTest, ConcurrentChangesWhileTheFirstFillWaitsFetchOnceAndAreAllRecorded) {
  SampleTree tree;
  LatchedAnswer<VariationList> host(tree.top());
  const auto study = TestCloudStudy::make();
  study->onFetchVariations = [&host] { return host.subscription(); };
  const auto update = study->startUpdate();

  std::thread first([&] { update->updateVariation(parameterList("P3", "p3new")); });
  host.waitForStarts(1);
  std::atomic<bool> secondCalling{false};
  std::thread second([&] {
    // The flag only says that the thread is about to call, not that it is blocked, hence the sleep
    // below. If the call still comes late, it finds the fill finished and the expected results are
    // the same.
    secondCalling = true;
    update->removeVariationOption(tree.hole, {tree.x});
  });
  while (!secondCalling) std::this_thread::yield();
  // Gives the second change time to block on the update while the fill waits.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  host.release();
  first.join();
  second.join();

  // The second change used the variations that the first one's fetch brought in.
  EXPECT_EQ(study->counts->variations, 1);
  EXPECT_EQ(update->getUpdatedVariationGUIDs(), Texts{"P3"});
  // Reads as list GUID L2, option id x, option name X, list name hole, and A, the name of the
  // option that holds the list.
  EXPECT_EQ(describeRecords(update->getRemovedVariationOptions()), Texts{"L2|x|X|hole|A"});
  EXPECT_EQ(describeTree(update->getVariations()),
            "p1 shape[a{0}:(p2a hole[y{0}:(p3new)]) b{0}:(p2b)] p4");
}

TEST(StudyUpdateThreadTest, ARejectedFetchReachesTheCallerRecordsNothingAndIsTriedAgain) {
  SampleTree tree;
  // The non-empty error text makes the host reject; the empty list is never delivered.
  LatchedAnswer<VariationList> host(VariationList{}, "service offline");
  const auto study = TestCloudStudy::make();
  study->onFetchVariations = [&host] { return host.subscription(); };
  const auto update = study->startUpdate();

  std::string error;
  // `error` is written on this thread and read only after the join, which orders the two accesses.
  std::thread changer([&] { error = thrown([&] { update->updateVariation(tree.p1); }); });
  host.waitForStarts(1);
  host.release();
  changer.join();
  EXPECT_EQ(error, "std::exception: service offline");
  EXPECT_TRUE(update->getUpdatedVariations().empty());
  EXPECT_TRUE(update->getVariations().empty());

  study->onFetchVariations = [top = tree.top()] { return answering(top); };
  update->updateVariation(tree.p1);
  // One rejected fetch plus one retry. The `getVariations` call in between added none, so reading
  // an unfilled update does not fetch.
  EXPECT_EQ(study->counts->variations, 2);
  EXPECT_EQ(update->getUpdatedVariationGUIDs(), Texts{"P1"});
}

TEST(StudyUpdateThreadTest, AThrowingCallbackReleasesTheMutexForOtherThreads) {
  struct Case {
    const char* name;
    std::function<void(Impl::StudyUpdate&, SampleTree&)> act;
  };
  const auto fail = [] { throw std::runtime_error("callback failed"); };
  // Each case throws from a different callback: while options are being matched, after a match
  // when the replacement is made, and while parameter values are tested for removal.
  const Case cases[] = {
      {"match",
       [fail](Impl::StudyUpdate& u, SampleTree& t) {
         u.updateVariationOption(
             t.hole,
             [fail](const OptionPtr&) -> bool {
               fail();
               // Never reached; it only gives the lambda a value to return, as does the `nullptr`
               // below.
               return false;
             },
             [](const OptionPtr& old) { return old; });
       }},
      {"updater",
       [fail](Impl::StudyUpdate& u, SampleTree& t) {
         u.updateVariationOption(
             t.hole, [](const OptionPtr&) { return true; },
             [fail](const OptionPtr&) -> OptionPtr {
               fail();
               return nullptr;
             });
       }},
      {"predicate",
       [fail](Impl::StudyUpdate& u, SampleTree& t) {
         // Without a parameter value on x the predicate would have nothing to test and would not
         // throw.
         t.x->addParameterValue(optionValue("v", 1));
         u.removeParameterValue(t.hole, t.x,
                                [fail](const std::shared_ptr<ParameterValue>&) -> bool {
                                  fail();
                                  return false;
                                });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh tree and study for each case, so the value added to x cannot carry over.
    SampleTree tree;
    const auto study = TestCloudStudy::make();
    study->onFetchVariations = [top = tree.top()] { return answering(top); };
    const std::shared_ptr<StudyUpdate> update = study->startUpdate();
    auto& impl = dynamic_cast<Impl::StudyUpdate&>(*update);
    EXPECT_EQ(thrown([&] { c.act(impl, tree); }), "std::exception: callback failed");
    // Must run on another thread: re-entrant calls on the same thread succeed, so a mutex still
    // held would go unnoticed here. The captures are copies, which keep the update and tree alive
    // if the worker is left blocked.
    EXPECT_TRUE(
        finishesInTime([update, tree] { update->addVariation(parameterList("P9", "p9")); }));
    EXPECT_TRUE(describeRecords(update->getUpdatedVariationOptions()).empty());
  }
}

TEST(StudyUpdateThreadTest, ReentrantCallsFromACallbackOnTheSameThreadDoNotDeadlock) {
  SampleTree tree;
  const auto study = TestCloudStudy::make();
  study->onFetchVariations = [top = tree.top()] { return answering(top); };
  const std::shared_ptr<StudyUpdate> update = study->startUpdate();
  StudyUpdate* raw = update.get();
  std::string seenInside;
  EXPECT_TRUE(finishesInTime([&, raw] {
    dynamic_cast<Impl::StudyUpdate&>(*raw).updateVariationOption(
        tree.shape, [](const OptionPtr& held) { return held->getID() == "a"; },
        [&](const OptionPtr&) {
          seenInside = describeTree(raw->getVariations());
          raw->updateVariation(tree.p1);
          raw->addVariation(parameterList("P9", "p9"));
          raw->addVariationOption(tree.hole, {VariationOption::create("z", "Z", "", "")});
          return VariationOption::create("a", "A2", "", "");
        });
  }));
  // While the updater runs, shape already stands behind p4, yet option a still has its old
  // content.
  EXPECT_EQ(seenInside, "p1 p4 shape[a{0}:(p2a hole[x{0}:() y{0}:(p3)]) b{0}:(p2b)]");
  // Updating p1 moves it behind shape, and p9 is appended after it. The replacement for a was
  // created without dependents, so p2a and hole, with the new z, leave the tree.
  EXPECT_EQ(describeTree(update->getVariations()), "p4 shape[a{0}:() b{0}:(p2b)] p1 p9");
  EXPECT_EQ(update->getUpdatedVariationGUIDs(), Texts{"P1"});
  // The record carries the old name A, not A2. The parent is empty because shape is at the top
  // level.
  EXPECT_EQ(describeRecords(update->getUpdatedVariationOptions()), Texts{"L1|a|A|shape|"});
  // The record of z stays although hole is no longer in the tree.
  EXPECT_EQ(describeRecords(update->getAddedVariationOptions()), Texts{"L2|z|Z|hole|A"});
}

// The host's start function calls the update back on the same thread before
// it answers: that change is refused, so no second fetch can leave the first
// change on objects the cloud study no longer holds.
TEST(StudyUpdateThreadTest, AChangeFromTheHostsStartOnTheSameThreadIsRefusedWithoutASecondFetch) {
  {
    SCOPED_TRACE("the host catches the refusal and answers");
    SampleTree tree;
    const auto study = TestCloudStudy::make();
    // The update exists before the fetch function is set because that function needs `raw`; the
    // fetch runs only with the first change.
    std::shared_ptr<StudyUpdate> update = study->startUpdate();
    StudyUpdate* raw = update.get();
    std::string refused;
    study->onFetchVariations = [raw, &refused, &tree] {
      return hxl::subscription<VariationList>(
          [raw, &refused, &tree](std::function<void(const VariationList&)> resolve, auto) {
            // Catching the refusal here lets the start function go on to `resolve`, so the outer
            // change can complete.
            refused = thrown([&] { raw->updateVariation(tree.p4); });
            resolve(tree.top());
          });
    };
    EXPECT_TRUE(finishesInTime([&] { update->updateVariation(parameterList("P3", "p3new")); }));
    EXPECT_EQ(refused, kReentryError);
    EXPECT_EQ(study->counts->variations, 1);
    EXPECT_EQ(update->getUpdatedVariationGUIDs(), Texts{"P3"});
    // Shared pointers compare by address, so the update holds the very objects the study holds.
    EXPECT_EQ(update->getVariations(), study->getVariations());
  }
  {
    SCOPED_TRACE("the refusal passes out of the host's start");
    SampleTree tree;
    const auto study = TestCloudStudy::make();
    std::shared_ptr<StudyUpdate> update = study->startUpdate();
    StudyUpdate* raw = update.get();
    study->onFetchVariations = [raw, &tree] {
      return hxl::subscription<VariationList>(
          [raw, &tree](std::function<void(const VariationList&)> resolve, auto) {
            // Throws, so `resolve` below is not reached and the refusal travels through the fetch
            // to the outer `updateVariation`.
            raw->addVariation(tree.p4);
            resolve(tree.top());
          });
    };
    std::string error;
    EXPECT_TRUE(finishesInTime(
        [&] { error = thrown([&] { update->updateVariation(parameterList("P3", "p3new")); }); }));
    EXPECT_EQ(error, kReentryError);
    EXPECT_TRUE(update->getUpdatedVariations().empty());
    EXPECT_TRUE(update->getVariations().empty());

    study->onFetchVariations = [top = tree.top()] { return answering(top); };
    update->updateVariation(parameterList("P3", "p3new"));
    // The refused attempt and this retry make two fetches.
    EXPECT_EQ(study->counts->variations, 2);
    EXPECT_EQ(update->getUpdatedVariationGUIDs(), Texts{"P3"});
    // P3 is nested, so the top-level order is kept and the first entry is still the tree's own p1
    // object.
    EXPECT_EQ(update->getVariations()[0], tree.p1);
  }
}

}  // namespace
}  // namespace Brevant
