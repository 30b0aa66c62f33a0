// Dependencies of client models: how links are keyed and added, which links
// are refused because they would close a cycle, the per-path visit and the
// collection of every model below a model.
#include <gtest/gtest.h>

#include <vector>

#include <brevant/studies/impl/ClientModel.h>
#include <brevant/studies/impl/ClientModelDependency.h>

#include "studies/ModelFixtures.h"

namespace Brevant {
namespace {

using Testing::link;
using Testing::makeModel;
using Testing::thrown;

// Builds small graphs and compares keys, visitor calls, collected maps and error texts with lists
// written out by hand. The links of a model sit in a map sorted by file name, and that order
// decides the order of visits and which of two models with one file name a collection keeps. Most
// models come from makeModel() with a shared owner, which visiting and full writing require; a few
// are made without one to show how those calls fail.
std::shared_ptr<Impl::ClientModel> impl(const std::shared_ptr<ClientModel>& model) {
  return std::dynamic_pointer_cast<Impl::ClientModel>(model);
}

// The keys come in map order, so the expected lists are sorted whatever the order of adding.
std::vector<std::string> keysOf(const ClientModel& model) {
  std::vector<std::string> keys;
  for (const auto& entry : model.getDependencies()) keys.push_back(entry.first);
  return keys;
}

TEST(ClientModelDependenciesTest, LinksAreKeyedByTheFileNameTheirModelHadWhenAdded) {
  EXPECT_EQ(ClientModelDependency::create(nullptr), nullptr);
  const auto a = makeModel("A", "a.prt");
  const auto b = makeModel("B", "b.prt");
  const auto other = makeModel("B2", "b.prt");
  const auto c = makeModel("C", "c.prt");
  EXPECT_EQ(ClientModelDependency::create(b)->getModel(), b);

  // A null link is ignored without an error, so the null that create() returns for a null model
  // can be passed straight on.
  a->addDependency(nullptr);
  link(a, c);
  link(a, b);
  link(a, other);  // the first link under "b.prt" stays
  EXPECT_EQ((std::vector<std::string>{"b.prt", "c.prt"}), keysOf(*a));
  EXPECT_EQ(a->getDependencies().at("b.prt")->getModel(), b);

  // The key was fixed when the link was added, so renaming the model afterwards does not move its
  // entry.
  impl(c)->setFileName("renamed.prt");
  EXPECT_EQ((std::vector<std::string>{"b.prt", "c.prt"}), keysOf(*a));

  // The map handed out is a copy; the links are shared.
  auto copy = a->getDependencies();
  copy.clear();
  EXPECT_EQ(a->getDependencies().size(), 2u);

  // A link object without a model has no file name to be keyed by, so unlike a null link it is an
  // error.
  EXPECT_EQ(thrown([&] { a->addDependency(std::make_shared<Impl::ClientModelDependency>()); }),
            "std::invalid_argument: ClientModel::addDependency: the link holds no model");
}

TEST(ClientModelDependenciesTest, LinksThatWouldCloseACycleAreRefused) {
  struct Case {
    const char* name;
    int chainLength;  // models 0 -> 1 -> ... -> chainLength-1
    int from;
    int to;
  };
  // In the last case the chain already holds 1 -> 2 -> 3, so adding 3 -> 1 would close a ring that
  // leaves model 0 outside.
  const std::vector<Case> cases = {
      {"model on itself", 1, 0, 0},
      {"two models", 2, 1, 0},
      {"end of a chain on its start", 6, 5, 0},
      {"middle of a chain on its start", 6, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::shared_ptr<ClientModel>> chain;
    for (int i = 0; i < c.chainLength; ++i) {
      chain.push_back(makeModel("m" + std::to_string(i), std::to_string(i) + ".prt"));
      if (i > 0) link(chain[i - 1], chain[i]);
    }
    // Taken before the attempt, to show that a refused link leaves the existing ones as they were.
    const auto before = keysOf(*chain[c.from]);
    EXPECT_EQ(thrown([&] { link(chain[c.from], chain[c.to]); }),
              "std::logic_error: ClientModel::addDependency: a dependency on \"" +
                  std::to_string(c.to) + ".prt\" would close a cycle");
    EXPECT_EQ(keysOf(*chain[c.from]), before);
  }
}

TEST(ClientModelDependenciesTest, SharedSubModelsAreLegal) {
  const auto a = makeModel("A", "a.prt");
  const auto b = makeModel("B", "b.prt");
  const auto c = makeModel("C", "c.prt");
  const auto d = makeModel("D", "d.prt");
  link(b, d);
  link(c, d);
  link(a, b);
  link(a, c);
  link(a, d);  // also directly
  EXPECT_EQ(keysOf(*a), (std::vector<std::string>{"b.prt", "c.prt", "d.prt"}));
  // A link under a name already there is dropped before any cycle test.
  const auto z = makeModel("Z", "d.prt");
  // Now z leads to a and a leads to b, so a link from b to z would close a cycle. But z is called
  // "d.prt", a name b already has, so the link is dropped quietly and b keeps d.
  link(z, a);
  EXPECT_EQ(thrown([&] { link(b, z); }), "none");
  EXPECT_EQ(b->getDependencies().at("d.prt")->getModel(), d);
}

TEST(ClientModelDependenciesTest, CopiesShareTheLinksAndOwnershipStaysWithTheObject) {
  const auto child = makeModel("C", "c.prt");
  const auto original = std::dynamic_pointer_cast<Impl::ClientModel>(ClientModel::create(
      "G", "N", "S", "f.prt", {{"t", "v"}}, ClientModelPLMDetails::create("p", "r", "i", true)));
  link(original, child);
  original->addGenericField("g", 1);

  const Impl::ClientModel copy(*original);
  EXPECT_EQ(copy.getGUID(), "G");
  EXPECT_EQ(copy.getGenericFields().size(), 1u);
  EXPECT_EQ(copy.getPLMDetails(), original->getPLMDetails());
  // Comparing the pointers shows that both models hold the very same link object, so re-pointing
  // it through one is seen through the other.
  EXPECT_EQ(copy.getDependencies().at("c.prt"), original->getDependencies().at("c.prt"));
  // A copy is a new object that no shared pointer owns yet.
  EXPECT_EQ(thrown([&] { copy.visitDependencies([](auto, auto) { return true; }, false); }),
            "std::bad_weak_ptr");

  // Assignment takes every member but leaves the target's ownership alone.
  const auto target = std::dynamic_pointer_cast<Impl::ClientModel>(makeModel("T", "t.prt"));
  *target = copy;
  EXPECT_EQ(target->getGUID(), "G");
  EXPECT_EQ(target->getCompatibilityTags().at("t"), "v");
  // Had the assignment taken over ownership too, this would throw or yield some other object.
  EXPECT_EQ(target->shared_from_this(), target);
  EXPECT_EQ(Testing::written(*target).dump(), Testing::written(*original).dump());
}

// Records (parent file name, link key) of each visitor call.
struct Recorder {
  // A pointer, because a visit copies its visitor for each level; a vector held by value would
  // lose the calls recorded in the copies.
  std::vector<std::string>* calls;
  // An empty text stops nothing, since every recorded call contains ">".
  std::string stopAt;  // the call that returns false
  bool operator()(std::shared_ptr<const ClientModel> parent,
                  std::shared_ptr<ClientModelDependency> dependency) const {
    const std::string call = parent->getFileName() + ">" + dependency->getModel()->getFileName();
    calls->push_back(call);
    return call != stopAt;
  }
};

// top -> x -> {x1 -> s, x2}, top -> y -> s
struct VisitFixture {
  // The file names serve as link keys, so x is visited before y and x1 before x2.
  std::shared_ptr<ClientModel> top = makeModel("T", "top");
  std::shared_ptr<ClientModel> x = makeModel("X", "x");
  std::shared_ptr<ClientModel> x1 = makeModel("X1", "x1");
  std::shared_ptr<ClientModel> x2 = makeModel("X2", "x2");
  std::shared_ptr<ClientModel> y = makeModel("Y", "y");
  std::shared_ptr<ClientModel> s = makeModel("S", "s");
  VisitFixture() {
    link(top, x);
    link(top, y);
    link(x, x1);
    link(x, x2);
    link(x1, s);
    link(y, s);
  }
};

TEST(ClientModelDependenciesTest, VisitsDepthFirstOncePerPathAndStopsALevelOnFalse) {
  struct Case {
    const char* name;
    bool recursive;
    std::string stopAt;
    std::vector<std::string> calls;
  };
  // s shows up twice in the full visit because two paths lead to it. In the last case, false at
  // x>x1 skips both the descent into x1 and the sibling x2, while the level above goes on to y.
  const std::vector<Case> cases = {
      {"every path", true, "", {"top>x", "x>x1", "x1>s", "x>x2", "top>y", "y>s"}},
      {"top level only", false, "", {"top>x", "top>y"}},
      {"false at the first link", true, "top>x", {"top>x"}},
      {"false at a grandchild skips its siblings only",
       true,
       "x>x1",
       {"top>x", "x>x1", "top>y", "y>s"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VisitFixture f;
    std::vector<std::string> calls;
    f.top->visitDependencies(Recorder{&calls, c.stopAt}, c.recursive);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST(ClientModelDependenciesTest, EachLevelOfAVisitHasItsOwnCopyOfTheVisitor) {
  VisitFixture f;
  std::vector<int> counts;
  int count = 0;
  // The count is captured by value and so copied with the visitor, while the list is shared by
  // reference and gathers the numbers of all copies. In call order these are x 1, x1 2, s 3, x2 3,
  // y 2, s 3.
  f.top->visitDependencies(
      [count, &counts](auto, auto) mutable {
        counts.push_back(++count);
        return true;
      },
      true);
  // top: 1 (x) and 2 (y); below x a copy taken at 1 counts on; below y one taken at 2.
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 3, 2, 3}));
}

TEST(ClientModelDependenciesTest, AVisitWalksTheLinksItFoundWhenItReachedAModel) {
  VisitFixture f;
  std::vector<std::string> calls;
  const auto late = makeModel("L", "late");
  f.top->visitDependencies(
      [&](std::shared_ptr<const ClientModel> parent, std::shared_ptr<ClientModelDependency> d) {
        calls.push_back(parent->getFileName() + ">" + d->getModel()->getFileName());
        // Changes the links of top while they are being visited: the new link must not turn up
        // among the calls, yet must be there afterwards.
        if (calls.size() == 1) link(f.top, late);
        return false;
      },
      true);
  EXPECT_EQ(calls, std::vector<std::string>{"top>x"});
  EXPECT_EQ(f.top->getDependencies().count("late"), 1u);
}

TEST(ClientModelDependenciesTest, VisitFailures) {
  VisitFixture f;
  // An empty visitor fails only when it is called, so the same argument passes unnoticed on s,
  // which has no links.
  EXPECT_EQ(thrown([&] { f.top->visitDependencies(nullptr, true); }), "std::bad_function_call");
  EXPECT_EQ(thrown([&] { f.s->visitDependencies(nullptr, true); }), "none");

  // A model that no shared pointer owns, at the top or below.
  Impl::ClientModel plain("P", "P", "", "p", {}, nullptr);
  plain.addDependency(ClientModelDependency::create(f.x));
  EXPECT_EQ(thrown([&] { plain.visitDependencies([](auto, auto) { return true; }, false); }),
            "std::bad_weak_ptr");
  // The aliasing constructor with an empty owner gives a pointer that is not null but owns
  // nothing, so the model on the stack can be linked without ever being deleted through it.
  const std::shared_ptr<ClientModel> unowned(std::shared_ptr<void>(), &plain);
  const auto holder = makeModel("H", "h");
  link(holder, unowned);
  std::vector<std::string> calls;
  // Without recursion only the holder is passed as a parent and has to be owned. With recursion
  // the unowned model becomes the parent of its own link to x, and the visit throws.
  EXPECT_EQ(thrown([&] { holder->visitDependencies(Recorder{&calls, ""}, false); }), "none");
  EXPECT_EQ(thrown([&] {
              holder->visitDependencies(Recorder{&calls, ""}, true);
            }),
            "std::bad_weak_ptr");
  // A failed write has to leave the target as it was, so a value that no writer would produce is
  // put in first.
  json target = "kept";
  EXPECT_EQ(thrown([&] { holder->toJSON(target); }), "std::bad_weak_ptr");
  EXPECT_EQ(target, "kept");
  EXPECT_EQ(thrown([&] { plain.toJSON(target); }), "std::bad_weak_ptr");
  // Neither the hashes nor the shallow document need shared ownership.
  EXPECT_EQ(thrown([&] { plain.getModelGUIDHash(); }), "none");
  EXPECT_EQ(thrown([&] { plain.toJSONShallow(target, true); }), "none");
}

TEST(ClientModelDependenciesTest, ALinkWithoutAModelIsPassedOver) {
  VisitFixture f;
  auto toX2 =
      std::dynamic_pointer_cast<Impl::ClientModelDependency>(f.x->getDependencies().at("x2"));
  // The entry stays in the map of x but leads nowhere; visits, the shallow document and the hash
  // then treat it as if it were not there.
  toX2->setModel(nullptr);
  std::vector<std::string> calls;
  f.top->visitDependencies(Recorder{&calls, ""}, true);
  EXPECT_EQ(calls, (std::vector<std::string>{"top>x", "x>x1", "x1>s", "top>y", "y>s"}));
  json shallow;
  f.x->toJSONShallow(shallow, true);
  EXPECT_EQ(shallow.at("dependencyNames").dump(), R"(["x1"])");
  EXPECT_EQ(f.x->getModelGUIDHash(),
            makeModel("X", "")->getModelGUIDHash() ^ f.x1->getModelGUIDHash());
}

// Exposes the protected collection.
class CollectingModel : public Impl::ClientModel {
 public:
  using Impl::ClientModel::ClientModel;
  using Impl::ClientModel::collectDependencies;
};

TEST(ClientModelDependenciesTest, CollectionAddsEveryModelBelowWithoutClearingTheMap) {
  VisitFixture f;
  // Made directly rather than by makeModel(), because the collection can be called from outside
  // only on this subclass.
  auto top = std::make_shared<CollectingModel>("T", "T", "", "top",
                                               std::map<std::string, std::string>{}, nullptr);
  link(top, f.x);
  link(top, f.y);
  const auto stale = makeModel("old", "x");
  std::map<std::string, std::shared_ptr<ClientModel>> models{{"x", stale}, {"kept", stale}};
  // One level down there are x and y: x replaces the stale entry, y is new and "kept" is not
  // touched, which makes three.
  top->collectDependencies(models, false);
  EXPECT_EQ(models.size(), 3u);
  EXPECT_EQ(models.at("x"), f.x);
  EXPECT_EQ(models.at("kept"), stale);
  // The full depth adds x1, x2 and s to the three entries already there.
  top->collectDependencies(models, true);
  EXPECT_EQ(models.size(), 6u);
  EXPECT_EQ(models.at("s"), f.s);
}

TEST(ClientModelDependenciesTest, OfDistinctModelsWithOneFileNameTheLastOneVisitedStays) {
  // top -> x -> m1 ("m"); top -> y -> {m2 ("m"), x}. Every path visited in
  // order meets m1, m2, then m1 again below the second x.
  const auto top = std::make_shared<CollectingModel>("T", "T", "", "top",
                                                     std::map<std::string, std::string>{}, nullptr);
  const auto x = makeModel("X", "x");
  const auto y = makeModel("Y", "y");
  const auto m1 = makeModel("M1", "m");
  const auto m2 = makeModel("M2", "m");
  link(x, m1);
  link(y, m2);
  // The links of y are keyed "m" and "x", so m2 is met before the second way to m1.
  link(y, x);
  link(top, x);
  link(top, y);
  std::map<std::string, std::shared_ptr<ClientModel>> models;
  top->collectDependencies(models, true);
  EXPECT_EQ(models.at("m"), m1);

  // Without the second path to x, m2 is met last.
  const auto top2 = std::make_shared<CollectingModel>(
      "T", "T", "", "top", std::map<std::string, std::string>{}, nullptr);
  // A second y that links only to m2, since the first one still leads to x and through it to m1.
  const auto y2 = makeModel("Y", "y");
  link(y2, m2);
  link(top2, x);
  link(top2, y2);
  // Collecting does not empty the map, so this makes sure that the result comes from the second
  // graph alone.
  models.clear();
  top2->collectDependencies(models, true);
  EXPECT_EQ(models.at("m"), m2);
}

}  // namespace
}  // namespace Brevant
