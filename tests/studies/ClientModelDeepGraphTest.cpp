// Client-model chains far deeper than the stack allows recursion for: they
// hash, visit, write, read and are released without recursing per model.
#include <gtest/gtest.h>

#include <vector>

#include <brevant/studies/impl/ClientModel.h>
#include <brevant/studies/impl/ClientModelDependency.h>

#include "studies/Fnv1a.h"
#include "studies/ModelFixtures.h"

namespace Brevant {
namespace {

using Testing::link;
using Testing::makeModel;

// Builds chains of this many models from either end and runs the graph operations on them;
// recursion per model would show as a crash rather than a failed expectation. Expected hashes come
// from a plain loop over the same names, independent of the links. Release is observed through
// weak pointers into a chain, which expire only when nothing above still owns the model.
constexpr int kDepth = 100000;

std::string name(int i) { return "m" + std::to_string(i); }

// m0 -> m1 -> ... -> m(kDepth-1), each link added to a model not linked yet.
std::shared_ptr<ClientModel> chainFromTheTop(std::weak_ptr<ClientModel>* last = nullptr) {
  const auto top = makeModel(name(0), name(0) + ".prt", "s0");
  std::shared_ptr<ClientModel> current = top;
  for (int i = 1; i < kDepth; ++i) {
    auto next = makeModel(name(i), name(i) + ".prt", "s" + std::to_string(i));
    link(current, next);
    current = std::move(next);
  }
  // Handed out as a weak pointer so that the caller can watch the end of the chain without keeping
  // it alive.
  if (last != nullptr) *last = current;
  return top;
}

// Each model of a chain enters the hash of its top once, by XOR. Prefix "m" gives the GUID hash
// and "s" the state hash; three models would give h("m0") ^ h("m1") ^ h("m2").
std::uint64_t chainHash(const char* prefix) {
  std::uint64_t hash = 0;
  for (int i = 0; i < kDepth; ++i) hash ^= Impl::fnv1a64(prefix + std::to_string(i));
  return hash;
}

// The models of a chain from its top, followed link by link.
std::vector<std::string> guidsAlong(std::shared_ptr<ClientModel> model) {
  std::vector<std::string> guids;
  while (model) {
    guids.push_back(model->getGUID());
    const auto links = model->getDependencies();
    // Following the first link is enough, since a model in a chain has at most one.
    model = links.empty() ? nullptr : links.begin()->second->getModel();
  }
  return guids;
}

TEST(ClientModelDeepGraphTest, AChainHashesVisitsWritesReadsAndIsReleased) {
  std::weak_ptr<ClientModel> last;
  std::weak_ptr<ClientModel> lastRead;
  {
    // The strong pointers to both chains live in this block, so its end has to release them before
    // the checks below.
    const auto top = chainFromTheTop(&last);
    EXPECT_EQ(top->getModelGUIDHash(), chainHash("m"));
    EXPECT_EQ(top->getStateHash(), chainHash("s"));

    int visits = 0;
    // The counter is raised before the comparison, so the visitor returns true on every call and
    // the visit is never cut short.
    top->visitDependencies([&visits](auto, auto) { return ++visits > 0; }, true);
    EXPECT_EQ(visits, kDepth - 1);

    json document;
    top->toJSON(document);
    // The models below the top are listed side by side in one collection, not nested, so its size
    // is the number of links.
    EXPECT_EQ(document.at("dependencies").size(), static_cast<std::size_t>(kDepth - 1));

    const auto read = std::dynamic_pointer_cast<ClientModel>(JsonSerializable::fromJSON(document));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getModelGUIDHash(), top->getModelGUIDHash());
    EXPECT_EQ(read->getStateHash(), top->getStateHash());
    const std::vector<std::string> guids = guidsAlong(read);
    ASSERT_EQ(guids.size(), static_cast<std::size_t>(kDepth));
    EXPECT_EQ(guids.back(), name(kDepth - 1));
    // Watches the model just below the top of the chain that was read.
    lastRead = read->getDependencies().begin()->second->getModel();
  }
  EXPECT_TRUE(last.expired());
  EXPECT_TRUE(lastRead.expired());
}

TEST(ClientModelDeepGraphTest, AChainBuiltFromTheBottomAddsEachLinkWithoutWalkingTheChain) {
  std::shared_ptr<ClientModel> top = makeModel(name(kDepth - 1), "leaf.prt");
  const std::weak_ptr<ClientModel> leaf = top;
  // If each added link walked the chain below it, this loop would take about kDepth * kDepth / 2,
  // or five billion, steps.
  for (int i = kDepth - 2; i >= 0; --i) {
    auto parent = makeModel(name(i), name(i) + ".prt");
    link(parent, top);
    top = std::move(parent);
  }
  EXPECT_EQ(top->getModelGUIDHash(), chainHash("m"));
  // The leaf is linked now: closing the chain into a ring is refused.
  EXPECT_THROW(link(leaf.lock(), top), std::logic_error);
  top.reset();
  EXPECT_TRUE(leaf.expired());
}

TEST(ClientModelDeepGraphTest, ReplacingTheLinksThatHoldAChainReleasesIt) {
  struct Case {
    const char* name;
    void (*release)(Impl::ClientModel& holder);
  };
  const std::vector<Case> cases = {
      {"link re-pointed",
       [](Impl::ClientModel& holder) {
         std::dynamic_pointer_cast<Impl::ClientModelDependency>(
             holder.getDependencies().begin()->second)
             ->setModel(nullptr);
       }},
      {"model copy-assigned",
       [](Impl::ClientModel& holder) {
         const Impl::ClientModel empty;
         holder = empty;
       }},
      {"model move-assigned",
       [](Impl::ClientModel& holder) {
         Impl::ClientModel empty;
         holder = std::move(empty);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::weak_ptr<ClientModel> last;
    const auto holder = std::dynamic_pointer_cast<Impl::ClientModel>(makeModel("H", "h.prt"));
    link(holder, chainFromTheTop(&last));
    // Shows that the holder alone keeps the chain alive, so that the expiry below can be put down
    // to the release.
    ASSERT_FALSE(last.expired());
    c.release(*holder);
    EXPECT_TRUE(last.expired());
  }
}

}  // namespace
}  // namespace Brevant
