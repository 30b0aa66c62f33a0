// Getters of the result-side wrappers: values, references, lists, and what missing data gives.
#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>

#include "SampleSpec.h"

namespace {

using ovtest::at;
using Code = OV::Error::Code;
using OV::ParameterType;
using RB = OV::ResultBuilder;

// An empty tag that carries a list of types as an argument, so that a function template can deduce
// the pack without an object of any wrapper.
template <class... T>
struct Types {};

// What one wrapper type says about itself through its static functions, copied into plain values
// so that wrappers of different types fit in one vector.
struct Statics {
  std::string typeName;
  OV::TypeIndex index;
  std::string className;
};

// The pack expands inside the braces to one Statics per type, in the order of the list. The
// parameter has no name because it serves deduction alone.
template <class... T>
std::vector<Statics> staticsOf(Types<T...>) {
  return {Statics{T::getTypeName(), T::typeIndex(), T::getClassName()}...};
}

using Wrappers =
    Types<OV::Spec, OV::DesignStep, OV::Simulate, OV::OptimizeTopology, OV::LoadCase,
          OV::LoadCaseThermal, OV::Assembly, OV::Body, OV::Part, OV::PartDesignStep,
          OV::PartOptimizeTopology, OV::Material, OV::Isotropic, OV::Anisotropic, OV::Orthotropic,
          OV::SimulatorBodyResults, OV::SimulationResult, OV::ResultStructuralElastic,
          OV::ResultStructuralModal, OV::ResultThermal, OV::DisplacementState, OV::TemperatureState,
          OV::ModeShape, OV::ModeShape_v3, OV::ModeShape_v3_1, OV::ObjectiveThermal,
          OV::TotalThermalEnergy, OV::HeatFlux>;

// The C++ bases follow the type table, so a wrapper offers its base's getters.
static_assert(std::is_base_of_v<OV::DesignStep, OV::Simulate>);
static_assert(std::is_base_of_v<OV::DesignStep, OV::OptimizeTopology>);
static_assert(std::is_base_of_v<OV::LoadCase, OV::LoadCaseThermal>);
static_assert(std::is_base_of_v<OV::Body, OV::Part>);
// This base relation lets one list of part design steps hold plain steps and optimizations side by
// side.
static_assert(std::is_base_of_v<OV::PartDesignStep, OV::PartOptimizeTopology>);
static_assert(std::is_base_of_v<OV::Material, OV::Isotropic>);
static_assert(std::is_base_of_v<OV::Material, OV::Anisotropic>);
static_assert(std::is_base_of_v<OV::Material, OV::Orthotropic>);
// Because the result kinds share this base, tests can put elastic, thermal and modal results into
// one array of SimulationResult.
static_assert(std::is_base_of_v<OV::SimulationResult, OV::ResultStructuralElastic>);
static_assert(std::is_base_of_v<OV::SimulationResult, OV::ResultStructuralModal>);
static_assert(std::is_base_of_v<OV::SimulationResult, OV::ResultThermal>);
static_assert(std::is_base_of_v<OV::ModeShape, OV::ModeShape_v3>);
static_assert(std::is_base_of_v<OV::ModeShape, OV::ModeShape_v3_1>);
// The two versions are siblings. Their frequency getters return different types, double and float,
// so neither may stand in for the other.
static_assert(!std::is_base_of_v<OV::ModeShape_v3, OV::ModeShape_v3_1>);
static_assert(std::is_base_of_v<OV::ObjectiveThermal, OV::TotalThermalEnergy>);
// No wrapper data may be added here: copying a Part into its base type drops whatever the base
// does not have, and the tests convert wrappers to their bases freely.
static_assert(sizeof(OV::Part) == sizeof(OV::OrvaneObject), "wrappers are plain handles");

// The match is checked both ways: each wrapper must find its row by index, and each row must have
// been found by a wrapper.
TEST(ResultGetters, WrapperStaticsAreTheRowsOfTheTypeTable) {
  OV::Orvane root;
  const auto& table = root.typeTable();
  std::vector<bool> seen(table.size(), false);
  for (const Statics& s : staticsOf(Wrappers{})) {
    SCOPED_TRACE(s.typeName);
    // This has to stop the test when it fails, since the index is used on the table and on the
    // vector right after.
    ASSERT_LT(s.index, table.size());
    EXPECT_EQ(table[s.index].name, s.typeName);
    EXPECT_EQ(table[s.index].className, s.className);
    EXPECT_FALSE(seen[s.index]) << "two wrappers on one row";
    seen[s.index] = true;
  }
  // A row added to the type table without a wrapper in the list above fails here, with the name of
  // the row as the message.
  for (OV::TypeIndex i = 0; i < table.size(); ++i) EXPECT_TRUE(seen[i]) << table[i].name;
}

TEST(ResultGetters, LoadCases) {
  OV::Orvane root;
  const RB rb(root);
  struct Case {
    bool thermal;
    std::uint32_t appId;
    std::string name;
    bool disabled;
  };
  // The large ids, 2^31 and 2^32 - 1, do not fit a signed 32-bit int, so they would change if the
  // id passed through one. Names may be empty, and disabled is tried both ways for each kind.
  const Case cases[] = {
      {false, 0, "Gravity", false},
      {true, 17, "Heat", true},
      {false, 4294967295u, "", false},
      {true, 2147483648u, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.appId));
    // Both branches become a LoadCase wrapper. The type name is read from the object itself, so a
    // thermal case still answers "LoadCaseThermal" through the base.
    const OV::LoadCase lc = c.thermal ? rb.addThermalLoadCase(c.appId, c.name, c.disabled)
                                      : rb.addLoadCase(c.appId, c.name, c.disabled);
    EXPECT_EQ(lc.type(), c.thermal ? "LoadCaseThermal" : "LoadCase");
    EXPECT_EQ(lc.getAppId(), c.appId);
    // One side is a std::string, so this compares the text and not the pointers.
    EXPECT_EQ(lc.getName(), c.name);
    EXPECT_EQ(lc.getDisabled(), c.disabled);
  }
  // decltype does not evaluate its operand, so the getter never runs on the empty wrapper; running
  // it would throw NoObject.
  static_assert(std::is_same_v<decltype(OV::LoadCase().getAppId()), std::uint32_t>);
  static_assert(std::is_same_v<decltype(OV::LoadCase().getName()), const char*>);
}

TEST(ResultGetters, BodiesAndTheirMaterialsAndSteps) {
  OV::Orvane root;
  const RB rb(root);
  // The last code is a bare 7 cast to the enum. The getter must hand back the stored number as it
  // is, without mapping it to a named value.
  for (const OV::SimulateAsType code :
       {OV::SimulateAsType::Ignored, OV::SimulateAsType::Rigid, OV::SimulateAsType::Flexible,
        static_cast<OV::SimulateAsType>(7)}) {
    EXPECT_EQ(rb.addPart(code).getSimulateAs(), code);
  }
  const OV::Part part = rb.addPart();
  const OV::Isotropic first = rb.addIsotropic(part, 200.0);
  const OV::Orthotropic second = rb.addOrthotropic(part, {1.0, 2.0, 3.0});
  EXPECT_EQ(part.getMaterialsItem(0), first);
  EXPECT_EQ(part.getMaterialsItem(1), second);
  EXPECT_EQ(part.getMaterialsItem(1).type(), "Orthotropic");
  // Asking for a material past the end gives a null wrapper, not an error. The same holds for the
  // whole-parameter index, which names no single item.
  EXPECT_TRUE(part.getMaterialsItem(2).isNull());
  EXPECT_TRUE(part.getMaterialsItem(OV::kWholeParam).isNull());
  EXPECT_TRUE(rb.addPart().getMaterialsItem(0).isNull());

  // A body may refer to a material owned elsewhere.
  const OV::Node shared = OV::Builder(root).on(rb.spec()).add("materials", "Anisotropic");
  const OV::Node body =
      OV::Builder(root).on(rb.spec()).add(RB::kBodiesParam, "Body").param("simulateAs", 1);
  // ref stores a reference, so the material keeps its place under the specification while the body
  // reads it like one of its own.
  body.ref(OV::Body::kMaterialsParam, shared);
  const OV::Body b(&root, body.handle());
  EXPECT_EQ(b.getMaterialsItem(0), shared.object());
  EXPECT_EQ(b.getSimulateAs(), OV::SimulateAsType::Rigid);

  EXPECT_EQ(part.partDesignSteps().size(), 0u);
  const OV::PartDesignStep plain = rb.addPartDesignStep(part);
  const OV::OptimizeTopology step = rb.addOptimizeTopology();
  const OV::PartOptimizeTopology optimization = rb.addPartOptimizeTopology(part, step);
  // The list is fetched after both steps were added. It holds the plain step and the optimization
  // in that order, and both ways of access, getItem and brackets, must agree with it.
  const auto steps = part.partDesignSteps();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps.getItem(0), plain);
  EXPECT_EQ(steps[1], optimization);
  EXPECT_EQ(optimization.getInStep(), step);
  // An empty step is accepted and reads back as null, so code that uses getInStep has to allow for
  // that.
  EXPECT_TRUE(rb.addPartOptimizeTopology(part, OV::DesignStep()).getInStep().isNull());
}

TEST(ResultGetters, YieldStressOfEachMaterialKind) {
  OV::Orvane root;
  const RB rb(root);
  const OV::Part part = rb.addPart();
  EXPECT_EQ(rb.addIsotropic(part, 235.5).getYieldStress(), 235.5);
  // Negative zero compares equal to 0.0, so this row proves the value but not its sign.
  EXPECT_EQ(rb.addIsotropic(part, -0.0).getYieldStress(), 0.0);
  // NaN is unequal to itself, so an equality check could never pass here.
  EXPECT_TRUE(std::isnan(rb.addIsotropic(part, std::nan("")).getYieldStress()));

  const OV::Anisotropic aniso = rb.addAnisotropic(part, {310.0, 0.1, 90.0});
  const OV::Orthotropic ortho = rb.addOrthotropic(part, {55.0});
  EXPECT_EQ(aniso.getYieldStressItem(0), 310.0);
  // 0.1 has no exact binary form, and its float and double versions differ. Equality therefore
  // shows that the list items keep double precision.
  EXPECT_EQ(aniso.getYieldStressItem(1), 0.1);
  EXPECT_EQ(aniso.yieldStress().size(), 3u);
  EXPECT_EQ(aniso.yieldStress()[2], 90.0);
  EXPECT_EQ(ortho.getYieldStressItem(0), 55.0);
  EXPECT_EQ(ortho.yieldStress().getItem(0), 55.0);
  // Three items were stored, so 3 is the first index past the end. Lists of numbers throw there,
  // unlike lists of objects, because no number could stand for "none".
  EXPECT_OV_ERROR(aniso.getYieldStressItem(3), Code::IndexOutOfRange);
  EXPECT_OV_ERROR(ortho.getYieldStressItem(1), Code::IndexOutOfRange);
  EXPECT_OV_ERROR(rb.addAnisotropic(part, {}).getYieldStressItem(0), Code::IndexOutOfRange);
  EXPECT_OV_ERROR(rb.addOrthotropic(part, {}).yieldStress().getItem(0), Code::IndexOutOfRange);
}

TEST(ResultGetters, ResultsNameTheirStepAndLoadCase) {
  OV::Orvane root;
  const RB rb(root);
  const OV::Simulate step = rb.addSimulate();
  const OV::LoadCase lc = rb.addLoadCase(3, "Wind");
  const OV::SimulatorBodyResults results = rb.addBodyResults(rb.addPart(), step);
  EXPECT_EQ(results.getForStep(), step);
  // The recipe is a design step as well, so results may refer to it directly instead of to a child
  // step.
  EXPECT_EQ(rb.addBodyResults(rb.addPart(), rb.recipe()).getForStep(), rb.recipe());

  // Storing the results as their common base keeps just the handle, which is enough to read the
  // load case that every kind refers to.
  const OV::SimulationResult made[] = {rb.addElastic(results, lc), rb.addThermal(results, lc),
                                       rb.addModal(results, lc)};
  for (const OV::SimulationResult& r : made) {
    SCOPED_TRACE(r.type());
    EXPECT_EQ(r.getForLoadCase(), lc);
    EXPECT_EQ(r.getForLoadCase().getAppId(), 3u);
  }
  // An empty load case is allowed when building and comes back as null.
  EXPECT_TRUE(rb.addElastic(results, OV::LoadCase()).getForLoadCase().isNull());
  // A reference to a load case that is gone reads as none.
  const OV::LoadCase doomed = rb.addLoadCase(9);
  const OV::ResultThermal orphan = rb.addThermal(results, doomed);
  doomed.destroy();
  EXPECT_TRUE(orphan.getForLoadCase().isNull());
  // The same goes for the step: destroying it leaves the body results in place, and their
  // reference then reads as null.
  step.destroy();
  EXPECT_TRUE(results.getForStep().isNull());
}

TEST(ResultGetters, DisplacementAndTemperatureStates) {
  OV::Orvane root;
  const RB rb(root);
  const OV::LoadCase lc = rb.addLoadCase(1);
  const OV::SimulatorBodyResults results = rb.addBodyResults(rb.addPart(), rb.recipe());
  const OV::ResultStructuralElastic elastic = rb.addElastic(results, lc);
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    RB::Displacement values;
  };
  // The four floats are maximum and minimum displacement, then maximum and minimum stress.
  // Infinities, the float limits and the smallest subnormal must come back exactly; a path that
  // rounds or flushes tiny values to zero would fail the last row.
  const Case cases[] = {
      {"plain", {0.75f, 0.125f, 310.5f, -2.5f}},
      {"zeros", {0.0f, -0.0f, 0.0f, 0.0f}},
      {"extremes",
       {inf, -inf, std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()}},
      {"tiny", {std::numeric_limits<float>::denorm_min(), 1e-30f, 1e30f, 3.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OV::DisplacementState d = rb.addDisplacementState(elastic, c.values);
    EXPECT_EQ(d.getMaximumMagnitudeDisplacement(), c.values.maximumMagnitudeDisplacement);
    EXPECT_EQ(d.getMinimumMagnitudeDisplacement(), c.values.minimumMagnitudeDisplacement);
    EXPECT_EQ(d.getMaximumStress(), c.values.maximumStress);
    EXPECT_EQ(d.getMinimumStress(), c.values.minimumStress);
  }
  // NaN cannot go into the table, whose loop compares with equality, so it gets a state and checks
  // of its own.
  const OV::DisplacementState nan =
      rb.addDisplacementState(elastic, {std::nanf(""), 1.0f, std::nanf(""), 1.0f});
  EXPECT_TRUE(std::isnan(nan.getMaximumMagnitudeDisplacement()));
  EXPECT_TRUE(std::isnan(nan.getMaximumStress()));
  static_assert(std::is_same_v<decltype(nan.getMaximumStress()), float>);

  const OV::ResultThermal thermal = rb.addThermal(results, lc);
  const OV::TemperatureState hot = rb.addTemperatureState(thermal, 420.5f, 300.25f);
  // Infinity and NaN are accepted as temperatures too, and each must reach its own getter without
  // touching the other.
  const OV::TemperatureState cold = rb.addTemperatureState(thermal, -inf, std::nanf(""));
  ASSERT_EQ(thermal.temperatureResults().size(), 2u);
  EXPECT_EQ(thermal.getTemperatureResultsItem(0), hot);
  EXPECT_EQ(thermal.temperatureResults()[1], cold);
  EXPECT_EQ(hot.getMaximumTemperature(), 420.5f);
  EXPECT_EQ(hot.getMinimumTemperature(), 300.25f);
  EXPECT_EQ(cold.getMaximumTemperature(), -inf);
  EXPECT_TRUE(std::isnan(cold.getMinimumTemperature()));
  EXPECT_TRUE(thermal.getTemperatureResultsItem(2).isNull());
}

TEST(ResultGetters, ModeShapesInOrderWithTheirPrecision) {
  OV::Orvane root;
  const RB rb(root);
  const OV::ResultStructuralModal modal =
      rb.addModal(rb.addBodyResults(rb.addPart(), rb.recipe()), rb.addLoadCase(1));
  // The same decimal is stored once as double and once as float. Widened to double, 0.1f is about
  // 0.1000000015, so a mix-up of the two getters would show in the comparisons below.
  const OV::ModeShape_v3 precise = rb.addModeShape_v3(modal, 0.1);
  const OV::ModeShape_v3_1 single = rb.addModeShape_v3_1(modal, 0.1f);
  // 1e300 is far above the largest float, about 3.4e38, and would turn into infinity if it were
  // stored or read as one.
  const OV::ModeShape_v3 large = rb.addModeShape_v3(modal, 1e300);
  ASSERT_EQ(modal.modeResults().size(), 3u);
  EXPECT_EQ(modal.getModeResultsItem(0), precise);
  // The list mixes both versions and returns the base wrapper; the type of the object tells which
  // version, and so which getter, applies.
  EXPECT_EQ(modal.getModeResultsItem(1), single);
  EXPECT_EQ(modal.modeResults()[2], large);
  EXPECT_EQ(modal.getModeResultsItem(1).type(), "ModeShape_v3_1");
  EXPECT_EQ(precise.getFrequency(), 0.1);  // not narrowed on the way
  EXPECT_EQ(single.getFrequency(), 0.1f);
  EXPECT_EQ(large.getFrequency(), 1e300);
  static_assert(std::is_same_v<decltype(precise.getFrequency()), double>);
  static_assert(std::is_same_v<decltype(single.getFrequency()), float>);
  EXPECT_STREQ(modal.getModeResultsItem(0).ParamUnits(OV::ModeShape::kFrequencyParam), "Hz");
  EXPECT_TRUE(modal.getModeResultsItem(3).isNull());
}

TEST(ResultGetters, ThermalObjectivesAndHeatFluxes) {
  OV::Orvane root;
  const RB rb(root);
  const OV::LoadCaseThermal heat = rb.addThermalLoadCase(1, "Heat");
  const OV::LoadCaseThermal cool = rb.addThermalLoadCase(2, "Cool");
  const OV::Part part = rb.addPart();
  const OV::PartOptimizeTopology optimization =
      rb.addPartOptimizeTopology(part, rb.addOptimizeTopology());
  // The repeated case is kept: the list has three entries in the given order, and is not reduced
  // to a set.
  const OV::TotalThermalEnergy energy =
      rb.addTotalThermalEnergy(optimization, 12.75, {heat, cool, heat});
  const OV::HeatFlux flux = rb.addHeatFlux(part, -4.5, {cool});

  EXPECT_EQ(energy.getResultEnergy(), 12.75);
  ASSERT_EQ(energy.applyToThermalCases().size(), 3u);
  EXPECT_EQ(energy.getApplyToThermalCasesItem(0), heat);
  EXPECT_EQ(energy.getApplyToThermalCasesItem(1), cool);
  EXPECT_EQ(energy.applyToThermalCases()[2], heat);
  EXPECT_TRUE(energy.getApplyToThermalCasesItem(3).isNull());
  // Read through the base wrapper too.
  const OV::ObjectiveThermal objective = energy;
  // The list of load cases belongs to the objective base, so it can be read without knowing which
  // kind of objective it is.
  EXPECT_EQ(objective.getApplyToThermalCasesItem(1), cool);

  EXPECT_EQ(flux.getFlux(), -4.5);
  ASSERT_EQ(flux.applyToThermalCases().size(), 1u);
  EXPECT_EQ(flux.getApplyToThermalCasesItem(0), cool);
  EXPECT_TRUE(flux.getApplyToThermalCasesItem(1).isNull());
  // Destroying a referred case does not shorten the list. The entry stays, so the size is still 1
  // and the item reads as null; a loop over such a list has to check each item.
  cool.destroy();
  EXPECT_TRUE(flux.getApplyToThermalCasesItem(0).isNull());
  EXPECT_EQ(flux.applyToThermalCases().size(), 1u);
}

// Child steps of different types share one list, and their position is the order of the calls, not
// their type: Simulate, OptimizeTopology, Simulate.
TEST(ResultGetters, DesignStepChildrenInTheOrderAdded) {
  OV::Orvane root;
  const RB rb(root);
  EXPECT_EQ(rb.recipe().childSteps().size(), 0u);
  const OV::Simulate a = rb.addSimulate();
  const OV::OptimizeTopology b = rb.addOptimizeTopology();
  const OV::Simulate c = rb.addSimulate();
  const auto steps = rb.recipe().childSteps();
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0], a);
  EXPECT_EQ(steps[1], b);
  EXPECT_EQ(steps[2], c);
  EXPECT_EQ(steps[1].type(), "OptimizeTopology");
  EXPECT_EQ(a.childSteps().size(), 0u);  // grandchildren belong to the child
}

TEST(ResultGetters, ValueGettersOfMissingObjectsOrParametersThrow) {
  OV::Orvane root;
  const OV::Builder b(root);
  // An object without parameters. It separates "the object is there but lacks the value" from
  // "there is no object".
  const OV::Node bare = b.object("DisplacementState");
  const OV::OrvaneObject gone = b.object("LoadCase");
  // The wrapper outlives its object and still holds the old handle, which the "gone" row uses to
  // build a new wrapper.
  gone.destroy();
  struct Case {
    const char* name;
    // The getter is wrapped in a function so that it runs inside the loop, where the error can be
    // caught and compared, and not while the table is being filled.
    std::function<void()> call;
    Code code;
  };
  // A missing root, handle 0 and a handle whose object is gone all give NoObject. The last row
  // wraps a DisplacementState as a Part: making the wrapper does not check the type, so the
  // failure is the absent parameter.
  const Case cases[] = {
      {"no root", [] { (void)OV::LoadCase().getAppId(); }, Code::NoObject},
      {"handle 0", [&] { (void)OV::LoadCase(&root, 0).getName(); }, Code::NoObject},
      {"gone", [&] { (void)OV::LoadCase(&root, gone.getHandle()).getDisabled(); }, Code::NoObject},
      {"no root, float", [] { (void)OV::DisplacementState().getMaximumStress(); }, Code::NoObject},
      {"no root, double", [] { (void)OV::HeatFlux().getFlux(); }, Code::NoObject},
      {"no root, list", [] { (void)OV::Anisotropic().yieldStress().getItem(0); }, Code::NoObject},
      {"no parameter",
       [&] { (void)OV::DisplacementState(&root, bare.handle()).getMinimumStress(); },
       Code::NoParameter},
      {"no parameter, simulateAs", [&] { (void)OV::Part(&root, bare.handle()).getSimulateAs(); },
       Code::NoParameter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_OV_ERROR(c.call(), c.code);
  }
  // Object and list getters answer "none" instead.
  EXPECT_TRUE(OV::SimulationResult().getForLoadCase().isNull());
  EXPECT_TRUE(OV::Part().getMaterialsItem(0).isNull());
  EXPECT_EQ(OV::Part().partDesignSteps().size(), 0u);
  EXPECT_EQ(OV::ResultThermal(&root, 0).temperatureResults().size(), 0u);
  EXPECT_TRUE(OV::ResultStructuralModal(&root, bare.handle()).getModeResultsItem(0).isNull());
  // A number list without an object has size 0, yet reading item 0 from it throws, as the "no
  // root, list" row shows. Check the size before reading.
  EXPECT_EQ(OV::Orthotropic().yieldStress().size(), 0u);
}

// The getter fixes the returned type and the parameter fixes the stored kind, so each pair needs a
// conversion. The table lists what each stored value must become as float and as double.
TEST(ResultGetters, NumbersAreReadFromAnyNumericKind) {
  OV::Orvane root;
  const OV::Builder b(root);
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    ParameterType kind;
    nlohmann::json stored;
    float asFloat;
    double asDouble;
  };
  // Narrowing rounds and does not throw: 4294967295 needs 32 bits but a float holds 24, so it
  // becomes 4294967296, and 1e300 becomes infinity. JSON numbers cannot express infinity, so that
  // row stores it as text.
  const Case cases[] = {
      {"F", ParameterType::Float, 2.5, 2.5f, 2.5},
      {"FE", ParameterType::FloatE, -1.25, -1.25f, -1.25},
      {"D", ParameterType::Double, 0.1, 0.1f, 0.1},
      {"DE", ParameterType::DoubleE, 3.0, 3.0f, 3.0},
      {"I", ParameterType::Int, -7, -7.0f, -7.0},
      {"IE", ParameterType::IntE, 8, 8.0f, 8.0},
      {"U", ParameterType::Unsigned, 4294967295u, 4294967296.0f, 4294967295.0},
      {"UE", ParameterType::UnsignedE, 9u, 9.0f, 9.0},
      {"D beyond float", ParameterType::Double, 1e300, inf, 1e300},
      {"D below float", ParameterType::Double, -1e300, -inf, -1e300},
      {"D infinite", ParameterType::Double, "-inf", -inf, -std::numeric_limits<double>::infinity()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One object carries all three parameters, and its type name is none of the wrappers' own. The
    // getters go by parameter name, so four wrappers can read the same object.
    const OV::Node o = b.object("Thing")
                           .param("frequency", c.kind, c.stored)
                           .param("flux", c.kind, c.stored)
                           .param("maximumTemperature", c.kind, c.stored);
    EXPECT_EQ(OV::ModeShape_v3_1(&root, o.handle()).getFrequency(), c.asFloat);
    EXPECT_EQ(OV::ModeShape_v3(&root, o.handle()).getFrequency(), c.asDouble);
    EXPECT_EQ(OV::HeatFlux(&root, o.handle()).getFlux(), c.asDouble);
    EXPECT_EQ(OV::TemperatureState(&root, o.handle()).getMaximumTemperature(), c.asFloat);
  }
  for (const ParameterType kind :
       {ParameterType::String, ParameterType::Bool, ParameterType::Json}) {
    SCOPED_TRACE(OV::parameterTypeText(kind));
    // The text "1" looks like a number but must not be parsed as one, and a Bool must not count as
    // 0 or 1.
    const nlohmann::json value =
        kind == ParameterType::Bool ? nlohmann::json(true) : nlohmann::json("1");
    const OV::Node o = b.object("Thing").param("flux", kind, value).param("frequency", kind, value);
    EXPECT_OV_ERROR(OV::HeatFlux(&root, o.handle()).getFlux(), Code::WrongKind);
    EXPECT_OV_ERROR(OV::ModeShape_v3_1(&root, o.handle()).getFrequency(), Code::WrongKind);
  }
  // The other getters keep the kind of their parameter.
  const OV::Node odd =
      b.object("LoadCase").param("appId", -1).param("name", 5).param("disabled", 1u);
  // The values are near misses: a signed id, a number as the name and an unsigned as the flag.
  // None is converted, not even 1 to true.
  const OV::LoadCase lc(&root, odd.handle());
  EXPECT_OV_ERROR(lc.getAppId(), Code::WrongKind);
  EXPECT_OV_ERROR(lc.getName(), Code::WrongKind);
  EXPECT_OV_ERROR(lc.getDisabled(), Code::WrongKind);
  // Text is the one place with some latitude: a name stored with the Enum kind is still returned
  // by getName.
  EXPECT_STREQ(
      OV::LoadCase(&root,
                   b.object("LoadCase").param("name", OV::ParameterType::Enum, "E1").handle())
          .getName(),
      "E1");
}

// Fault injection reaches the getters: they read through the root's virtual operations.
struct ScriptedRoot : OV::Orvane {
  // Each override answers without looking at the stored value, so a getter that bypassed the
  // root's virtual functions would return the real one and be noticed.
  float getFloatAt(const orv3_1::ValueLoc&) const override { return 99.0f; }
  // Just the parameter "flux" fails; other doubles go on to the normal read.
  double getDoubleAt(const orv3_1::ValueLoc& loc) const override {
    if (loc.param.name == "flux") throw std::runtime_error("injected");
    return OV::Orvane::getDoubleAt(loc);
  }
  // With this override each object read through it comes back as null, whatever the parameter
  // holds.
  OV::Handle getObjectAt(const orv3_1::ValueLoc&) const override { return OV::kNoHandle; }
  unsigned int getUnsignedAt(const orv3_1::ValueLoc&) const override { return 4242u; }
};

TEST(ResultGetters, GettersReadThroughTheRootsVirtualOperations) {
  ScriptedRoot root;
  const RB rb(root);
  const OV::LoadCase lc = rb.addLoadCase(1);
  const OV::Part part = rb.addPart();
  rb.addIsotropic(part, 1.0);
  const OV::DesignStep step(&root, OV::Builder(root).object("Simulate").handle());
  const auto results = rb.addBodyResults(part, step);
  const auto d = rb.addDisplacementState(rb.addElastic(results, lc), {1.0f, 2.0f, 3.0f, 4.0f});
  // 3.0 was stored as the maximum stress, so 99 can only come from the override. The id below
  // works alike: stored as 1, read as 4242.
  EXPECT_EQ(d.getMaximumStress(), 99.0f);
  EXPECT_EQ(lc.getAppId(), 4242u);
  // The injected exception must reach the caller with its own type and not be turned into one of
  // the library's errors.
  EXPECT_THROW((void)rb.addHeatFlux(part, 1.0, {}).getFlux(), std::runtime_error);
  // The part does have a material. It reads as null because the getter asks getObjectAt, and the
  // step of the results does the same.
  EXPECT_TRUE(part.getMaterialsItem(0).isNull());
  EXPECT_TRUE(results.getForStep().isNull());
  // The size does not go through the overridden object read, so the list reports one child step
  // while the item itself reads as null.
  OV::Builder(root).on(step).add(OV::DesignStep::kChildStepsParam, "Simulate");
  EXPECT_EQ(step.childSteps().size(), 1u);
  EXPECT_TRUE(step.childSteps().getItem(0).isNull());
}

}  // namespace
