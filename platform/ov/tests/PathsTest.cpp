/*
 * Checks how objects and values are addressed: an object is a root and a handle, and a value adds
 * a parameter name and an index. Asking an object for its place in its parent, and repeating this
 * with the parent, gives the path to the top. The tests also cover reading kinds, units and
 * objects at such places, including places that do not exist, where some calls answer with an
 * empty result and others throw.
 */
#include <utility>
#include <vector>

#include "SampleSpec.h"

namespace {

using OV::ParameterType;
using ovtest::at;

// Climbs one parent at a time until an object has no place in a parent. Steps are inserted at the
// front, so the path reads from the top down although it is found from the bottom up.
std::vector<std::pair<std::string, std::uint64_t>> pathToTop(OV::OrvaneObject object) {
  std::vector<std::pair<std::string, std::uint64_t>> path;
  OV::OrvaneValueLoc loc;
  while (object.getValueLocInParent(loc)) {
    EXPECT_EQ(loc.getRoot(), object.getRoot());
    // The location names the parent's handle, not the object's own, and must agree with
    // getParentHandle.
    EXPECT_EQ(loc.getHandle(), object.getRoot()->getParentHandle(object.getHandle()));
    path.insert(path.begin(), {loc.getName(), loc.getIndex()});
    // The parent becomes the next object to look up; without this step the loop would not end.
    object = loc.getObject();
  }
  return path;
}

TEST(Paths, WalkFromDeepObjectReachesTopWithEveryStep) {
  OV::Orvane root;
  const auto s = ovtest::makeSample(root);
  // state1 is the second state, hence index 1 in the last step, while the steps above it are first
  // items.
  const std::vector<std::pair<std::string, std::uint64_t>> expected = {
      {"bodies", 0}, {"results", 0}, {"elastic", 0}, {"states", 1}};
  EXPECT_EQ(pathToTop(s.state1), expected);
  EXPECT_EQ(pathToTop(s.heat),
            (std::vector<std::pair<std::string, std::uint64_t>>{{"loadCases", 1}}));
  EXPECT_EQ(pathToTop(s.spec.getRecipe()),
            (std::vector<std::pair<std::string, std::uint64_t>>{{"recipe", 0}}));
}

TEST(Paths, TopNullAndDestroyedObjectsHaveNoPlaceInAParent) {
  OV::Orvane root;
  const auto s = ovtest::makeSample(root);
  // Filled with recognisable values first, so the checks below can tell that a call answering
  // false leaves the location as it was.
  OV::OrvaneValueLoc loc(&root, 99, "untouched", 5);
  EXPECT_FALSE(s.spec.getValueLocInParent(loc));
  EXPECT_FALSE(OV::OrvaneObject().getValueLocInParent(loc));
  EXPECT_FALSE(OV::OrvaneObject(&root, 0).getValueLocInParent(loc));
  s.material.destroy();
  EXPECT_FALSE(s.material.getValueLocInParent(loc));
  EXPECT_EQ(loc.getName(), "untouched");
  EXPECT_EQ(loc.getIndex(), 5u);

  EXPECT_EQ(root.getParentHandle(s.spec.getHandle()), OV::kNoHandle);
  // A destroyed object and a handle that was never given out get the same answer as a top: no
  // parent, and no error.
  EXPECT_EQ(root.getParentHandle(s.material.getHandle()), OV::kNoHandle);
  EXPECT_EQ(root.getParentHandle(123456), OV::kNoHandle);
  EXPECT_EQ(root.getParentHandle(s.state0.getHandle()), s.elastic.getHandle());
}

TEST(Paths, ValueTypeOfEveryKindOfParameter) {
  OV::Orvane root;
  const OV::Builder b(root);
  const OV::Node o = b.object("Thing");
  const std::vector<std::pair<std::string, ParameterType>> table = {
      {"i", ParameterType::Int},      {"ie", ParameterType::IntE},
      {"u", ParameterType::Unsigned}, {"ue", ParameterType::UnsignedE},
      {"d", ParameterType::Double},   {"de", ParameterType::DoubleE},
      {"f", ParameterType::Float},    {"fe", ParameterType::FloatE},
      {"b", ParameterType::Bool},     {"be", ParameterType::BoolE},
      {"o", ParameterType::Object},   {"or", ParameterType::ObjectRef},
      {"s", ParameterType::String},   {"e", ParameterType::Enum},
      {"j", ParameterType::Json},
  };
  // declare sets a name and a kind and takes no value, so the kind must come from the parameter,
  // not from a stored item.
  for (const auto& [name, kind] : table) o.declare(name, kind);
  for (const auto& [name, kind] : table) {
    EXPECT_EQ(OV::OrvaneValueLoc(&root, o.handle(), name, 0).valueType(), kind) << name;
  }
  EXPECT_EQ(root.getParamNames(o.handle()).size(), table.size());
}

// A kind has no empty answer to fall back on, so a missing place throws. The code tells a missing
// parameter on a live object from a missing object, and a location without a root counts as the
// latter.
TEST(Paths, ValueTypeOfMissingLocationsThrows) {
  OV::Orvane root;
  const auto s = ovtest::makeSample(root);
  EXPECT_OV_ERROR(OV::OrvaneValueLoc(&root, s.part.getHandle(), "nope", 0).valueType(),
                  OV::Error::Code::NoParameter);
  EXPECT_OV_ERROR(OV::OrvaneValueLoc(&root, 424242, "thickness", 0).valueType(),
                  OV::Error::Code::NoObject);
  EXPECT_OV_ERROR(OV::OrvaneValueLoc().valueType(), OV::Error::Code::NoObject);
  // Built from a parameter location, as an array item is.
  const OV::OrvaneValueLoc item(&root, orv3_1::ParamLoc(s.part.getHandle(), "offsets"), 2);
  EXPECT_EQ(item.valueType(), ParameterType::DoubleE);
  EXPECT_EQ(item.getIndex(), 2u);
  EXPECT_EQ(item.getName(), "offsets");
}

TEST(Paths, UnitsAreTheParametersOwnAndEmptyWhenMissing) {
  OV::Orvane root;
  const auto s = ovtest::makeSample(root);
  EXPECT_STREQ(s.part.ParamUnits("thickness"), "mm");
  EXPECT_STREQ(s.part.ParamUnits("weight"), "kg");
  EXPECT_STREQ(s.material.ParamUnits("yieldStress"), "MPa");
  EXPECT_STREQ(s.part.ParamUnits("simulateAs"), "");
  // A missing parameter or object gives empty text and not a null pointer, since EXPECT_STREQ
  // treats null and "" as different.
  EXPECT_STREQ(s.part.ParamUnits("no such parameter"), "");
  EXPECT_STREQ(OV::OrvaneObject().ParamUnits("thickness"), "");
  root.setParamUnits(orv3_1::ParamLoc(s.part.getHandle(), "thickness"), "in");
  EXPECT_STREQ(s.part.ParamUnits("thickness"), "in");
}

TEST(Paths, ValueOAndGetObjectAtAnswerNoneRatherThanThrow) {
  OV::Orvane root;
  const auto s = ovtest::makeSample(root);
  EXPECT_EQ(s.part.ValueO("materials", 0), s.material);
  EXPECT_EQ(s.elastic.ValueO("states", 1), s.state1);
  EXPECT_EQ(s.part.ValueO("loadCase"), s.gravity);  // a reference

  struct Case {
    const char* name;
    std::uint64_t index;
  };
  // These are one past the single material, an unknown name, a parameter that holds numbers, and
  // the index that stands for the whole parameter. None of them names one object, so each reads as
  // none.
  for (const Case& c : {Case{"materials", 1}, Case{"nope", 0}, Case{"thickness", 0},
                        Case{"materials", OV::kWholeParam}}) {
    EXPECT_TRUE(s.part.ValueO(c.name, c.index).isNull()) << c.name;
    EXPECT_EQ(root.getObjectAt(at(s.part, c.name, c.index)), OV::kNoHandle) << c.name;
  }
  EXPECT_TRUE(OV::OrvaneObject().ValueO("materials").isNull());
  EXPECT_EQ(root.getObjectAt(orv3_1::ValueLoc(999999, "materials", 0)), OV::kNoHandle);

  // A reference to a destroyed object reads as none.
  s.gravity.destroy();
  // The part keeps its reference parameter, but the target is gone, so the stored handle must not
  // be handed out; the raw value reads as 0 too.
  EXPECT_TRUE(s.part.ValueO("loadCase").isNull());
  EXPECT_EQ(root.getValueAt(at(s.part, "loadCase")), 0u);
}

TEST(Paths, ObjectIsAHandleAndARootOnly) {
  OV::Orvane a;
  OV::Orvane b;
  EXPECT_TRUE(OV::OrvaneObject().isNull());
  EXPECT_TRUE(OV::OrvaneObject(&a, 0).isNull());
  EXPECT_TRUE(OV::OrvaneObject(nullptr, 3).isNull());
  // isNull looks just at the root pointer and the handle. Handle 3 was not created in this root,
  // so the object is not null and still does not exist, as checked below.
  EXPECT_FALSE(OV::OrvaneObject(&a, 3).isNull());
  EXPECT_EQ(OV::OrvaneObject(&a, 3), OV::OrvaneObject(&a, 3));
  // Equal handles in different roots are different objects, so the comparison has to include the
  // root.
  EXPECT_NE(OV::OrvaneObject(&a, 3), OV::OrvaneObject(&b, 3));
  EXPECT_EQ(OV::OrvaneObject().type(), "");
  EXPECT_FALSE(OV::OrvaneObject().exists());
  EXPECT_FALSE(OV::OrvaneObject(&a, 3).exists());
  OV::OrvaneObject().destroy();  // no object, no effect
  // A pointer and a 64-bit handle take 16 bytes. A data member or virtual method added to a
  // wrapper would break this.
  static_assert(sizeof(OV::Spec) == 16 && sizeof(OV::DesignStep) == 16, "wrappers stay handles");
}

}  // namespace
