// Object and value lists of the wrappers: sizes, item access, and what out-of-range or gone items
// give.
#include "SampleSpec.h"

namespace {

using ovtest::at;
using Code = OV::Error::Code;
using OV::ParameterType;
using RB = OV::ResultBuilder;

TEST(ResultArrays, ItemsAreReadAtTheParameterLocation) {
  OV::Orvane root;
  const RB rb(root);
  const OV::Simulate first = rb.addSimulate();
  const OV::Simulate second = rb.addSimulate();
  // The array is made from the location of the recipe's child steps, where both calls to
  // addSimulate have put their objects in order.
  const OV::Array<OV::DesignStep> steps = rb.recipe().childSteps();
  EXPECT_EQ(steps.getRoot(), &root);
  EXPECT_EQ(steps.getParamLoc().handle, rb.recipe().getHandle());
  EXPECT_EQ(steps.getParamLoc().name, OV::DesignStep::kChildStepsParam);
  // The way a caller reads item i without the wrapper.
  const OV::OrvaneValueLoc loc(steps.getRoot(), steps.getParamLoc(), 1);
  // Index 1 is the second step, so the plain location and the wrapper must address the same item.
  EXPECT_EQ(root.getObjectAt(loc), second.getHandle());
  EXPECT_EQ(loc.valueType(), ParameterType::Object);
  // A view, not a copy: it sees items added later.
  const OV::Simulate third = rb.addSimulate();
  EXPECT_EQ(steps.size(), 3u);
  // The array was made when there were two steps, and it finds the third at index 2 without being
  // fetched again.
  EXPECT_EQ(steps[2], third);
  EXPECT_EQ(steps[0], first);
}

TEST(ResultArrays, OutOfRangeEmptyOrGoneItemsAreNull) {
  OV::Orvane root;
  const RB rb(root);
  const OV::ResultStructuralModal modal =
      rb.addModal(rb.addBodyResults(rb.addPart(), rb.recipe()), rb.addLoadCase(1));
  const OV::ModeShape_v3 kept = rb.addModeShape_v3(modal, 1.0);
  const OV::ModeShape_v3 dropped = rb.addModeShape_v3(modal, 2.0);
  dropped.destroy();  // its slot stays, empty
  const auto modes = modal.modeResults();
  struct Case {
    const char* name;
    std::uint64_t index;
    bool present;
  };
  // The rows cover a present item, a cleared slot within the size of 2, indexes past the end and
  // the whole-parameter index. A caller cannot tell a cleared slot from an index out of range by
  // the item alone; the size does that.
  const Case cases[] = {
      {"first", 0, true},   {"cleared slot", 1, false},        {"one past", 2, false},
      {"far", 1000, false}, {"whole", OV::kWholeParam, false},
  };
  EXPECT_EQ(modes.size(), 2u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(!modes.getItem(c.index).isNull(), c.present);
    // The direct accessor on the modal result has to agree with the array for each of these
    // indexes.
    EXPECT_EQ(!modal.getModeResultsItem(c.index).isNull(), c.present);
  }
  EXPECT_EQ(modes[0], kept);

  // An array with no root, no object or no such parameter is empty.
  const OV::Array<OV::ModeShape> none;
  EXPECT_EQ(none.size(), 0u);
  EXPECT_TRUE(none.getItem(0).isNull());
  const OV::Array<OV::ModeShape> missing(&root, {modal.getHandle(), "noSuchParameter"});
  EXPECT_EQ(missing.size(), 0u);
  EXPECT_TRUE(missing[0].isNull());
  const OV::Array<OV::ModeShape> primitive(&root,
                                           {kept.getHandle(), OV::ModeShape::kFrequencyParam});
  // The size counts the stored values of whatever the parameter holds, here one frequency, so a
  // size above zero does not promise an object.
  EXPECT_EQ(primitive.size(), 1u);
  EXPECT_TRUE(primitive[0].isNull());  // not an object parameter
}

TEST(ResultArrays, ReferenceListsKeepOrderAndRepeats) {
  OV::Orvane root;
  const RB rb(root);
  const OV::LoadCaseThermal a = rb.addThermalLoadCase(1);
  const OV::LoadCaseThermal c = rb.addThermalLoadCase(3);
  // The list repeats c and ends with no load case. Neither is dropped: four entries go in and four
  // come out, so positions stay aligned with the input.
  const OV::HeatFlux flux = rb.addHeatFlux(rb.addPart(), 1.0, {c, a, c, OV::LoadCase()});
  const auto cases = flux.applyToThermalCases();
  ASSERT_EQ(cases.size(), 4u);
  EXPECT_EQ(cases[0], c);
  EXPECT_EQ(cases[1], a);
  EXPECT_EQ(cases[2], c);
  EXPECT_TRUE(cases[3].isNull());
  EXPECT_EQ(OV::OrvaneValueLoc(&root, cases.getParamLoc(), 0).valueType(),
            ParameterType::ObjectRef);
  // The list refers; the load cases stay owned by the specification.
  EXPECT_EQ(root.getParentHandle(a.getHandle()), rb.spec().getHandle());
}

TEST(ResultArrays, ValueListsConvertAndStayStrict) {
  OV::Orvane root;
  const OV::Node o = OV::Builder(root)
                         .object("Anisotropic")
                         .list("yieldStress", ParameterType::DoubleE, {1.5, 1e300, -2.0});
  // Both views read the same stored doubles, and the element type decides the conversion at each
  // read.
  const OV::ExpressionArray<double> asDouble(&root, {o.handle(), "yieldStress"});
  const OV::ExpressionArray<float> asFloat(&root, {o.handle(), "yieldStress"});
  ASSERT_EQ(asDouble.size(), 3u);
  EXPECT_EQ(asDouble[1], 1e300);
  EXPECT_EQ(asFloat[0], 1.5f);
  // 1e300 is beyond the float range, and reading it as float gives infinity instead of an error.
  // The stored value is unharmed, as the double view shows.
  EXPECT_EQ(asFloat[1], std::numeric_limits<float>::infinity());
  EXPECT_EQ(asFloat.getItem(2), -2.0f);
  // An object array has a null item to return, but a number has no such value, so a bad index
  // throws here.
  EXPECT_OV_ERROR(asDouble.getItem(3), Code::IndexOutOfRange);
  EXPECT_OV_ERROR(asFloat[OV::kWholeParam], Code::IndexOutOfRange);
  const OV::ExpressionArray<double> missing(&root, {o.handle(), "nothing"});
  // A missing parameter has size 0, so a loop over it does nothing, while asking for an item
  // reports why there is none: NoParameter here, NoObject for a view without a root.
  EXPECT_EQ(missing.size(), 0u);
  EXPECT_OV_ERROR(missing.getItem(0), Code::NoParameter);
  EXPECT_EQ(OV::ExpressionArray<double>().size(), 0u);
  EXPECT_OV_ERROR(OV::ExpressionArray<double>().getItem(0), Code::NoObject);
}

}  // namespace
