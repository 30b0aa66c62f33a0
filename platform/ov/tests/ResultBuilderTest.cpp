// Solved specifications made by the result builder, read back the way the result extraction walks
// them.
#include <chrono>

#include "ResultWalk.h"
#include "SampleSpec.h"
#include "ovtest/ScaledSpec.h"

namespace {

using Code = OV::Error::Code;
using OV::ParameterType;
using RB = OV::ResultBuilder;

// Two designed parts (one in an assembly), a rigid part, four load cases
// (one disabled, one unnamed), two child steps and every result kind.
struct Solved {
  // The wrappers are kept so that tests can compare what they read from the specification with the
  // very objects that were made. Of the two steps, optimize is added second, which makes it the
  // later one when results are looked up.
  OV::Simulate simulate;
  OV::OptimizeTopology optimize;
  OV::LoadCase gravity;
  OV::LoadCase off;
  OV::LoadCaseThermal heat;
  OV::LoadCaseThermal cool;
  OV::Part bracket;
  OV::Part fin;
  OV::Part rigid;
};

// The order of the calls is part of the fixture. Load cases take indexes 0 to 3 as they are added,
// and the expected lines print them after the "@", so a case put in between would shift those
// after it.
Solved build(const RB& rb) {
  Solved s;
  s.simulate = rb.addSimulate();
  s.optimize = rb.addOptimizeTopology();
  s.gravity = rb.addLoadCase(101, "Gravity");
  // The disabled case still holds index 1 and is counted: heat shows up as "@2" and the walk
  // expects four load cases.
  s.off = rb.addLoadCase(102, "Off", true);
  // No name is given, so the walk makes one from the index: this case, at index 2, reads as
  // "LoadCase_02".
  s.heat = rb.addThermalLoadCase(201);
  s.cool = rb.addThermalLoadCase(202, "Cool");

  // This part is owned by an assembly, not by the specification's list of bodies. The walk still
  // numbers it part 1, ahead of the free-standing fin.
  s.bracket = rb.addPart(rb.addAssembly());
  rb.addIsotropic(s.bracket, 250.0);
  rb.addPartDesignStep(s.bracket);
  const auto bracketResults = rb.addBodyResults(s.bracket, s.simulate);
  const auto elastic = rb.addElastic(bracketResults, s.gravity);
  // Displacements come first, then stresses, each as maximum before minimum. The safety factor is
  // yield stress over maximum stress: 250 / 125 = 2 here, and 250 / 500 = 0.5 for the next state.
  rb.addDisplacementState(elastic, {0.5f, 0.25f, 125.0f, 1.0f});
  rb.addDisplacementState(elastic, {2.0f, 0.0f, 500.0f, 0.0f});
  const auto modal = rb.addModal(bracketResults, s.gravity);
  // The two mode shapes store their frequency as double and as float. Both share one numbering, so
  // they come out as Mode_0(D) and Mode_1(F).
  rb.addModeShape_v3(modal, 12.5);
  rb.addModeShape_v3_1(modal, 30.25f);

  s.fin = rb.addPart();
  rb.addAnisotropic(s.fin, {300.0, 200.0});
  const auto optimization = rb.addPartOptimizeTopology(s.fin, s.optimize);
  // Naming heat twice is deliberate input: its line must show the 42 J twice, while the line of
  // cool shows it once.
  rb.addTotalThermalEnergy(optimization, 42.0, {s.heat, s.heat, s.cool});
  rb.addHeatFlux(s.fin, -3.5, {s.cool});
  const auto finOptimized = rb.addBodyResults(s.fin, s.optimize);
  const auto heated = rb.addThermal(finOptimized, s.heat);
  rb.addTemperatureState(heated, 350.0f, 290.0f);
  rb.addTemperatureState(heated, 340.0f, 295.0f);
  // This result gets no temperature state. Its line is still expected, carrying just the energy
  // and the heat flux that apply to cool.
  rb.addThermal(finOptimized, s.cool);
  // Results of an earlier step are not reached once a later step has some.
  rb.addElastic(rb.addBodyResults(s.fin, s.simulate), s.gravity);

  // The rigid part has a design step and an elastic result like the bracket, yet the expected
  // lines hold nothing for it: its kind alone keeps it out.
  s.rigid = rb.addPart(OV::SimulateAsType::Rigid);
  rb.addPartDesignStep(s.rigid);
  rb.addElastic(rb.addBodyResults(s.rigid, s.simulate), s.gravity);
  return s;
}

TEST(ResultBuilder, SolvedSpecIsWalkedAsTheExtractionReadsIt) {
  OV::Orvane root;
  const RB rb(root);
  build(rb);
  ovtest::ResultWalk walk(rb.spec());
  // One line stands for one result: part number, type of the step, type of the result, load case
  // with its index, then the values of its states in the order added. Two lines belong to the
  // bracket and two to the fin.
  const std::vector<std::string> expected = {
      "part 1 Simulate: ResultStructuralElastic Gravity@0"
      " MaximumMagnitudeDisplacement=0.5 mm MinimumMagnitudeDisplacement=0.25 mm"
      " MaximumStress=125 MPa MinimumStress=1 MPa StressSafetyFactor=2"
      " MaximumMagnitudeDisplacement=2 mm MinimumMagnitudeDisplacement=0 mm"
      " MaximumStress=500 MPa MinimumStress=0 MPa StressSafetyFactor=0.5",
      "part 1 Simulate: ResultStructuralModal Gravity@0 Mode_0(D)=12.5 Hz Mode_1(F)=30.25 Hz",
      "part 2 OptimizeTopology: ResultThermal LoadCase_02@2"
      " TemperatureState_0_MaximumTemperature=350 K TemperatureState_0_MinimumTemperature=290 K"
      " TemperatureState_1_MaximumTemperature=340 K TemperatureState_1_MinimumTemperature=295 K"
      " TotalThermalEnergy=42 J TotalThermalEnergy=42 J",
      "part 2 OptimizeTopology: ResultThermal Cool@3 TotalThermalEnergy=42 J NetHeatFlux=-3.5 W",
  };
  EXPECT_EQ(walk.run(), expected);
  EXPECT_EQ(walk.loadCaseCount(), 4);
}

TEST(ResultBuilder, LayoutUsesReferencesForStepsAndLoadCases) {
  OV::Orvane root;
  const RB rb(root);
  const Solved s = build(rb);
  const OV::Spec spec = rb.spec();
  EXPECT_EQ(rb.recipe().type(), "DesignStep");
  // ValueO takes a parameter name and an index, and load cases are numbered in the order added, so
  // index 2 is heat.
  EXPECT_EQ(spec.ValueO(RB::kLoadCasesParam, 2), s.heat);
  // The fin was the second part built but is the first body here, because the bracket sits under
  // its assembly.
  EXPECT_EQ(spec.ValueO(RB::kBodiesParam, 0), s.fin);
  EXPECT_EQ(spec.ValueO(RB::kAssembliesParam).ValueO(RB::kPartsParam), s.bracket);

  // The optimization results were added to the fin before those of the simulation, so the first
  // body results belong to the later step.
  const OV::SimulatorBodyResults results(&root, s.fin.ValueO(RB::kBodyResultsParam).getHandle());
  EXPECT_EQ(results.getForStep(), s.optimize);
  EXPECT_EQ(root.getValueType({results.getHandle(), OV::SimulatorBodyResults::kForStepParam}),
            ParameterType::ObjectRef);
  const OV::ResultThermal thermal(&root, results.ValueO(RB::kResultsParam).getHandle());
  EXPECT_EQ(thermal.getForLoadCase(), s.heat);
  EXPECT_EQ(root.getValueType({thermal.getHandle(), OV::SimulationResult::kForLoadCaseParam}),
            ParameterType::ObjectRef);
  // Referred objects stay where they are: the results own nothing of them.
  EXPECT_EQ(root.getParentHandle(s.heat.getHandle()), spec.getHandle());
  // Child steps hang below the recipe, whereas load cases hang directly below the specification.
  EXPECT_EQ(root.getParentHandle(s.optimize.getHandle()), rb.recipe().getHandle());

  // A rebuilt builder on the same specification adds to it.
  const RB more(root, spec);
  // Four load cases exist already, so the new one must land at index 4 instead of replacing the
  // first.
  const OV::LoadCase extra = more.addLoadCase(301, "Extra");
  EXPECT_EQ(spec.ValueO(RB::kLoadCasesParam, 4), extra);
  EXPECT_EQ(RB(root, "Simulate").recipe().type(), "Simulate");
}

TEST(ResultBuilder, EveryReadParameterIsThereWithItsUnits) {
  OV::Orvane root;
  const RB rb(root);
  const OV::LoadCase unnamed = rb.addLoadCase(5);
  EXPECT_STREQ(unnamed.getName(), "");
  EXPECT_FALSE(unnamed.getDisabled());
  const OV::Part part = rb.addPart();
  EXPECT_EQ(part.partDesignSteps().size(), 0u);
  EXPECT_TRUE(part.getMaterialsItem(0).isNull());
  const auto results = rb.addBodyResults(part, OV::DesignStep());  // no step: empty reference
  EXPECT_TRUE(results.getForStep().isNull());
  // An empty reference is still a stored value: the parameter has size 1 and reads as null, which
  // differs from a parameter that was never written.
  EXPECT_EQ(root.getParamSize({results.getHandle(), OV::SimulatorBodyResults::kForStepParam}), 1u);
  EXPECT_EQ(rb.addModal(results, unnamed).modeResults().size(), 0u);
  EXPECT_EQ(rb.addThermal(results, unnamed).temperatureResults().size(), 0u);
  const auto optimization = rb.addPartOptimizeTopology(part, rb.addOptimizeTopology());
  EXPECT_EQ(rb.addTotalThermalEnergy(optimization, 1.0, {}).applyToThermalCases().size(), 0u);

  // One object of each kind is made for the table below, which checks units and stored kind by
  // parameter name.
  const auto d = rb.addDisplacementState(rb.addElastic(results, unnamed), {1.0f, 0.5f, 9.0f, 2.0f});
  const auto t = rb.addTemperatureState(rb.addThermal(results, unnamed), 3.0f, 1.0f);
  const auto e = rb.addTotalThermalEnergy(optimization, 1.0, {});
  const auto f = rb.addHeatFlux(part, 1.0, {});
  const auto m = rb.addModeShape_v3(rb.addModal(results, unnamed), 1.0);
  const auto iso = rb.addIsotropic(part, 1.0);
  const auto aniso = rb.addAnisotropic(part, {1.0});
  struct Case {
    OV::OrvaneObject object;
    const char* param;
    const char* units;
    ParameterType kind;
  };
  // List parameters such as the anisotropic yield stress are stored in the "E" variant of their
  // kind, DoubleE, even with a single item. Parameters without a unit answer with an empty string,
  // not with null.
  const Case cases[] = {
      {d, "maximumMagnitudeDisplacement", "mm", ParameterType::Float},
      {d, "minimumMagnitudeDisplacement", "mm", ParameterType::Float},
      {d, "maximumStress", "MPa", ParameterType::Float},
      {d, "minimumStress", "MPa", ParameterType::Float},
      {t, "maximumTemperature", "K", ParameterType::Float},
      {t, "minimumTemperature", "K", ParameterType::Float},
      {e, "resultEnergy", "J", ParameterType::Double},
      {f, "flux", "W", ParameterType::Double},
      {m, "frequency", "Hz", ParameterType::Double},
      {rb.addModeShape_v3_1(rb.addModal(results, unnamed), 1.0f), "frequency", "Hz",
       ParameterType::Float},
      {iso, "yieldStress", "MPa", ParameterType::Double},
      {aniso, "yieldStress", "MPa", ParameterType::DoubleE},
      {unnamed, "appId", "", ParameterType::Unsigned},
      {unnamed, "disabled", "", ParameterType::Bool},
      {unnamed, "name", "", ParameterType::String},
      {part, "simulateAs", "", ParameterType::Int},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object.type() + "." + c.param);
    EXPECT_STREQ(c.object.ParamUnits(c.param), c.units);
    EXPECT_EQ(OV::OrvaneValueLoc(&root, c.object.getHandle(), c.param, 0).valueType(), c.kind);
  }
}

TEST(ResultBuilder, DisplacementKindIsChosenByTheTest) {
  OV::Orvane root;
  const RB rb(root);
  const auto elastic =
      rb.addElastic(rb.addBodyResults(rb.addPart(), rb.recipe()), rb.addLoadCase(1));
  struct Case {
    ParameterType kind;
    float value;
  };
  // The values are picked to survive the conversion: whole numbers for the integer kinds, and 0.1f
  // for Double, since widening a float is exact and reading it back gives the same float.
  for (const Case& c : {Case{ParameterType::Float, 1.5f}, Case{ParameterType::FloatE, 1.5f},
                        Case{ParameterType::Double, 0.1f}, Case{ParameterType::DoubleE, 2.0f},
                        Case{ParameterType::Int, -3.0f}, Case{ParameterType::IntE, 4.0f},
                        Case{ParameterType::Unsigned, 7.0f}}) {
    SCOPED_TRACE(OV::parameterTypeText(c.kind));
    RB::Displacement values{c.value, c.value, 1.0f, 1.0f};
    // The kind is set apart from the four values. It governs the two displacements; the stresses
    // stay Float, as checked at the end of the loop.
    values.displacementType = c.kind;
    const OV::DisplacementState d = rb.addDisplacementState(elastic, values);
    for (const char* param : {OV::DisplacementState::kMaximumMagnitudeDisplacementParam,
                              OV::DisplacementState::kMinimumMagnitudeDisplacementParam}) {
      EXPECT_EQ(OV::OrvaneValueLoc(&root, d.getHandle(), param, 0).valueType(), c.kind);
    }
    EXPECT_EQ(d.getMaximumMagnitudeDisplacement(), c.value);
    EXPECT_EQ(d.getMinimumMagnitudeDisplacement(), c.value);
    EXPECT_EQ(OV::OrvaneValueLoc(&root, d.getHandle(), "maximumStress", 0).valueType(),
              ParameterType::Float);
  }
  // The count of live objects is taken after the accepted states were made, so that it can show
  // whether a refused call leaves something behind.
  const auto live = root.counters().live;
  // Each row fails for its own reason: 1.5 is not whole, -1 is below the unsigned range, 3e9 is
  // above the largest int of 2147483647, and String is no numeric kind.
  for (const Case& c : {Case{ParameterType::Int, 1.5f}, Case{ParameterType::Unsigned, -1.0f},
                        Case{ParameterType::Int, 3e9f}, Case{ParameterType::String, 1.0f}}) {
    SCOPED_TRACE(OV::parameterTypeText(c.kind));
    RB::Displacement values{c.value, 0.0f, 1.0f, 1.0f};
    values.displacementType = c.kind;
    EXPECT_OV_ERROR(rb.addDisplacementState(elastic, values), Code::BadValue);
  }
  EXPECT_EQ(root.counters().live, live);  // refused before anything is made
}

// Two errors are told apart: WrongRoot for an object that lives in another root, and NoObject for
// a wrapper with nothing behind it, be it empty or destroyed.
TEST(ResultBuilder, ObjectsOfOtherRootsOrGoneAreRefused) {
  OV::Orvane root;
  OV::Orvane other;
  const RB rb(root);
  const RB foreign(other);
  const OV::Part part = rb.addPart();
  const OV::Part otherPart = foreign.addPart();
  const OV::LoadCase otherCase = foreign.addLoadCase(1);
  EXPECT_OV_ERROR(rb.addIsotropic(otherPart, 1.0), Code::WrongRoot);
  // The root is checked for referred objects too, not just for the owner: here the step, and below
  // a load case inside a list.
  EXPECT_OV_ERROR(rb.addBodyResults(part, foreign.recipe()), Code::WrongRoot);
  EXPECT_OV_ERROR(rb.addHeatFlux(part, 1.0, {otherCase}), Code::WrongRoot);
  EXPECT_OV_ERROR(RB(root, foreign.spec()), Code::WrongRoot);
  EXPECT_OV_ERROR(rb.addIsotropic(OV::Part(), 1.0), Code::NoObject);
  const OV::Part gone = rb.addPart();
  gone.destroy();
  EXPECT_OV_ERROR(rb.addPartDesignStep(gone), Code::NoObject);
}

// The same values in every result object of their kind.
class FixedValues : public ovtest::ScaledValues {
 public:
  double heatFlux(int /*part*/) const override { return 2.0; }
  // The result number is ignored, so the expected text of the last line does not depend on how
  // many results there are.
  void fillElastic(const RB& rb, const OV::ResultStructuralElastic& elastic,
                   long long /*r*/) const override {
    rb.addDisplacementState(elastic, {1.0f, 0.0f, 100.0f, 1.0f});
    rb.addDisplacementState(elastic, {2.0f, 0.5f, 150.0f, 2.0f});
  }
  void fillModal(const RB& rb, const OV::ResultStructuralModal& modal,
                 long long /*r*/) const override {
    rb.addModeShape_v3(modal, 10.0);
    rb.addModeShape_v3_1(modal, 20.0f);
  }
  void fillThermal(const RB& rb, const OV::ResultThermal& heat, long long /*r*/) const override {
    rb.addTemperatureState(heat, 400.0f, 300.0f);
  }
};

// Ten thousand result objects over a hundred parts, built and walked.
TEST(ResultBuilder, LargeSolvedSpecBuildsAndWalksQuickly) {
  constexpr int kParts = 100;
  constexpr int kResultsPerPart = 100;
  // The clock covers making the root, building and walking. A steady clock is used because it
  // cannot be set back during the run.
  const auto start = std::chrono::steady_clock::now();
  OV::Orvane root;
  const RB rb(root);
  ovtest::addScaledResults(rb, kParts, kResultsPerPart, FixedValues());
  ovtest::ResultWalk walk(rb.spec());
  const auto lines = walk.run();
  const auto elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Each result gives exactly one line, so 100 parts with 100 results give 10000 lines.
  EXPECT_EQ(lines.size(), static_cast<std::size_t>(kParts * kResultsPerPart));
  // The safety factors 3 and 2 follow from stresses of 100 and 150 MPa, which means a yield stress
  // of 300 MPa on the parts made by the helper.
  EXPECT_EQ(lines.back(),
            "part 100 Simulate: ResultStructuralElastic S9@18 MaximumMagnitudeDisplacement=1 mm"
            " MinimumMagnitudeDisplacement=0 mm MaximumStress=100 MPa MinimumStress=1 MPa"
            " StressSafetyFactor=3 MaximumMagnitudeDisplacement=2 mm"
            " MinimumMagnitudeDisplacement=0.5 mm MaximumStress=150 MPa MinimumStress=2 MPa"
            " StressSafetyFactor=2");
  // The time goes into the test report in every build, but the limit applies just to builds with
  // NDEBUG and without the address sanitizer, where the time is not inflated by checks.
  RecordProperty("seconds", std::to_string(elapsed));
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(elapsed, 1.0);
#endif
}

}  // namespace
