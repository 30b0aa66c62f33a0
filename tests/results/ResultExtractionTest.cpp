// Extraction of named result values: each result kind's values, load-case positions and names,
// the step walk, the per-part combined extremes and the failures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include <brevant/foundation/Exception.h>
#include <brevant/results/StudyResult.h>
#include <ov/ResultBuilder.h>

#include "results/ResultFixtures.h"
#include "studies/ModelFixtures.h"

namespace Brevant {
namespace {

using RB = OV::ResultBuilder;
using Testing::describe;
using Testing::thrown;

// Turns the entries into text in the order they were returned, so comparing the whole vector fixes
// their number, order, names, types and values at once.
std::vector<std::string> extracted(const RB& rb) {
  return describe(StudyResult::getResultParameters(rb.spec()));
}

// One designed part with its first design step, results for the recipe.
struct OnePart {
  // The design step is needed because a part without one is skipped entirely. The results hang on
  // the recipe itself, which is read when no step below it has results for the part. Tests that
  // need results on particular steps build their specification by hand.
  explicit OnePart(OV::Orvane& root) : rb(root) {
    part = rb.addPart();
    rb.addPartDesignStep(part);
    results = rb.addBodyResults(part, rb.recipe());
  }
  RB rb;
  OV::Part part;
  OV::SimulatorBodyResults results;
};

// The text for a displacement state of {0.5, 0.25, 125, 1}. It starts with a space because it is
// appended directly to "name@index".
constexpr const char* kFourValues =
    " MaximumMagnitudeDisplacement:F/F(mm)=0.5 MinimumMagnitudeDisplacement:F/F(mm)=0.25"
    " MaximumStress:F/F(MPa)=125.0 MinimumStress:F/F(MPa)=1.0";

// The safety factor is the yield stress divided by the maximum stress: 250 / 125 = 2.0, 375 / 125
// = 3.0 and 62.5 / 125 = 0.5. Where no usable yield stress is found the factor is left out, and
// the four other values are still given.
TEST(ResultExtractionTest, DisplacementStressAndSafetyFactorByMaterial) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<void(const RB&, const OV::Part&)> material;
    float maximumStress;
    std::string values;
  };
  const std::string four = kFourValues;
  const std::string zeroStress =
      " MaximumMagnitudeDisplacement:F/F(mm)=0.5 MinimumMagnitudeDisplacement:F/F(mm)=0.25"
      " MaximumStress:F/F(MPa)=0.0 MinimumStress:F/F(MPa)=1.0";
  // A direction-dependent material supplies just its first value, so the 100 and the 1000 have no
  // effect. A yield stress of 0, -0 or NaN counts as none, and a maximum stress of 0 would make
  // the quotient infinite.
  const std::vector<Case> cases = {
      {"isotropic", [](const RB& rb, const OV::Part& p) { rb.addIsotropic(p, 250.0); }, 125.0f,
       four + " StressSafetyFactor:D/D()=2.0"},
      {"anisotropic: first direction",
       [](const RB& rb, const OV::Part& p) {
         rb.addAnisotropic(p, {375.0, 100.0});
       },
       125.0f, four + " StressSafetyFactor:D/D()=3.0"},
      {"orthotropic: first axis",
       [](const RB& rb, const OV::Part& p) {
         rb.addOrthotropic(p, {62.5, 1000.0});
       },
       125.0f, four + " StressSafetyFactor:D/D()=0.5"},
      {"no material", [](const RB&, const OV::Part&) {}, 125.0f, four},
      {"material of none of the kinds",
       [](const RB& rb, const OV::Part& p) {
         OV::Builder(rb.root()).on(p).add(OV::Body::kMaterialsParam, "Material");
       },
       125.0f, four},
      {"only the first material counts",
       [](const RB& rb, const OV::Part& p) {
         // The order matters: the bare material comes first and has no yield stress, and the
         // isotropic one behind it is not tried as a substitute.
         OV::Builder(rb.root()).on(p).add(OV::Body::kMaterialsParam, "Material");
         rb.addIsotropic(p, 250.0);
       },
       125.0f, four},
      {"isotropic unknown to the library",
       [](const RB& rb, const OV::Part& p) {
         rb.addIsotropic(p, 250.0);
         // With its type unknown, the isotropic material is treated as one of no known kind. An
         // unknown base type Material is harsher and ends the extraction with bad_cast, as a later
         // test shows.
         rb.root().setHasType(OV::TypeId::Isotropic, false);
       },
       125.0f, four},
      {"yield stress 0", [](const RB& rb, const OV::Part& p) { rb.addIsotropic(p, 0.0); }, 125.0f,
       four},
      {"yield stress -0", [](const RB& rb, const OV::Part& p) { rb.addIsotropic(p, -0.0); }, 125.0f,
       four},
      // No number of JSON holds the quotient: the factor is left out.
      {"maximum stress 0", [](const RB& rb, const OV::Part& p) { rb.addIsotropic(p, 250.0); }, 0.0f,
       zeroStress},
      {"yield stress NaN", [nan](const RB& rb, const OV::Part& p) { rb.addIsotropic(p, nan); },
       125.0f, four},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OV::Orvane root;
    OnePart s(root);
    c.material(s.rb, s.part);
    // The 1 is the load case's id, not its index. The entry says @0 because the index is the
    // position in the load-case list, and the combined entry takes the next number after the last
    // position.
    const auto elastic = s.rb.addElastic(s.results, s.rb.addLoadCase(1, "Gravity"));
    s.rb.addDisplacementState(elastic, {0.5f, 0.25f, c.maximumStress, 1.0f});
    // With a single result, the combined entry repeats its values, the safety factor included.
    EXPECT_EQ(extracted(s.rb),
              (std::vector<std::string>{"Gravity@0" + c.values, "CombinedLoadCase@1" + c.values}));
  }
}

// In "D/F" the part before the slash is the type of the parameter and the part after it the type
// of the stored value, which stays a float throughout. Float, Double and Int displacements enter
// the combined entry. FloatE and Unsigned ones appear only in the load case's own entry, while the
// stresses are combined regardless.
TEST(ResultExtractionTest, DisplacementParameterTypeDecidesWhetherItIsCombined) {
  struct Case {
    OV::ParameterType kind;
    std::string entry;
    std::string combined;
  };
  const std::string rest = " MaximumStress:F/F(MPa)=9.0 MinimumStress:F/F(MPa)=3.0";
  const std::vector<Case> cases = {
      {OV::ParameterType::Float,
       " MaximumMagnitudeDisplacement:F/F(mm)=2.0 MinimumMagnitudeDisplacement:F/F(mm)=1.0",
       " MaximumMagnitudeDisplacement:F/F(mm)=2.0 MinimumMagnitudeDisplacement:F/F(mm)=1.0"},
      {OV::ParameterType::Double,
       " MaximumMagnitudeDisplacement:D/F(mm)=2.0 MinimumMagnitudeDisplacement:D/F(mm)=1.0",
       " MaximumMagnitudeDisplacement:D/F(mm)=2.0 MinimumMagnitudeDisplacement:D/F(mm)=1.0"},
      {OV::ParameterType::Int,
       " MaximumMagnitudeDisplacement:I/F(mm)=2.0 MinimumMagnitudeDisplacement:I/F(mm)=1.0",
       " MaximumMagnitudeDisplacement:I/F(mm)=2.0 MinimumMagnitudeDisplacement:I/F(mm)=1.0"},
      {OV::ParameterType::FloatE,
       " MaximumMagnitudeDisplacement:FE/F(mm)=2.0 MinimumMagnitudeDisplacement:FE/F(mm)=1.0", ""},
      {OV::ParameterType::Unsigned,
       " MaximumMagnitudeDisplacement:U/F(mm)=2.0 MinimumMagnitudeDisplacement:U/F(mm)=1.0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(OV::parameterTypeText(c.kind));
    OV::Orvane root;
    OnePart s(root);
    RB::Displacement values{2.0f, 1.0f, 9.0f, 3.0f};
    // Changes the type of the displacement parameters only, so the stresses remain F/F in each
    // case.
    values.displacementType = c.kind;
    s.rb.addDisplacementState(s.rb.addElastic(s.results, s.rb.addLoadCase(4, "Push")), values);
    EXPECT_EQ(extracted(s.rb),
              (std::vector<std::string>{"Push@0" + c.entry + rest,
                                        "CombinedLoadCase@1" + c.combined + rest}));
  }
}

// States of one elastic result share an entry, so names repeat within it and cannot serve as
// unique keys there. Each state divides by its own maximum stress: 250 / 125 = 2.0 and 250 / 500 =
// 0.5. The combined entry has one value per name: the largest maximum, the smallest minimum and
// the smallest factor.
TEST(ResultExtractionTest, EveryDisplacementStateHasItsOwnSafetyFactor) {
  OV::Orvane root;
  OnePart s(root);
  s.rb.addIsotropic(s.part, 250.0);
  const auto elastic = s.rb.addElastic(s.results, s.rb.addLoadCase(1, "Gravity"));
  s.rb.addDisplacementState(elastic, {0.5f, 0.25f, 125.0f, 1.0f});
  s.rb.addDisplacementState(elastic, {2.0f, 0.0f, 500.0f, 0.0f});
  EXPECT_EQ(extracted(s.rb),
            (std::vector<std::string>{
                std::string("Gravity@0") + kFourValues +
                    " StressSafetyFactor:D/D()=2.0"
                    " MaximumMagnitudeDisplacement:F/F(mm)=2.0"
                    " MinimumMagnitudeDisplacement:F/F(mm)=0.0 MaximumStress:F/F(MPa)=500.0"
                    " MinimumStress:F/F(MPa)=0.0 StressSafetyFactor:D/D()=0.5",
                "CombinedLoadCase@1 MaximumMagnitudeDisplacement:F/F(mm)=2.0"
                " MinimumMagnitudeDisplacement:F/F(mm)=0.0 MaximumStress:F/F(MPa)=500.0"
                " MinimumStress:F/F(MPa)=0.0 StressSafetyFactor:D/D()=0.5"}));
}

// Modes are numbered from 0 in the order they were added, across both shape versions. A version 3
// shape gives a double and a version 3.1 shape a float. The numbers carry no leading zero, so
// Mode_10 sorts before Mode_2 as text, and only the list order is numeric.
TEST(ResultExtractionTest, ModeFrequenciesByShapeVersionWithUnpaddedNames) {
  OV::Orvane root;
  OnePart s(root);
  const auto modal = s.rb.addModal(s.results, s.rb.addLoadCase(1, "Free"));
  struct Mode {
    bool singlePrecision;
    double frequency;
    const char* expected;
  };
  // The frequencies of the single-precision rows, 30.25 and 0.125, are exact in a float, so the
  // cast below does not change the text.
  const std::vector<Mode> modes = {
      {false, 12.5, "Mode_0:D/D(Hz)=12.5"},   {true, 30.25, "Mode_1:F/F(Hz)=30.25"},
      {false, 40.0, "Mode_2:D/D(Hz)=40.0"},   {false, 41.0, "Mode_3:D/D(Hz)=41.0"},
      {false, 42.0, "Mode_4:D/D(Hz)=42.0"},   {false, 43.0, "Mode_5:D/D(Hz)=43.0"},
      {false, 44.0, "Mode_6:D/D(Hz)=44.0"},   {false, 45.0, "Mode_7:D/D(Hz)=45.0"},
      {false, 46.0, "Mode_8:D/D(Hz)=46.0"},   {false, 47.0, "Mode_9:D/D(Hz)=47.0"},
      {true, 0.125, "Mode_10:F/F(Hz)=0.125"},
  };
  std::string values;
  // Adds the shape and its expected text in the same pass, which keeps both in the same order.
  for (const Mode& m : modes) {
    if (m.singlePrecision) {
      s.rb.addModeShape_v3_1(modal, static_cast<float>(m.frequency));
    } else {
      s.rb.addModeShape_v3(modal, m.frequency);
    }
    values += std::string(" ") + m.expected;
  }
  EXPECT_EQ(extracted(s.rb),
            (std::vector<std::string>{"Free@0" + values, "CombinedLoadCase@1" + values}));
}

// State numbers start again at 0 in each thermal result. Two results of one load case stay two
// entries with the same name and index, not one merged entry.
TEST(ResultExtractionTest, TemperaturesPerStateAndTheirExtremesOverResults) {
  OV::Orvane root;
  OnePart s(root);
  const auto heat = s.rb.addThermalLoadCase(201, "Heat");
  const auto first = s.rb.addThermal(s.results, heat);
  s.rb.addTemperatureState(first, 350.0f, 290.0f);
  s.rb.addTemperatureState(first, 340.0f, 295.0f);
  const auto second = s.rb.addThermal(s.results, heat);
  s.rb.addTemperatureState(second, 360.0f, 291.0f);
  // The combined entry compares states of the same number across results: state 0 has max(350,
  // 360) = 360 and min(290, 291) = 290. State 1 exists only in the first result and keeps its
  // values.
  EXPECT_EQ(extracted(s.rb),
            (std::vector<std::string>{
                "Heat@0 TemperatureState_0_MaximumTemperature:F/F(K)=350.0"
                " TemperatureState_0_MinimumTemperature:F/F(K)=290.0"
                " TemperatureState_1_MaximumTemperature:F/F(K)=340.0"
                " TemperatureState_1_MinimumTemperature:F/F(K)=295.0",
                "Heat@0 TemperatureState_0_MaximumTemperature:F/F(K)=360.0"
                " TemperatureState_0_MinimumTemperature:F/F(K)=291.0",
                "CombinedLoadCase@1 TemperatureState_0_MaximumTemperature:F/F(K)=360.0"
                " TemperatureState_0_MinimumTemperature:F/F(K)=290.0"
                " TemperatureState_1_MaximumTemperature:F/F(K)=340.0"
                " TemperatureState_1_MinimumTemperature:F/F(K)=295.0"}));
}

// Energies and fluxes are not stored in the body results but list the load cases they belong to;
// the extraction adds them to the entry of a listed case after its temperatures.
TEST(ResultExtractionTest, ThermalEnergyOfTheStepsOptimisationAndNetHeatFluxPerListedCase) {
  OV::Orvane root;
  RB rb(root);
  const OV::OptimizeTopology optimize = rb.addOptimizeTopology();
  const OV::Simulate other = rb.addSimulate();
  const auto heat = rb.addThermalLoadCase(1, "Heat");
  const auto cool = rb.addThermalLoadCase(2, "Cool");
  const auto idle = rb.addThermalLoadCase(3, "Idle");
  const OV::Part part = rb.addPart();
  // Energies count only for the optimisation of the step being read, once
  // per listing of the case.
  rb.addTotalThermalEnergy(rb.addPartOptimizeTopology(part, optimize), 42.0, {heat, heat, cool});
  // Belongs to the simulate step. The body results sit on the optimisation, so the 99 must not
  // turn up in any entry.
  rb.addTotalThermalEnergy(rb.addPartOptimizeTopology(part, other), 99.0, {heat, cool});
  rb.addHeatFlux(part, 7.25, {heat, cool});
  rb.addHeatFlux(part, -3.5, {cool});
  const auto results = rb.addBodyResults(part, optimize);
  rb.addTemperatureState(rb.addThermal(results, heat), 400.0f, 300.0f);
  // Has no temperature state on purpose: the entry for "Cool" is still made and holds only energy
  // and flux.
  rb.addThermal(results, cool);
  rb.addTemperatureState(rb.addThermal(results, idle), 310.0f, 305.0f);
  // Heat is listed twice and so shows 42 twice, while the combined entry has it once. Of the
  // fluxes 7.25 and -3.5 the combined entry keeps the smaller, signed value, not the larger
  // magnitude. Idle is listed nowhere and has temperatures only.
  EXPECT_EQ(extracted(rb),
            (std::vector<std::string>{
                "Heat@0 TemperatureState_0_MaximumTemperature:F/F(K)=400.0"
                " TemperatureState_0_MinimumTemperature:F/F(K)=300.0"
                " TotalThermalEnergy:D/D(J)=42.0 TotalThermalEnergy:D/D(J)=42.0"
                " NetHeatFlux:D/D(W)=7.25",
                "Cool@1 TotalThermalEnergy:D/D(J)=42.0 NetHeatFlux:D/D(W)=7.25"
                " NetHeatFlux:D/D(W)=-3.5",
                "Idle@2 TemperatureState_0_MaximumTemperature:F/F(K)=310.0"
                " TemperatureState_0_MinimumTemperature:F/F(K)=305.0",
                "CombinedLoadCase@3 TemperatureState_0_MaximumTemperature:F/F(K)=400.0"
                " TemperatureState_0_MinimumTemperature:F/F(K)=300.0"
                " TotalThermalEnergy:D/D(J)=42.0 NetHeatFlux:D/D(W)=-3.5"}));
}

// An index is found through the load case's id, and the first case with an id fixes the position.
// "Dup" therefore keeps its own name but reports B's index 1 instead of 3. A disabled case takes
// up a position without being entered, which is why B is 1 and not 0.
TEST(ResultExtractionTest, LoadCasePositionsCountDisabledCasesAndNameUnnamedOnes) {
  OV::Orvane root;
  OnePart s(root);
  s.rb.addLoadCase(10, "A", true);                     // position 0, no index entry
  const auto b = s.rb.addLoadCase(11, "B");            // 1
  const auto c = s.rb.addThermalLoadCase(12);          // 2, unnamed
  const auto duplicate = s.rb.addLoadCase(11, "Dup");  // 3, but shares B's entry
  std::vector<OV::LoadCase> unnamed;
  // i equals the position each case will take, as four cases precede them. So unnamed[3] is
  // position 7 and unnamed[8] is position 12, and the default name is that position padded to two
  // digits.
  for (std::uint32_t i = 4; i <= 12; ++i) unnamed.push_back(s.rb.addLoadCase(100 + i));
  const OV::LoadCase seventh = unnamed[3];
  const OV::LoadCase twelfth = unnamed[8];
  struct Case {
    OV::LoadCase loadCase;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {b, "B@1 Mode_0:D/D(Hz)=1.0"},
      {c, "LoadCase_02@2 Mode_0:D/D(Hz)=1.0"},
      {duplicate, "Dup@1 Mode_0:D/D(Hz)=1.0"},
      {seventh, "LoadCase_07@7 Mode_0:D/D(Hz)=1.0"},
      {twelfth, "LoadCase_12@12 Mode_0:D/D(Hz)=1.0"},
      {b, "B@1 Mode_0:D/D(Hz)=1.0"},  // a second result of one case: its own entry
  };
  std::vector<std::string> expected;
  // Entries follow the order in which results are added, not the order of the load cases, so B may
  // come first and last.
  for (const Case& c : cases) {
    s.rb.addModeShape_v3(s.rb.addModal(s.results, c.loadCase), 1.0);
    expected.push_back(c.expected);
  }
  // 13 is the count of load cases, the disabled and the duplicate one included: 4 + 9.
  expected.push_back("CombinedLoadCase@13 Mode_0:D/D(Hz)=1.0");
  EXPECT_EQ(extracted(s.rb), expected);
}

// The different frequencies serve as tags: the number in an entry tells which part and which step
// it was read from.
TEST(ResultExtractionTest, PartsCountWhenFlexibleWithDesignStepsAndReadTheFirstStepWithResults) {
  OV::Orvane root;
  RB rb(root);
  const OV::Simulate simulate = rb.addSimulate();                  // child 0
  const OV::OptimizeTopology optimize = rb.addOptimizeTopology();  // child 1: read first
  const auto lc = rb.addLoadCase(1, "L");
  // Gives the part a design step, unless told not to, then one modal result with a single mode per
  // listed step. All of them use the same load case, so the entries differ in frequency alone.
  const auto addPart = [&](OV::Part part, std::vector<std::pair<OV::DesignStep, double>> results,
                           bool designed = true) {
    if (designed) rb.addPartDesignStep(part);
    for (const auto& [step, frequency] : results) {
      rb.addModeShape_v3(rb.addModal(rb.addBodyResults(part, step), lc), frequency);
    }
  };
  addPart(rb.addPart(rb.addAssembly()), {{simulate, 1.0}});
  // Has results on three steps, but only the optimisation's 2.0 is expected: steps are
  // alternatives, and once one has results the 20 and the 21 are not read.
  addPart(rb.addPart(), {{rb.recipe(), 20.0}, {optimize, 2.0}, {simulate, 21.0}});
  addPart(rb.addPart(), {{rb.recipe(), 3.0}});
  addPart(rb.addPart(OV::SimulateAsType::Rigid), {{simulate, 4.0}});
  addPart(rb.addPart(OV::SimulateAsType::Ignored), {{simulate, 5.0}});
  addPart(rb.addPart(), {{simulate, 6.0}}, false);  // no design step
  // A part that counts but has no results still adds its combined entry, an empty one, so callers
  // cannot rely on a combined entry having values.
  addPart(rb.addPart(), {});                        // designed, but no results at all
  // The text taken here is compared again after the extraction, which must only read the
  // specification.
  const std::string before = rb.spec().str();
  // The part inside an assembly comes first and counts like the others. The 4, 5 and 6 are absent:
  // rigid, ignored and undesigned parts give no entry, not even an empty combined one.
  EXPECT_EQ(extracted(rb), (std::vector<std::string>{
                               "L@0 Mode_0:D/D(Hz)=1.0",
                               "CombinedLoadCase@1 Mode_0:D/D(Hz)=1.0",
                               "L@0 Mode_0:D/D(Hz)=2.0",
                               "CombinedLoadCase@1 Mode_0:D/D(Hz)=2.0",
                               "L@0 Mode_0:D/D(Hz)=3.0",
                               "CombinedLoadCase@1 Mode_0:D/D(Hz)=3.0",
                               "CombinedLoadCase@1",
                           }));
  EXPECT_EQ(rb.spec().str(), before);
}

// An empty result, not an exception, is the answer to a specification without a root, one without
// a valid handle, and one whose recipe has no part that counts.
TEST(ResultExtractionTest, SpecificationsWithoutCountingPartsGiveNothing) {
  OV::Orvane root;
  EXPECT_TRUE(StudyResult::getResultParameters(OV::Spec()).empty());
  EXPECT_TRUE(StudyResult::getResultParameters(OV::Spec(&root, OV::kNoHandle)).empty());
  RB rb(root);
  EXPECT_TRUE(StudyResult::getResultParameters(rb.spec()).empty());
  rb.addLoadCase(1, "L");
  rb.addPart();  // flexible, no design steps
  EXPECT_TRUE(StudyResult::getResultParameters(rb.spec()).empty());
}

// Extremes over several results of one part: the names in the order first
// met, equal values keeping the first object met, and the combined entry
// sharing the value objects of the entries.
TEST(ResultExtractionTest, CombinedEntryHoldsEachNamesExtremeInFirstMetOrder) {
  OV::Orvane root;
  OnePart s(root);
  s.rb.addIsotropic(s.part, 300.0);
  const auto a = s.rb.addLoadCase(1, "A");
  const auto b = s.rb.addLoadCase(2, "B");
  // Added before the displacements so that Mode_0 is the first name met and leads the combined
  // entry, although the value kept for it comes from the last result.
  s.rb.addModeShape_v3(s.rb.addModal(s.results, a), 8.0);
  s.rb.addDisplacementState(s.rb.addElastic(s.results, a), {1.0f, 0.5f, 100.0f, 2.0f});
  s.rb.addDisplacementState(s.rb.addElastic(s.results, b), {3.0f, 0.5f, 150.0f, 1.0f});
  s.rb.addModeShape_v3(s.rb.addModal(s.results, b), 6.0);
  const auto results = StudyResult::getResultParameters(s.rb.spec());
  // Entries 0 and 1 are the mode and the displacements of A, 2 and 3 the displacements and the
  // mode of B, and 4 is the combined one. The pointer checks below rely on this order.
  ASSERT_EQ(results.size(), 5u);
  EXPECT_EQ(describe(*results[4]),
            "CombinedLoadCase@2 Mode_0:D/D(Hz)=6.0 MaximumMagnitudeDisplacement:F/F(mm)=3.0"
            " MinimumMagnitudeDisplacement:F/F(mm)=0.5 MaximumStress:F/F(MPa)=150.0"
            " MinimumStress:F/F(MPa)=1.0 StressSafetyFactor:D/D()=2.0");
  const auto combined = results[4]->getParameterValues();
  // Compares pointers, not numbers: the combined entry refers to the same value object as the
  // entry it was taken from, so changing that object would show in both.
  EXPECT_EQ(combined[0], results[3]->getParameterValues()[0]);  // smaller mode, later
  // Both results have 0.5 here, so equal numbers alone could not tell which object was kept. Only
  // a strictly smaller minimum replaces the one already held.
  EXPECT_EQ(combined[2], results[1]->getParameterValues()[1]);  // equal minimum: first kept
  // The smaller of 300 / 100 = 3.0 and 300 / 150 = 2.0, hence the object from B's result.
  EXPECT_EQ(combined[5], results[2]->getParameterValues()[4]);  // 300 / 150
}

// The exception leaves getResultParameters, so entries already gathered are lost; there is no
// partial list for the parts or results that were fine.
TEST(ResultExtractionTest, FailuresEndTheWholeExtraction) {
  struct Case {
    const char* name;
    std::function<void(OnePart&)> build;
    std::string error;
  };
  // Three kinds of failure show here: a load case without an index entry gives out_of_range, an
  // unsupported mode shape gives the library's exception with code 0, and a cast to a type the
  // library does not know gives bad_cast.
  const std::vector<Case> cases = {
      {"result of a disabled load case",
       [](OnePart& s) {
         s.rb.addModal(s.results, s.rb.addLoadCase(1, "On"));
         // A disabled case is counted in the positions but has no entry under its id, so looking
         // up the index for its result fails, even though the result of "On" was fine.
         s.rb.addModal(s.results, s.rb.addLoadCase(2, "Off", true));
       },
       "std::out_of_range: invalid unordered_map<K, T> key"},
      {"result of a load case outside the load-case walk",
       [](OnePart& s) {
         // Built as a free object with a complete set of parameters, but not added to the
         // specification's load cases. The walk that collects the indices does not meet it, and
         // its id 9 stays unknown.
         const OV::LoadCase detached(&s.rb.root(), OV::Builder(s.rb.root())
                                                       .object("LoadCase")
                                                       .param("name", "Loose")
                                                       .param("appId", 9u)
                                                       .param("disabled", false)
                                                       .handle());
         s.rb.addModal(s.results, detached);
       },
       "std::out_of_range: invalid unordered_map<K, T> key"},
      {"mode shape of the base type",
       [](OnePart& s) {
         const auto modal = s.rb.addModal(s.results, s.rb.addLoadCase(1, "L"));
         // A supported shape goes first, so the failure comes from the second one after a value
         // has already been read.
         s.rb.addModeShape_v3(modal, 1.0);
         OV::Builder(s.rb.root())
             .on(modal)
             .add(OV::ResultStructuralModal::kModeResultsParam, "ModeShape");
       },
       "Exception 0: "},
      {"single-precision shape unknown to the library",
       [](OnePart& s) {
         s.rb.addModeShape_v3_1(s.rb.addModal(s.results, s.rb.addLoadCase(1, "L")), 1.0f);
         // Without its type the 3.1 shape is recognised as neither version and ends like the base
         // type above, not in a bad_cast.
         s.rb.root().setHasType(OV::TypeId::ModeShape_v3_1, false);
       },
       "Exception 0: "},
      {"material that is no material to the library",
       [](OnePart& s) {
         s.rb.addIsotropic(s.part, 1.0);
         // The displacement state is needed to get as far as the material, which is consulted for
         // the safety factor; its default values do not matter.
         s.rb.addDisplacementState(s.rb.addElastic(s.results, s.rb.addLoadCase(1, "L")), {});
         s.rb.root().setHasType(OV::TypeId::Material, false);
       },
       "std::exception: std::bad_cast"},
      {"result type unknown to the library",
       [](OnePart& s) {
         s.rb.addThermal(s.results, s.rb.addLoadCase(1, "L"));
         s.rb.root().setHasType(OV::TypeId::ResultThermal, false);
       },
       "std::exception: std::bad_cast"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh root for each case, because setHasType changes the library object itself and would
    // otherwise affect the cases after it.
    OV::Orvane root;
    OnePart s(root);
    c.build(s);
    EXPECT_EQ(thrown([&] { StudyResult::getResultParameters(s.rb.spec()); }), c.error);
  }
}

// The table above sees only code 0 and an empty text. Here the exception itself is caught, so that
// the cloud operation can be checked as well.
TEST(ResultExtractionTest, UnsupportedModeShapeIsTheDefaultException) {
  OV::Orvane root;
  OnePart s(root);
  const auto modal = s.rb.addModal(s.results, s.rb.addLoadCase(1, "L"));
  OV::Builder(s.rb.root()).on(modal).add(OV::ResultStructuralModal::kModeResultsParam, "ModeShape");
  try {
    StudyResult::getResultParameters(s.rb.spec());
    // Reached only if nothing was thrown; without it the test would pass silently in that case.
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.getErrorCode(), CloudErrorCode::None);
    EXPECT_EQ(e.getCloudOp(), CloudOperation::None);
    // Compares the characters; a plain equality check on two char pointers would compare
    // addresses.
    EXPECT_STREQ(e.what(), "");
  }
}

}  // namespace
}  // namespace Brevant
