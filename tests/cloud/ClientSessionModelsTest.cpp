// A session's model filters: the session's models with the same state, or the same structure, as a
// given model, in the session's order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cloud/FactoryKinds.h"
#include "studies/ModelFixtures.h"

namespace Brevant::Testing {
namespace {

using Models = std::vector<std::shared_ptr<ClientModel>>;
using Filter = std::function<Models(ClientSession&, std::shared_ptr<ClientModel>)>;

// Checks getModelsByState and getModelsByStructure through one table, so that both filters face
// the same sessions and models. The expected lists follow the order of the session's own list.
// TestSession counts its getModels() calls, which shows that a filter asks the session once, or
// not at all when the given model is empty.
struct FilterKind {
  const char* name;
  Filter filter;
};

const FilterKind kFilters[] = {
    {"by state",
     [](ClientSession& s, std::shared_ptr<ClientModel> m) { return s.getModelsByState(m); }},
    {"by structure",
     [](ClientSession& s, std::shared_ptr<ClientModel> m) { return s.getModelsByStructure(m); }},
};

TEST(ClientSessionModelsTest, FiltersKeepTheMatchingModelsInSessionOrder) {
  // As the expected lists show, the first argument decides the structure and the third the state;
  // the file name in between plays no part in the match.
  const auto given = makeModel("g1", "given.f", "s1");
  const auto same = makeModel("g1", "copy.f", "s1");
  const auto structureOnly = makeModel("g1", "edited.f", "s2");
  const auto stateOnly = makeModel("g2", "other.f", "s1");
  const auto neither = makeModel("g3", "third.f", "s3");
  // Has the same arguments as the given model apart from the file name, yet neither filter returns
  // it: its linked child makes both its state and its structure differ.
  const auto withDependency = makeModel("g1", "parent.f", "s1");
  link(withDependency, makeModel("g9", "child.f", "s9"));
  // The empty entry has to be skipped without ending the search, and the given model is itself
  // part of the result when the session holds it.
  const auto session = std::make_shared<TestSession>(
      "session", Models{neither, stateOnly, nullptr, same, structureOnly, given, withDependency});

  struct Case {
    const FilterKind& kind;
    Models expected;
  };
  const Case cases[] = {
      {kFilters[0], {stateOnly, same, given}},
      {kFilters[1], {same, structureOnly, given}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind.name);
    // Both cases share this session, so the count starts again for each.
    session->modelCalls = 0;
    EXPECT_EQ(c.kind.filter(*session, given), c.expected);
    EXPECT_EQ(session->modelCalls, 1);
  }
}

TEST(ClientSessionModelsTest, EmptyModelOrSessionGivesAnEmptyList) {
  struct Case {
    const char* name;
    std::shared_ptr<ClientModel> model;
    Models sessionModels;
    int modelCalls;
  };
  const auto model = makeModel("g1", "given.f", "s1");
  const Case cases[] = {
      {"empty model: the session is not asked", nullptr, {model}, 0},
      {"session without models", model, {}, 1},
      {"session holding only empty entries", model, {nullptr, nullptr}, 1},
  };
  for (const FilterKind& kind : kFilters) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
      TestSession session("session", c.sessionModels);
      EXPECT_TRUE(kind.filter(session, c.model).empty());
      EXPECT_EQ(session.modelCalls, c.modelCalls);
    }
  }
}

}  // namespace
}  // namespace Brevant::Testing
