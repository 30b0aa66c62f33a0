/*
 * Checks how an object is made self-contained and then fitted into another tree. Collecting copies
 * an object together with the objects it refers to, and these carried copies hang on the
 * references without being children. Resolving makes a further copy whose references point to the
 * object at the same path in a target, or to a carried copy of its own when the target has no
 * match. The tests follow ownership through the root's counters and through what vanishes when a
 * copy is destroyed.
 */
#include "SampleSpec.h"

namespace {

using ovtest::at;
using Code = OV::Error::Code;

// Counts descendants at every depth, without the object itself, which is why callers add 1 for the
// top.
std::size_t childCount(const OV::Orvane& root, OV::Handle h) {
  std::size_t n = 0;
  root.forEachChild(h, nullptr, true, [&](OV::Handle) { ++n; });
  return n;
}

TEST(ObjectRefs, ModeIsPerRoot) {
  OV::Orvane a;
  OV::Orvane b;
  // The mode is off until it is set, and setting it on one root must leave the other unchanged.
  EXPECT_FALSE(a.usesObjectRefs());
  a.setUsesObjectRefs(true);
  EXPECT_TRUE(a.usesObjectRefs());
  EXPECT_FALSE(b.usesObjectRefs());
  EXPECT_NE(a.id(), b.id());
}

TEST(ObjectRefs, CollectCarriesCopiesOfReferredObjects) {
  OV::Orvane root;
  const auto s = ovtest::makeSample(root);
  const auto before = root.counters();
  const OV::OrvaneObject value = s.part.collectObjectRefs();

  // Read through the reference parameter, the only way to reach the carried copy, since a child
  // walk does not report it.
  const OV::OrvaneObject carriedGravity = value.ValueO("loadCase");
  ASSERT_FALSE(carriedGravity.isNull());
  EXPECT_NE(carriedGravity, s.gravity);
  EXPECT_EQ(carriedGravity.type(), "LoadCase");
  EXPECT_STREQ(root.getStringAt(at(carriedGravity, "name")), "Gravity");
  // The elastic result's reference to the same load case shares the one carried copy.
  EXPECT_EQ(value.ValueO("results").ValueO("elastic").ValueO("forLoadCase"), carriedGravity);
  // Carried copies are neither children nor placed in a parent.
  EXPECT_EQ(childCount(root, value.getHandle()), childCount(root, s.part.getHandle()));
  EXPECT_EQ(root.getParentHandle(carriedGravity.getHandle()), OV::kNoHandle);

  // Changing the original does not reach the carried copy.
  root.setStringAt(at(s.gravity, "name"), "Renamed");
  // The value is a snapshot: it keeps the name the load case had when it was collected.
  EXPECT_STREQ(root.getStringAt(at(carriedGravity, "name")), "Gravity");

  // The carried copy has no parent, yet it belongs to the value and goes with it; otherwise the
  // live count would stay above the earlier one.
  value.destroy();
  EXPECT_FALSE(carriedGravity.exists());
  EXPECT_EQ(root.counters().live, before.live);
}

TEST(ObjectRefs, CollectFollowsReferencesTransitively) {
  OV::Orvane root;
  const OV::Builder b(root);
  const OV::Spec spec = b.makeSpec();
  const OV::Node a = b.on(spec).add("loadCases", "LoadCase").param("name", "A");
  // C refers to A and the part refers only to C, so A can be reached only by following the
  // references of a referred object.
  const OV::Node c = b.on(spec).add("loadCases", "LoadCase").param("name", "C").ref("follows", a);
  const OV::Node user = b.on(spec).add("bodies", "Part").ref("loadCase", c);
  const OV::OrvaneObject value = user.object().collectObjectRefs();
  const OV::OrvaneObject carriedC = value.ValueO("loadCase");
  const OV::OrvaneObject carriedA = carriedC.ValueO("follows");
  EXPECT_STREQ(root.getStringAt(at(carriedC, "name")), "C");
  ASSERT_FALSE(carriedA.isNull());
  // The reference inside the carried C must lead to a carried A, not back to the original.
  EXPECT_NE(carriedA, a.object());
  EXPECT_STREQ(root.getStringAt(at(carriedA, "name")), "A");
}

TEST(ObjectRefs, ResolvePointsCarriedReferencesIntoTheTarget) {
  OV::Orvane root;
  root.setUsesObjectRefs(true);
  const auto s = ovtest::makeSample(root);
  const OV::OrvaneObject value = s.part.collectObjectRefs();
  // The target is a clone of the same specification, so its first load case sits at the path the
  // carried one came from, "loadCases" index 0.
  const OV::Spec target = s.spec.clone();
  const OV::OrvaneObject targetGravity = target.ValueO("loadCases", 0);

  const auto before = root.counters();
  const OV::OrvaneObject stored = value.resolveObjectRefs(target);
  EXPECT_EQ(stored.ValueO("loadCase"), targetGravity);
  EXPECT_EQ(stored.ValueO("results").ValueO("elastic").ValueO("forLoadCase"), targetGravity);
  // Only the part's own subtree is copied; the carried load case is not needed.
  EXPECT_EQ(root.counters().created - before.created, childCount(root, s.part.getHandle()) + 1);
  // Resolving must not consume the value or leave temporary copies to be freed.
  EXPECT_EQ(root.counters().destroyed, before.destroyed);

  // Stored as the writer does: it stays in the target, the value keeps its own copy.
  root.appendObject({target.getHandle(), "bodies"}, stored.getHandle());
  EXPECT_EQ(root.getParentHandle(stored.getHandle()), target.getHandle());
  // Placing the stored copy in the target takes nothing from the value, which still has its
  // carried load case and could be resolved again.
  EXPECT_TRUE(value.ValueO("loadCase").exists());
  EXPECT_EQ(s.part.ValueO("loadCase"), s.gravity);
}

TEST(ObjectRefs, UnresolvableReferencesKeepTheirCarriedCopy) {
  OV::Orvane root;
  const OV::Builder b(root);
  const auto s = ovtest::makeSample(root);
  const OV::OrvaneObject value = s.part.collectObjectRefs();

  struct Case {
    const char* label;
    OV::OrvaneObject target;
  };
  const OV::Spec empty = b.makeSpec();  // no load cases at that path
  const OV::Spec wrongType = b.makeSpec();
  // The path exists here but holds a Part, so finding something at "loadCases" index 0 is not
  // enough; the type has to fit as well.
  b.on(wrongType).add("loadCases", "Part");
  // The same value is resolved three times, and each round destroys its own result without harming
  // the value.
  for (const Case& c : {Case{"no target", OV::OrvaneObject()}, Case{"missing path", empty},
                        Case{"other type", wrongType}}) {
    SCOPED_TRACE(c.label);
    const OV::OrvaneObject stored = value.resolveObjectRefs(c.target);
    const OV::OrvaneObject referred = stored.ValueO("loadCase");
    ASSERT_FALSE(referred.isNull());
    EXPECT_EQ(referred.type(), "LoadCase");
    EXPECT_NE(referred, value.ValueO("loadCase"));  // a copy of its own, freed with it
    const auto live = root.counters().live;
    stored.destroy();
    EXPECT_FALSE(referred.exists());
    // Seven objects go: the copied part, its five descendants and the load case it carries. The
    // subtraction of 2 covers the part and that load case.
    EXPECT_EQ(root.counters().live, live - childCount(root, s.part.getHandle()) - 2);
  }
}

TEST(ObjectRefs, ResolveAlsoMapsPlainReferencesByTheirPath) {
  OV::Orvane root;
  const auto s = ovtest::makeSample(root);
  // Nothing is carried here. The reference still names the original load case, whose path below
  // its own top is enough to find the counterpart in the target.
  const OV::OrvaneObject plain = s.part.CloneObject();  // refers to the original spec
  const OV::Spec target = s.spec.clone();
  const OV::OrvaneObject stored = plain.resolveObjectRefs(target);
  EXPECT_EQ(stored.ValueO("loadCase"), target.ValueO("loadCases", 0));

  // A reference to the top itself resolves to the target.
  const OV::Node selfRef = OV::Builder(root).on(s.spec.getRecipe()).ref("owner", s.spec);
  // The copied recipe has no parent, and its "owner" still names the original specification. That
  // object is a top, so no steps lead to it and the target itself is the match.
  const OV::OrvaneObject recipeCopy = selfRef.object().CloneObject();
  EXPECT_EQ(recipeCopy.resolveObjectRefs(target).ValueO("owner"), target);
}

TEST(ObjectRefs, ResolveAgainstAnotherRootIsRefused) {
  OV::Orvane a;
  OV::Orvane b;
  const auto s = ovtest::makeSample(a);
  const OV::Spec other = OV::Builder(b).makeSpec();
  EXPECT_OV_ERROR(s.part.resolveObjectRefs(other), Code::WrongRoot);
  // With no object to resolve there is nothing to compare, so the result is no object even though
  // the target belongs to a real root.
  EXPECT_TRUE(OV::OrvaneObject().resolveObjectRefs(other).isNull());
  EXPECT_TRUE(OV::OrvaneObject().collectObjectRefs().isNull());
}

}  // namespace
