/*
 * Checks that cloning an object copies its whole subtree within the same root and leaves the copy
 * without a parent. References to objects inside the subtree move to their copies, while those
 * leading out of it keep their target. Changes are made on one side and read on the other to show
 * that nothing is shared, and the root's counters show how many objects were copied or freed. A
 * last test does this for ten thousand objects side by side and nested.
 */
#include <chrono>
#include <vector>

#include "SampleSpec.h"

namespace {

using ovtest::at;
using Code = OV::Error::Code;

// Lists the types of the descendants in walk order, so two equal lists mean the same types in the
// same sequence.
std::vector<std::string> childTypes(const OV::Orvane& root, OV::Handle h) {
  std::vector<std::string> types;
  root.forEachChild(h, nullptr, true, [&](OV::Handle c) { types.push_back(root.typeOf(c)); });
  return types;
}

TEST(Clone, SpecCloneIsDeepDetachedAndIndependent) {
  OV::Orvane root;
  const auto s = ovtest::makeSample(root);
  const auto before = root.counters();
  const OV::Spec copy = s.spec.clone();

  ASSERT_FALSE(copy.isNull());
  EXPECT_NE(copy, s.spec);
  EXPECT_EQ(copy.type(), "Spec");
  EXPECT_EQ(root.getParentHandle(copy.getHandle()), OV::kNoHandle);
  // The sample is the only tree in this root, so its live count equals the number of objects a
  // full copy has to create.
  EXPECT_EQ(root.counters().created - before.created, before.live);  // every object copied once
  EXPECT_EQ(childTypes(root, copy.getHandle()), childTypes(root, s.spec.getHandle()));
  EXPECT_EQ(copy.getRecipe().type(), "DesignStep");
  EXPECT_NE(copy.getRecipe(), s.spec.getRecipe());

  const OV::OrvaneObject copyPart = copy.ValueO("bodies", 0);
  root.setDoubleAt(at(copyPart, "thickness"), 9.0);
  // The part has three offsets, so index 3 lies just past the end of the copy's list. The
  // original's count staying at 3 shows that the lists are separate.
  root.setDoubleAt(at(copyPart, "offsets", 3), 4.0);
  // Emptying the slot in the copy must not touch the original's material, which is checked to
  // exist below.
  root.setObjectAt(at(copyPart, "materials", 0), OV::kNoHandle);
  EXPECT_DOUBLE_EQ(root.getDoubleAt(at(s.part, "thickness")), 2.5);
  EXPECT_EQ(root.getParamSize({s.part.getHandle(), "offsets"}), 3u);
  EXPECT_TRUE(s.material.exists());
  EXPECT_STREQ(copyPart.ParamUnits("thickness"), "mm");

  // The same check in the other direction: the copy keeps its 9.0 when the original changes.
  root.setDoubleAt(at(s.part, "thickness"), 1.0);
  EXPECT_DOUBLE_EQ(root.getDoubleAt(at(copyPart, "thickness")), 9.0);

  // The text is taken before the copy is destroyed, so a later difference could come only from
  // freeing something the original still uses.
  const std::string original = s.spec.str();
  copy.destroy();
  EXPECT_EQ(root.counters().live, before.live);
  EXPECT_EQ(s.spec.str(), original);
}

TEST(Clone, ReferencesInsideTheCopyPointInsideTheCopy) {
  OV::Orvane root;
  const auto s = ovtest::makeSample(root);
  const OV::Spec copy = s.spec.clone();
  const OV::OrvaneObject copyGravity = copy.ValueO("loadCases", 0);
  const OV::OrvaneObject copyPart = copy.ValueO("bodies", 0);
  const OV::OrvaneObject copyElastic = copyPart.ValueO("results").ValueO("elastic");

  // The part and its elastic result both refer to the gravity load case, which lies inside the
  // cloned specification, so both copies must name the same new object.
  EXPECT_EQ(copyPart.ValueO("loadCase"), copyGravity);
  EXPECT_EQ(copyElastic.ValueO("forLoadCase"), copyGravity);
  EXPECT_NE(copyGravity, s.gravity);
  EXPECT_EQ(s.part.ValueO("loadCase"), s.gravity);
}

TEST(Clone, ReferencesOutOfTheCopiedSubtreeAreKept) {
  OV::Orvane root;
  const auto s = ovtest::makeSample(root);
  // Cloning just the part leaves the load cases outside the copied subtree, so both references go
  // on naming the original gravity load case.
  const OV::OrvaneObject partCopy = s.part.CloneObject();
  EXPECT_EQ(root.getParentHandle(partCopy.getHandle()), OV::kNoHandle);
  OV::OrvaneValueLoc loc;
  EXPECT_FALSE(partCopy.getValueLocInParent(loc));
  EXPECT_EQ(partCopy.ValueO("loadCase"), s.gravity);  // outside: same object
  const OV::OrvaneObject elasticCopy = partCopy.ValueO("results").ValueO("elastic");
  EXPECT_EQ(elasticCopy.ValueO("forLoadCase"), s.gravity);
  EXPECT_NE(elasticCopy, s.elastic);
}

TEST(Clone, NoObjectGivesNoObjectAndAStaleHandleIsAnError) {
  OV::Orvane root;
  // An object that was never set clones to no object, whereas the destroyed one below raises
  // NoObject: the first is a valid empty value, the second a handle that has gone stale.
  EXPECT_TRUE(OV::OrvaneObject().CloneObject().isNull());
  EXPECT_TRUE(OV::Spec().clone().isNull());
  EXPECT_TRUE(OV::Spec().getRecipe().isNull());
  const OV::Spec spec = OV::Builder(root).makeSpec();
  spec.destroy();
  EXPECT_OV_ERROR(spec.clone(), Code::NoObject);
  EXPECT_EQ(root.counters().live, 0u);
}

// The nesting is ten thousand levels deep, so a clone, walk, text output or destroy that used one
// call frame per level could exhaust the stack.
TEST(Clone, LargeWideAndDeepSpecsCloneAndDestroyWithoutRecursion) {
  constexpr int kObjects = 10000;
  OV::Orvane root;
  const OV::Builder b(root);
  const OV::Spec wide = b.makeSpec();
  const OV::Node top = b.on(wide);
  OV::OrvaneObject first;
  for (int i = 0; i < kObjects; ++i) {
    const OV::Node lc = top.add("loadCases", "LoadCase").param("appId", static_cast<unsigned>(i));
    // Set before the reference is added, so load case 0 refers to itself and the other ones refer
    // back to it.
    if (i == 0) first = lc;
    lc.ref("next", first);
  }
  OV::Node chain = b.on(b.makeSpec().getRecipe());
  const OV::Handle deepTop = root.getParentHandle(chain.handle());
  // Reassigning chain moves one level down per step, giving a single line of nested steps below
  // the recipe.
  for (int i = 0; i < kObjects; ++i) chain = chain.add("child", "DesignStep").param("level", i);

  const auto start = std::chrono::steady_clock::now();
  const OV::Spec wideCopy = wide.clone();
  const OV::OrvaneObject deepCopy = OV::OrvaneObject(&root, deepTop).CloneObject();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // The time is recorded with the test results and not compared with a limit, so a slow machine
  // does not fail the test.
  RecordProperty(
      "clone_ms",
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));

  EXPECT_EQ(root.getParamSize({wideCopy.getHandle(), "loadCases"}),
            static_cast<std::uint64_t>(kObjects));
  const OV::OrvaneObject lastCopy = wideCopy.ValueO("loadCases", kObjects - 1);
  // The last load case must refer to the copied first one, not to the original, even across the
  // whole list.
  EXPECT_EQ(lastCopy.ValueO("next"), wideCopy.ValueO("loadCases", 0));
  EXPECT_EQ(root.getUnsignedAt(at(lastCopy, "appId")), static_cast<unsigned>(kObjects - 1));
  // The nested steps plus the recipe above them; the specification itself is not its own child.
  EXPECT_EQ(childTypes(root, deepCopy.getHandle()).size(), static_cast<std::size_t>(kObjects + 1));
  EXPECT_FALSE(deepCopy.str().empty());

  const auto live = root.counters().live;
  wideCopy.destroy();
  deepCopy.destroy();
  // Each copy is a specification, a recipe and kObjects further objects, so destroying both frees
  // 2 * 10002 = 20004.
  EXPECT_EQ(root.counters().live, live - 2 * (kObjects + 2));
}

}  // namespace
