/*
 * Checks which objects a root's child walk reports and in what order. A small tree with load cases
 * and bodies added in turn is walked directly or recursively, with type filters, and a helper
 * turns the reported handles into readable names to compare. Further tests replace a child,
 * destroy objects from inside the callback, and override the walk in a derived root.
 */
#include "SampleSpec.h"

namespace {

using ovtest::at;

// Labels each reported object with its "name" value, or with its type when it has no such value,
// as the recipe does. The order of the result is the order of the callbacks, which is what the
// tests compare.
std::vector<std::string> names(const OV::Orvane& root, OV::Handle parent, const char* filter,
                               bool recursive, const char* filter2 = nullptr) {
  std::vector<std::string> out;
  root.forEachChild(parent, filter, recursive, filter2, [&](OV::Handle h) {
    const std::string type = root.typeOf(h);
    const auto loc = orv3_1::ParamLoc(h, "name");
    out.push_back(root.getParamSize(loc) != 0 ? root.getStringAt({loc, 0}) : type);
  });
  return out;
}

// Load cases and parts interleaved over two parameters, with nested parts.
struct Tree {
  OV::Spec spec;
  OV::OrvaneObject assembly;
};

// Children go into "loadCases" and "bodies" alternately, so an order taken parameter by parameter
// would differ from the order of adding. inner1 is added before outer and inner2 after it, which
// separates a depth-first walk from plain creation order. Below the specification there are nine
// objects, the recipe included.
Tree makeTree(OV::Orvane& root) {
  const OV::Builder b(root);
  Tree t;
  t.spec = b.makeSpec();
  const OV::Node spec = b.on(t.spec);
  spec.add("loadCases", "LoadCase").param("name", "lc1");
  const OV::Node assembly = spec.add("bodies", "Assembly").param("name", "asm");
  t.assembly = assembly;
  spec.add("loadCases", "LoadCaseThermal").param("name", "lc2");
  assembly.add("members", "Part").param("name", "inner1");
  // The empty reference holds no object, so it must not show up in a walk.
  spec.add("bodies", "Part").param("name", "outer").ref("loadCase", OV::OrvaneObject(&root, 0));
  assembly.add("members", "Part")
      .param("name", "inner2")
      .add("materials", "Isotropic")
      .param("name", "steel");
  spec.add("loadCases", "LoadCase").param("name", "lc3");
  return t;
}

TEST(Children, DirectChildrenInTheOrderAddedAcrossParameters) {
  OV::Orvane root;
  const Tree t = makeTree(root);
  const OV::Handle spec = t.spec.getHandle();
  using V = std::vector<std::string>;
  // The recipe comes first because makeSpec adds it before the tree is filled.
  EXPECT_EQ(names(root, spec, nullptr, false),
            (V{"DesignStep", "lc1", "asm", "lc2", "outer", "lc3"}));
  // A filter name also matches derived types: LoadCase takes in the LoadCaseThermal lc2, while the
  // narrower name on the next line leaves lc1 and lc3 out.
  EXPECT_EQ(names(root, spec, "LoadCase", false), (V{"lc1", "lc2", "lc3"}));
  EXPECT_EQ(names(root, spec, "LoadCaseThermal", false), (V{"lc2"}));
  EXPECT_EQ(names(root, spec, "Assembly|Part", false), (V{"asm", "outer"}));
  // Swapping the alternatives changes nothing; the order comes from the tree, not from the filter.
  EXPECT_EQ(names(root, spec, "Part|Assembly", false), (V{"asm", "outer"}));
}

TEST(Children, RecursiveWalkIsDepthFirstInTheOrderAdded) {
  OV::Orvane root;
  const Tree t = makeTree(root);
  const OV::Handle spec = t.spec.getHandle();
  using V = std::vector<std::string>;
  // inner2 was created after outer but is reported before it, because the subtree of asm is
  // finished first. A match does not stop the descent either: asm is reported and so are its
  // parts.
  EXPECT_EQ(names(root, spec, "Assembly|Part", true), (V{"asm", "inner1", "inner2", "outer"}));
  // Body matches the parts but not the assembly, and the walk still goes through the unmatched asm
  // to reach inner1 and inner2.
  EXPECT_EQ(names(root, spec, "Body", true), (V{"inner1", "inner2", "outer"}));
  EXPECT_EQ(names(root, spec, "Material", true), (V{"steel"}));
  EXPECT_EQ(names(root, spec, "Material", false), V{});
  EXPECT_EQ(names(root, t.assembly.getHandle(), "Part", true), (V{"inner1", "inner2"}));
  // An empty filter lets everything through, so the nine objects below the specification are
  // counted.
  EXPECT_EQ(names(root, spec, "", true).size(), 9u);
}

TEST(Children, FilterSyntaxAndSecondFilter) {
  OV::Orvane root;
  const Tree t = makeTree(root);
  const OV::Handle spec = t.spec.getHandle();
  using V = std::vector<std::string>;
  // Empty alternatives between the bars are ignored. If one counted as an empty filter, the other
  // children would be reported too.
  EXPECT_EQ(names(root, spec, "|LoadCaseThermal||", false), (V{"lc2"}));
  EXPECT_EQ(names(root, spec, "Unknown|Nothing", true), V{});
  EXPECT_EQ(names(root, spec, "LoadCase|Part", true, "LoadCase|Part"),
            (V{"lc1", "inner1", "inner2", "lc2", "outer", "lc3"}));
  // An object has to pass both filters, so the five others that match the first are dropped by the
  // second.
  EXPECT_EQ(names(root, spec, "LoadCase|Part", true, "LoadCaseThermal"), (V{"lc2"}));
  // The null handle and an unknown handle have no children, and the walk reports nothing instead
  // of throwing.
  EXPECT_EQ(names(root, 0, nullptr, true), V{});
  EXPECT_EQ(names(root, 999999, nullptr, false), V{});
}

TEST(Children, ReplacedChildCountsAsAddedLastAndReferencesAreNotChildren) {
  OV::Orvane root;
  const Tree t = makeTree(root);
  const OV::Handle spec = t.spec.getHandle();
  const OV::Handle fresh = OV::Builder(root).object("LoadCase").param("name", "lc1b").handle();
  // The new load case takes slot 0 of "loadCases", yet it is expected last: the order follows when
  // a child was placed, not its index.
  root.setObjectAt(at(t.spec, "loadCases", 0), fresh);
  using V = std::vector<std::string>;
  EXPECT_EQ(names(root, spec, "LoadCase", false), (V{"lc2", "lc3", "lc1b"}));

  const OV::Node holder = OV::Builder(root).object("Holder").ref("r", t.assembly);
  EXPECT_EQ(names(root, holder.handle(), nullptr, true), V{});
  const OV::OrvaneObject collected = holder.object().collectObjectRefs();
  EXPECT_EQ(names(root, collected.getHandle(), nullptr, true), V{});  // carried copies are hidden
}

// The callback destroys asm first, which takes inner1 and inner2 with it. Their handles are still
// reported, so a callback that destroys must check contains before it uses a handle.
TEST(Children, CallbacksMayDestroyReportedObjects) {
  OV::Orvane root;
  const Tree t = makeTree(root);
  std::vector<OV::Handle> seen;
  root.forEachChild(t.spec.getHandle(), "Body|Assembly", true, [&](OV::Handle h) {
    seen.push_back(h);
    if (root.contains(h)) root.destroyObject(h);
  });
  ASSERT_EQ(seen.size(), 4u);  // fixed before the first callback
  for (const OV::Handle h : seen) EXPECT_FALSE(root.contains(h));
  EXPECT_EQ(names(root, t.spec.getHandle(), "Body|Assembly", true), std::vector<std::string>{});
}

// A root whose child walk reports a chosen order, as a fault-injecting test would.
class ReversedRoot : public OV::Orvane {
 public:
  using Orvane::forEachChild;
  // Both overloads share one name, so declaring this one would hide the base's four-argument form;
  // the using line above brings it back. The base walk is collected to the end first, since a
  // reversed order can start only once the last child is known.
  void forEachChild(OV::Handle parent, const char* filter, bool recursive, const char* filter2,
                    const ChildCallback& callback) const override {
    std::vector<OV::Handle> all;
    Orvane::forEachChild(parent, filter, recursive, filter2,
                         [&](OV::Handle h) { all.push_back(h); });
    for (auto it = all.rbegin(); it != all.rend(); ++it) callback(*it);
  }
};

TEST(Children, DerivedRootOverridesTheWalkForBothOverloads) {
  ReversedRoot root;
  const Tree t = makeTree(root);
  std::vector<std::string> viaFour;
  // This calls the inherited four-argument form. The reversed result shows that it goes through
  // the virtual five-argument one, so overriding that single method is enough.
  root.forEachChild(t.spec.getHandle(), "LoadCase", false, [&](OV::Handle h) {
    viaFour.push_back(root.getStringAt({h, "name", 0}));
  });
  EXPECT_EQ(viaFour, (std::vector<std::string>{"lc3", "lc2", "lc1"}));
}

}  // namespace
