/*
 * Builds one fixed object tree for the tests and gives them short ways to address a value and to
 * check an error code. The returned members refer to objects living in the root passed to
 * makeSample, so that root must stay alive while they are used. Tests compare against the exact
 * names, values and order set here, so a change to the sample reaches them all. The error macro
 * catches OV::Error only; another exception type leaves it and ends the test.
 */
#pragma once

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ov/ov.h"

namespace ovtest {

/// A small but realistic specification: two load cases, a part with a
/// material and results, references from the part and a result to load cases.
struct SampleSpec {
  OV::Spec spec;
  OV::OrvaneObject gravity;
  OV::OrvaneObject heat;
  OV::OrvaneObject part;
  OV::OrvaneObject material;
  OV::OrvaneObject bodyResults;
  OV::OrvaneObject elastic;
  OV::OrvaneObject state0;
  OV::OrvaneObject state1;
};

inline SampleSpec makeSample(OV::Orvane& root) {
  const OV::Builder b(root);
  SampleSpec s;
  s.spec = b.makeSpec();
  const OV::Node spec = b.on(s.spec);
  // Gravity is load case 0 and heat is load case 1; tests find them by these indexes.
  s.gravity = spec.add("loadCases", "LoadCase")
                  .param("name", "Gravity")
                  .param("appId", 7u)
                  .param("disabled", false);
  s.heat = spec.add("loadCases", "LoadCaseThermal")
               .param("name", "Heat")
               .param("appId", 8u)
               .param("disabled", true);
  // The part mixes parameter kinds on purpose for the tests: whole number, double, float, text,
  // enum, Json, a list with units and a reference that does not own its target.
  const OV::Node part = spec.add("bodies", "Part")
                            .param("simulateAs", 2)
                            .param("thickness", 2.5, "mm")
                            .param("weight", 1.25f, "kg")
                            .param("label", std::string("bracket"))
                            .param("finish", OV::ParameterType::Enum, "matte")
                            .param("tags", OV::ParameterType::Json, nlohmann::json{{"a", 1}})
                            .list("offsets", OV::ParameterType::DoubleE, {0.5, -1.0, 2.0}, "mm")
                            .ref("loadCase", s.gravity);
  s.part = part;
  s.material = part.add("materials", "Isotropic").param("yieldStress", 250.0, "MPa");
  const OV::Node results = part.add("results", "SimulatorBodyResults");
  s.bodyResults = results;
  const OV::Node elastic =
      results.add("elastic", "ResultStructuralElastic").ref("forLoadCase", s.gravity);
  s.elastic = elastic;
  s.state0 = elastic.add("states", "DisplacementState").param("maximumStress", 10.0f, "MPa");
  // Not-a-number and infinity have no JSON number form, so this state covers their special
  // handling in text. Check the stress with isnan, since NaN is unequal even to itself.
  s.state1 =
      elastic.add("states", "DisplacementState")
          .param("maximumStress", std::numeric_limits<float>::quiet_NaN(), "MPa")
          .param("maximumMagnitudeDisplacement", std::numeric_limits<float>::infinity(), "mm");
  return s;
}

// Without an index this addresses the first value of the parameter.
inline orv3_1::ValueLoc at(const OV::OrvaneObject& o, const std::string& name,
                           std::uint64_t index = 0) {
  return orv3_1::ValueLoc(o.getHandle(), name, index);
}

/// EXPECT that `statement` throws OV::Error with `code`.
#define EXPECT_OV_ERROR(statement, errorCode)                \
  do {                                                       \
    try {                                                    \
      statement;                                             \
      ADD_FAILURE() << "no OV::Error thrown by " #statement; \
    } catch (const OV::Error& e) {                           \
      EXPECT_EQ(e.code(), errorCode) << e.what();            \
    }                                                        \
  } while (false)

}  // namespace ovtest
