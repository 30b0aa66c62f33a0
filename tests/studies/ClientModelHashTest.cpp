// Structure and state hashes of client-model graphs: the FNV-1a vectors, the
// XOR rule over dependencies (diamonds cancel), walks that stay linear on
// shared sub-models, and cycles that are met rather than looped over.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <brevant/studies/impl/ClientModel.h>
#include <brevant/studies/impl/ClientModelDependency.h>

#include "studies/Fnv1a.h"
#include "studies/ModelFixtures.h"

namespace Brevant {
namespace {

using Impl::fnv1a64;
using Testing::link;
using Testing::makeModel;
using Testing::thrown;

TEST(ClientModelHashTest, Fnv1a64Vectors) {
  struct Case {
    const char* name;
    std::string text;
    std::uint64_t hash;
  };
  const std::vector<Case> cases = {
      {"empty", "", 0xcbf29ce484222325ULL},
      {"one letter", "a", 0xaf63dc4c8601ec8cULL},
      {"high byte is not sign-extended", "\xff", 0xaf64724c8602eb6eULL},
      {"word", "foobar", 0x85944171f73967e8ULL},
      {"embedded NUL counts", std::string("a\0", 2), 0x089be207b544f1e4ULL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fnv1a64(c.text), c.hash);
  }
}

TEST(ClientModelHashTest, AModelWithoutDependenciesHashesItsOwnTexts) {
  const auto empty = makeModel("", "e.prt", "");
  EXPECT_EQ(empty->getModelGUIDHash(), 0xcbf29ce484222325ULL);
  EXPECT_EQ(empty->getStateHash(), 0xcbf29ce484222325ULL);
  const auto a = makeModel("a", "a.prt", "\xff");
  EXPECT_EQ(a->getModelGUIDHash(), 0xaf63dc4c8601ec8cULL);
  EXPECT_EQ(a->getStateHash(), 0xaf64724c8602eb6eULL);
}

TEST(ClientModelHashTest, DependenciesEnterByXorInAnyOrder) {
  const auto b = makeModel("B", "b.prt", "sb");
  const auto c = makeModel("C", "c.prt", "sc");
  const auto d = makeModel("D", "d.prt", "sd");
  link(c, d);
  const auto a1 = makeModel("A", "a.prt", "sa");
  link(a1, b);
  link(a1, c);
  const auto a2 = makeModel("A", "a.prt", "sa");
  link(a2, c);
  link(a2, b);

  const auto expected = fnv1a64("A") ^ fnv1a64("B") ^ (fnv1a64("C") ^ fnv1a64("D"));
  EXPECT_EQ(a1->getModelGUIDHash(), expected);
  EXPECT_EQ(a2->getModelGUIDHash(), expected);
  EXPECT_EQ(a1->getStateHash(), fnv1a64("sa") ^ fnv1a64("sb") ^ fnv1a64("sc") ^ fnv1a64("sd"));
  EXPECT_TRUE(a1->sameStructureAs(a2));
}

TEST(ClientModelHashTest, ASubModelSharedByTwoDependenciesCancelsOut) {
  // A depends on B and C, which both depend on one D.
  const auto d = makeModel("D", "d.prt", "sd");
  const auto b = makeModel("B", "b.prt", "sb");
  const auto c = makeModel("C", "c.prt", "sc");
  link(b, d);
  link(c, d);
  const auto a = makeModel("A", "a.prt", "sa");
  link(a, b);
  link(a, c);
  EXPECT_EQ(a->getModelGUIDHash(), fnv1a64("A") ^ fnv1a64("B") ^ fnv1a64("C"));
  EXPECT_EQ(a->getStateHash(), fnv1a64("sa") ^ fnv1a64("sb") ^ fnv1a64("sc"));
  // Each parent still counts it once.
  EXPECT_EQ(b->getModelGUIDHash(), fnv1a64("B") ^ fnv1a64("D"));

  // One model linked twice, under its old and its new file name, cancels too.
  const auto e = makeModel("E", "e.prt");
  const auto top = makeModel("T", "t.prt");
  link(top, e);
  std::dynamic_pointer_cast<Impl::ClientModel>(e)->setFileName("e2.prt");
  link(top, e);
  EXPECT_EQ(top->getDependencies().size(), 2u);
  EXPECT_EQ(top->getModelGUIDHash(), fnv1a64("T"));
}

TEST(ClientModelHashTest, SameStructureAndSameStateCompareTheHashes) {
  const auto a = makeModel("ga", "a.prt", "s");
  const auto b = makeModel("gb", "b.prt", "s");
  struct Case {
    const char* name;
    std::shared_ptr<ClientModel> other;
    bool sameStructure;
    bool sameState;
  };
  const std::vector<Case> cases = {
      {"itself", a, true, true},
      {"same state, other GUID", b, false, true},
      {"empty pointer", nullptr, false, false},
      {"same GUID, other state", makeModel("ga", "x.prt", "t"), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(a->sameStructureAs(c.other), c.sameStructure);
    EXPECT_EQ(a->sameStateAs(c.other), c.sameState);
  }
}

// A host's own model: the interface hashes it over `getDependencies()`.
class HostModel : public virtual ClientModel, public virtual Impl::GenericNamedUniquelyIdentified {
 public:
  HostModel(std::string guid, std::string state) : state(std::move(state)) {
    setGUID(std::move(guid));
  }
  std::string getFileName() const override { return "host-" + getGUID(); }
  std::string getStateGUID() const override { return state; }
  std::shared_ptr<ClientModelPLMDetails> getPLMDetails() const override { return nullptr; }
  Dependencies getDependencies() const override { return links; }
  void addDependency(std::shared_ptr<ClientModelDependency> dependency) override {
    links.try_emplace(dependency->getModel()->getFileName(), std::move(dependency));
  }
  std::map<std::string, std::string> getCompatibilityTags() const override { return {}; }

 private:
  std::string state;
  Dependencies links;
};

TEST(ClientModelHashTest, HostModelsAndLibraryModelsMixInOneGraph) {
  const auto host = std::make_shared<HostModel>("H", "sh");
  const auto shared = makeModel("S", "s.prt", "ss");
  const auto inner = makeModel("I", "i.prt", "si");
  link(inner, shared);
  host->addDependency(ClientModelDependency::create(inner));
  host->addDependency(ClientModelDependency::create(shared));
  const auto top = makeModel("T", "t.prt", "st");
  link(top, host);

  EXPECT_EQ(host->getModelGUIDHash(), fnv1a64("H") ^ fnv1a64("I"));
  EXPECT_EQ(top->getModelGUIDHash(), fnv1a64("T") ^ fnv1a64("H") ^ fnv1a64("I"));
  EXPECT_EQ(top->getStateHash(), fnv1a64("st") ^ fnv1a64("sh") ^ fnv1a64("si"));
}

// A host's link that makes a new model on every call.
class MakingLink : public ClientModelDependency {
 public:
  explicit MakingLink(std::string guid) : guid(std::move(guid)) {}
  std::shared_ptr<ClientModel> getModel() override { return makeModel(guid, guid + ".prt"); }

 private:
  std::string guid;
};

TEST(ClientModelHashTest, EachModelAHostLinkMakesIsHashedAsItsOwnThoughAddressesComeBack) {
  const auto top = makeModel("T", "t.prt", "st");
  top->addDependency(std::make_shared<MakingLink>("A"));
  top->addDependency(std::make_shared<MakingLink>("B"));
  EXPECT_EQ(top->getModelGUIDHash(), fnv1a64("T") ^ fnv1a64("A") ^ fnv1a64("B"));
  EXPECT_EQ(top->getStateHash(), fnv1a64("st") ^ fnv1a64("") ^ fnv1a64(""));
}

TEST(ClientModelHashTest, ALatticeOfSharedSubModelsHashesInLinearTime) {
  // Two models per layer, each depending on both models of the next layer:
  // 2^80 paths from the top, 162 models.
  constexpr int kLayers = 80;
  std::vector<std::shared_ptr<ClientModel>> left(kLayers + 1);
  std::vector<std::shared_ptr<ClientModel>> right(kLayers + 1);
  std::vector<std::uint64_t> hashLeft(kLayers + 1);
  std::vector<std::uint64_t> hashRight(kLayers + 1);
  for (int layer = kLayers; layer >= 0; --layer) {
    const std::string n = std::to_string(layer);
    left[layer] = makeModel("L" + n, "l" + n + ".prt");
    right[layer] = makeModel("R" + n, "r" + n + ".prt");
    hashLeft[layer] = fnv1a64("L" + n);
    hashRight[layer] = fnv1a64("R" + n);
    if (layer < kLayers) {
      for (const auto& parent : {left[layer], right[layer]}) {
        link(parent, left[layer + 1]);
        link(parent, right[layer + 1]);
      }
      const std::uint64_t below = hashLeft[layer + 1] ^ hashRight[layer + 1];
      hashLeft[layer] ^= below;
      hashRight[layer] ^= below;
    }
  }
  const auto top = makeModel("T", "t.prt");
  link(top, left[0]);
  link(top, right[0]);
  EXPECT_EQ(top->getModelGUIDHash(), fnv1a64("T") ^ hashLeft[0] ^ hashRight[0]);
  EXPECT_EQ(top->getModelGUIDHash(), fnv1a64("T") ^ fnv1a64("L0") ^ fnv1a64("R0"));

  // The full document holds every model once and is written as quickly.
  json document;
  top->toJSON(document);
  EXPECT_EQ(document.at("dependencies").size(), 2u * (kLayers + 1));
}

// Cycles cannot be added, but a link can be re-pointed or a map assigned.
TEST(ClientModelHashTest, WalksMeetingACycleRaiseInsteadOfLooping) {
  const auto a = makeModel("A", "a.prt");
  const auto b = makeModel("B", "b.prt");
  auto toB = std::make_shared<Impl::ClientModelDependency>(b);
  a->addDependency(toB);
  link(b, makeModel("C", "c.prt"));
  toB->setModel(a);  // a now depends on itself

  const std::string cycle =
      "std::logic_error: ClientModel: the dependencies of \"a.prt\" form a cycle";
  EXPECT_EQ(thrown([&] { a->getModelGUIDHash(); }), cycle);
  EXPECT_EQ(thrown([&] { a->getStateHash(); }), cycle);
  EXPECT_EQ(thrown([&] { a->sameStateAs(b); }), cycle);
  EXPECT_EQ(thrown([&] { a->visitDependencies([](auto, auto) { return true; }, true); }), cycle);
  EXPECT_EQ(thrown([&] { Testing::written(*a); }), cycle);
  // A visit that does not descend does not meet it.
  EXPECT_EQ(thrown([&] { a->visitDependencies([](auto, auto) { return true; }, false); }), "none");

  // Assigning a map that holds a link to the target itself.
  const auto parent = makeModel("P", "p.prt");
  const auto child = std::dynamic_pointer_cast<Impl::ClientModel>(makeModel("K", "k.prt"));
  link(parent, child);
  *child = *std::dynamic_pointer_cast<Impl::ClientModel>(parent);
  EXPECT_EQ(thrown([&] { parent->getModelGUIDHash(); }),
            "std::logic_error: ClientModel: the dependencies of \"p.prt\" form a cycle");

  // Break the cycles so that the models are released.
  toB->setModel(b);
  *child = Impl::ClientModel();
  EXPECT_EQ(a->getModelGUIDHash(), fnv1a64("A") ^ fnv1a64("B") ^ fnv1a64("C"));
}

}  // namespace
}  // namespace Brevant
