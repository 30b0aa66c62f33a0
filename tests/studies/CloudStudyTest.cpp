// The cloud study: caches filled after the first successful wait, state and
// permissions fetched on every call, host errors, re-entrant fetches, its
// JSON, copies, and the updates it starts.
#include <gtest/gtest.h>

#include <brevant/foundation/Exception.h>
#include <brevant/studies/StudyUpdate.h>
#include <brevant/variations/StudyCase.h>
#include <ov/Builder.h>
#include <ov/ov.h>

#include "studies/TestCloudStudy.h"
#include "studies/UpdateFixtures.h"

namespace Brevant {
namespace {

using Testing::answering;
using Testing::answeringInTurn;
using Testing::describeTree;
using Testing::failing;
using Testing::makeModel;
using Testing::parameterList;
using Testing::sampleClientVersion;
using Testing::sampleCloudVersion;
using Testing::sampleOrvaneVersion;
using Testing::sampleTags;
using Testing::TestCloudStudy;
using Testing::thrown;
using Testing::VariationList;
using Testing::written;

// One cached getter of the study, seen through texts.
struct CachedGetter {
  // Also the key into the test's table of expected texts, so a new getter needs an entry there;
  // at() throws without one.
  const char* name;
  // Makes the next fetches answer: failing with "offline" first when asked, then the value.
  std::function<void(TestCloudStudy&, bool failFirst)> configure;
  // Calls the getter and reduces its result to text, so that getters with different return types
  // can share one test.
  std::function<std::string(TestCloudStudy&)> get;
  // Counts the fetches the study has started, failed ones included.
  std::function<int(const TestCloudStudy&)> fetches;
};

// Builds one entry per cached getter. The entries follow the same scheme: a flag decides whether
// the next fetch fails, and the callback captures its values by copy because it outlives the
// configure call that made it.
std::vector<CachedGetter> cachedGetters(const OV::Spec& spec) {
  return {
      {"model",
       [](TestCloudStudy& study, bool failFirst) {
         auto model = makeModel("M1", "wing.prt");
         // Starts as true when no failure is wanted, so the first fetch answers. With failFirst it
         // starts as false: the first fetch sets it and fails, the second answers. The flag is
         // held by shared pointer so that copies of the callback see the same one.
         auto failed = std::make_shared<bool>(!failFirst);
         study.onFetchModel = [model, failed] {
           if (!*failed) {
             *failed = true;
             return failing<std::shared_ptr<ClientModel>>("offline");
           }
           return answering(model);
         };
       },
       [](TestCloudStudy& study) { return study.getModel()->getFileName(); },
       [](const TestCloudStudy& study) { return study.counts->model.load(); }},
      {"specification",
       [spec](TestCloudStudy& study, bool failFirst) {
         auto failed = std::make_shared<bool>(!failFirst);
         study.onFetchSpec = [spec, failed] {
           if (!*failed) {
             *failed = true;
             return failing<OV::Spec>("offline");
           }
           return answering(spec);
         };
       },
       [spec](TestCloudStudy& study) {
         // Compares with the captured specification instead of printing a handle, whose number
         // would depend on the root.
         return std::string(study.getSpec() == spec ? "the fetched handle" : "another handle");
       },
       [](const TestCloudStudy& study) { return study.counts->spec.load(); }},
      {"variations",
       [](TestCloudStudy& study, bool failFirst) {
         // Two lists, so that the expected text "p1 p2" also shows that their order is kept.
         const VariationList list{parameterList("P1", "p1"), parameterList("P2", "p2")};
         auto failed = std::make_shared<bool>(!failFirst);
         study.onFetchVariations = [list, failed] {
           if (!*failed) {
             *failed = true;
             return failing<VariationList>("offline");
           }
           return answering(list);
         };
       },
       [](TestCloudStudy& study) { return describeTree(study.getVariations()); },
       [](const TestCloudStudy& study) { return study.counts->variations.load(); }},
  };
}

TEST(CloudStudyTest, CachedGettersFetchOnceAfterTheFirstSuccessfulWait) {
  OV::Orvane root;
  const OV::Spec spec = OV::Builder(root).makeSpec();
  const std::map<std::string, std::string> expected{
      {"model", "wing.prt"}, {"specification", "the fetched handle"}, {"variations", "p1 p2"}};
  for (const CachedGetter& getter : cachedGetters(spec)) {
    SCOPED_TRACE(getter.name);
    {
      SCOPED_TRACE("answered at once");
      // Each block takes a study of its own, so the cache is empty and the fetch counts start at
      // zero.
      const auto study = TestCloudStudy::make();
      getter.configure(*study, false);
      EXPECT_EQ(getter.get(*study), expected.at(getter.name));
      EXPECT_EQ(getter.get(*study), expected.at(getter.name));
      // Two reads and one fetch: the second read came from the cache.
      EXPECT_EQ(getter.fetches(*study), 1);
    }
    {
      SCOPED_TRACE("failed first");
      const auto study = TestCloudStudy::make();
      getter.configure(*study, true);
      // The error reaches the caller, and the text holds the exception's type as well as its
      // message.
      EXPECT_EQ(thrown([&] { getter.get(*study); }), "std::exception: offline");
      EXPECT_EQ(getter.fetches(*study), 1);
      EXPECT_EQ(getter.get(*study), expected.at(getter.name));
      EXPECT_EQ(getter.get(*study), expected.at(getter.name));
      // A failure is not cached. The first read fails with fetch one, the second succeeds with
      // fetch two, and the third is answered from the cache, so the count stays at two.
      EXPECT_EQ(getter.fetches(*study), 2);
    }
  }
}

TEST(CloudStudyTest, CachedVariationsAreSharedWithEveryCaller) {
  const auto study = TestCloudStudy::make();
  const VariationList list{parameterList("P1", "p1")};
  study->onFetchVariations = [list] { return answering(list); };
  const VariationList first = study->getVariations();
  const VariationList second = study->getVariations();
  ASSERT_EQ(first.size(), 1u);
  // The pointers are compared, so neither the fetch nor the cache copies the lists. A caller that
  // changes a list changes it for all others.
  EXPECT_EQ(first[0], list[0]);
  EXPECT_EQ(second[0], list[0]);
}

TEST(CloudStudyTest, AnEmptyVariationListIsCachedLikeAnyOther) {
  const auto study = TestCloudStudy::make();
  study->onFetchVariations = [] { return answering(VariationList{}); };
  EXPECT_TRUE(study->getVariations().empty());
  EXPECT_TRUE(study->getVariations().empty());
  // Emptiness cannot serve as the mark for "not fetched yet": a cache that tested for an empty
  // vector would fetch again here and count two.
  EXPECT_EQ(study->counts->variations, 1);
}

TEST(CloudStudyTest, StudyCasesComeFromTheFetchedVariations) {
  const auto study = TestCloudStudy::make();
  study->onFetchVariations = [] { return answering(VariationList{parameterList("P1", "p1")}); };
  const auto cases = study->getStudyCases();
  // Asking for cases starts the fetch by itself; the caller need not call getVariations() first.
  EXPECT_EQ(study->counts->variations, 1);
  ASSERT_EQ(cases.size(), 2u);
  EXPECT_EQ(cases[1]->getName(), "StudyCase_1");
}

TEST(CloudStudyTest, LatestStateAndPermissionsAreFetchedOnEveryCallAndStored) {
  const auto study = TestCloudStudy::make();
  // Before any fetch, getState() gives the state the study was built with.
  EXPECT_EQ(study->getState(), StudyState::Created);
  study->onFetchState = answeringInTurn<StudyState>({StudyState::Running, StudyState::Completed});
  EXPECT_EQ(study->getLatestState(), StudyState::Running);
  EXPECT_EQ(study->getState(), StudyState::Running);
  EXPECT_EQ(study->getLatestState(), StudyState::Completed);
  EXPECT_EQ(study->getState(), StudyState::Completed);
  // Two calls of getLatestState() make two fetches, and the getState() calls between them add
  // none.
  EXPECT_EQ(study->counts->state, 2);

  using Permissions = std::vector<std::string>;
  // The second answer is empty, and it must replace the earlier permissions like any other.
  // Treating an empty list as no answer would leave "read" and "write" in place after they were
  // withdrawn.
  study->onFetchPermissions = answeringInTurn<Permissions>({{"read", "write"}, {}});
  EXPECT_EQ(study->getLatestPermissions(), (Permissions{"read", "write"}));
  EXPECT_EQ(study->getPermissions(), (Permissions{"read", "write"}));
  EXPECT_EQ(study->getLatestPermissions(), Permissions{});
  EXPECT_EQ(study->getPermissions(), Permissions{});
  EXPECT_EQ(study->counts->permissions, 2);
}

TEST(CloudStudyTest, AFailedStateOrPermissionsFetchKeepsWhatWasStored) {
  const auto study = TestCloudStudy::make();
  study->onFetchState = [] { return failing<StudyState>("state offline"); };
  study->onFetchPermissions = [] {
    return failing<std::vector<std::string>>("permissions offline");
  };
  // The two fetches fail with different texts, so a mix-up between them would show.
  EXPECT_EQ(thrown([&] { study->getLatestState(); }), "std::exception: state offline");
  EXPECT_EQ(thrown([&] { study->getLatestPermissions(); }), "std::exception: permissions offline");
  // These are the values the study was made with. The new value may be stored only after the wait
  // has succeeded, or a failed fetch would overwrite them.
  EXPECT_EQ(study->getState(), StudyState::Created);
  EXPECT_EQ(study->getPermissions(), std::vector<std::string>{"read"});
}

TEST(CloudStudyTest, AHostExceptionArrivesAsAPlainErrorWithItsText) {
  const auto study = TestCloudStudy::make();
  study->onFetchModel = [] {
    return hxl::subscription<std::shared_ptr<ClientModel>>(
        [](auto, std::function<void(std::exception&)> reject) {
          // The error is local to this start function and is passed by reference, so its text has
          // to be taken during the reject call; afterwards the object is gone.
          Exception error(CloudErrorCode(7), CloudOperation(3), "model gone");
          reject(error);
        });
  };
  // The caller gets a std::runtime_error with the same text, without the host's type, error code
  // or operation. The handler for Exception stands first, so that the host's type cannot slip
  // through into the more general one.
  try {
    study->getModel();
    ADD_FAILURE() << "no error";
  } catch (const Exception&) {
    ADD_FAILURE() << "the host's Exception reached the caller";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "model gone");
  }
}

TEST(CloudStudyTest, AnUnconfiguredFetchFails) {
  const auto study = TestCloudStudy::make();
  // A fetch without a configured answer throws instead of giving a null specification. The copy
  // test below relies on this to notice a lost cache.
  EXPECT_EQ(thrown([&] { study->getSpec(); }), "std::exception: no answer configured");
}

// A host whose start function asks the study again before it answers: the
// value the inner call cached first stays, so all callers share one set.
TEST(CloudStudyTest, AReentrantFetchThatFillsTheCacheFirstKeepsItsObjects) {
  const auto study = TestCloudStudy::make();
  const VariationList inner{parameterList("P1", "inner")};
  const VariationList outer{parameterList("P1", "outer")};
  // A plain pointer, because a callback stored in the study that held a shared pointer to it would
  // keep the study alive forever.
  TestCloudStudy* raw = study.get();
  study->onFetchVariations = [raw, inner, outer] {
    // The count has already gone up when this runs. The outer call sees one and gets the
    // subscription below; the call made from its start function sees two and gets the inner list
    // at once.
    if (raw->counts->variations == 2) return answering(inner);
    return hxl::subscription<VariationList>(
        [raw, outer](std::function<void(const VariationList&)> resolve, auto) {
          // This nested call completes and fills the cache before the outer fetch resolves, so the
          // outer list arrives second and is dropped.
          raw->getVariations();
          resolve(outer);
        });
  };
  // Even the outer caller gets the inner list, although its own fetch delivered the other one.
  EXPECT_EQ(describeTree(study->getVariations()), "inner");
  EXPECT_EQ(describeTree(study->getVariations()), "inner");
  EXPECT_EQ(study->counts->variations, 2);
}

TEST(CloudStudyTest, WritesTheCloudStudyBaseDocumentWithoutItsCaches) {
  const auto study = TestCloudStudy::make();
  study->onFetchVariations = [] { return answering(VariationList{parameterList("P1", "p1")}); };
  // Fills the cache before writing, so that a document which included the cached variations would
  // differ from the base's.
  study->getVariations();
  // Must repeat the values that TestCloudStudy::make() gives its study; a change there has to be
  // made here too.
  const auto base =
      BrevantStudyBase::create("C1", "cs1", "Wing", sampleOrvaneVersion(), sampleClientVersion(),
                               sampleTags(), {"static", "modal"}, StudyUnitsSystem::SI_UNITS,
                               sampleCloudVersion(), StudyState::Created, {"read"}, "ctx");
  EXPECT_STREQ(study->getJSONType(), "BrevantStudyBase");
  EXPECT_EQ(written(*study), written(*base));
}

TEST(CloudStudyTest, CopiesAndMovesKeepTheCaches) {
  OV::Orvane root;
  const OV::Spec spec = OV::Builder(root).makeSpec();
  const auto model = makeModel("M1", "wing.prt");
  const VariationList list{parameterList("P1", "p1")};
  Testing::expectCopiesAndMovesKeepEverything<TestCloudStudy>(
      [&] {
        auto study = std::make_unique<TestCloudStudy>();
        study->onFetchModel = [model] { return answering(model); };
        study->onFetchSpec = [spec] { return answering(spec); };
        study->onFetchVariations = [list] { return answering(list); };
        // The three reads fill the caches while the answers are still configured, so they have to
        // come before the callbacks are cleared.
        study->getModel();
        study->getSpec();
        study->getVariations();
        // A copy without its caches would fetch again, and fail.
        study->onFetchModel = nullptr;
        study->onFetchSpec = nullptr;
        study->onFetchVariations = nullptr;
        return study;
      },
      [&](TestCloudStudy& study) {
        return written(study).dump() + "|" + study.getModel()->getFileName() + "|" +
               (study.getSpec() == spec ? "spec" : "other") + "|" +
               (study.getVariations() == list ? "shared variations" : "other variations");
      });
}

TEST(CloudStudyTest, EveryStartUpdateMakesANewUpdateBoundToTheStudy) {
  const auto study = TestCloudStudy::make();
  const VariationList list{parameterList("P1", "p1")};
  study->onFetchVariations = [list] { return answering(list); };
  const auto first = study->startUpdate();
  const auto second = study->startUpdate();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_NE(first->getStateGUID(), second->getStateGUID());
  EXPECT_EQ(first->getCloudStudy(), study);
  EXPECT_EQ(second->getCloudStudy(), study);

  // Each update gets a different addition, to show that neither reaches the other update or the
  // study's cached list.
  first->addVariation(parameterList("P9", "p9"));
  second->addVariation(parameterList("P8", "p8"));
  // Two updates and one fetch: the second update was served from the study's cache.
  EXPECT_EQ(study->counts->variations, 1);
  EXPECT_EQ(first->getVariations()[0], list[0]);
  EXPECT_EQ(second->getVariations()[0], list[0]);
  // The study's variations come first and are shared with it; the update's own follow.
  EXPECT_EQ(describeTree(first->getVariations()), "p1 p9");
  EXPECT_EQ(describeTree(second->getVariations()), "p1 p8");
}

TEST(CloudStudyTest, StartUpdateRefusesASharedThisThatIsNotTheStudy) {
  const auto other = TestCloudStudy::make();
  struct Case {
    const char* name;
    // Replaces what the study gives as the shared pointer to itself. An update holds its study by
    // that pointer, so startUpdate() has to reject one that is empty or leads elsewhere.
    std::function<std::shared_ptr<CloudStudy>()> sharedThis;
    const char* error;
  };
  const Case cases[] = {
      {"empty", [] { return nullptr; },
       "std::invalid_argument: CloudStudy::startUpdate: getSharedThis() gave no study"},
      {"another study", [other] { return other; },
       "std::invalid_argument: CloudStudy::startUpdate: getSharedThis() gave another study than "
       "this one"},
  };
  for (const Case& c : cases) {
    // Names the row in a failure, since both rows run through the same check.
    SCOPED_TRACE(c.name);
    const auto study = TestCloudStudy::make();
    study->onGetSharedThis = c.sharedThis;
    EXPECT_EQ(thrown([&] { study->startUpdate(); }), c.error);
  }
}

}  // namespace
}  // namespace Brevant
