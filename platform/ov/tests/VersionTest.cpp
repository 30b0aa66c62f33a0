/*
 * Checks the version value type: its defaults and comparison, which features a version supports,
 * and its conversion to and from JSON. Feature support is a threshold on major and minor. Reading
 * JSON is all or nothing, so a failed read raises the JSON library's own exception and leaves the
 * target as it was.
 */
#include "SampleSpec.h"

namespace {

using nlohmann::json;
using OV::VersionInfo;
using OV::VersionSupport;

TEST(Version, DefaultIsThisLibraryAndCopiesCompareEqual) {
  const VersionInfo v;
  EXPECT_EQ(v.getMajor(), 3u);
  EXPECT_EQ(v.getMinor(), 1u);
  EXPECT_EQ(v.getPatch(), 0u);
  EXPECT_EQ(v.getBuild(), "");
  EXPECT_EQ(v, VersionInfo::current());
  VersionInfo copy = v;
  EXPECT_EQ(copy, v);
  copy = VersionInfo(2, 0, 1, "b7");
  EXPECT_NE(copy, v);
}

TEST(Version, SupportDependsOnMajorAndMinor) {
  struct Case {
    VersionInfo version;
    VersionSupport feature;
    bool expected;
  };
  // Most features are tried just below and at their threshold. Major is compared before minor, so
  // 2.9.0 lacks what 3.0.0 has, and patch does not count: 3.0.5 still lacks what 3.1.0 has. An
  // unknown feature is unsupported even for a high version.
  const Case cases[] = {
      {{1, 9, 9}, VersionSupport::ThermalResults, false},
      {{2, 0, 0}, VersionSupport::ThermalResults, true},
      {{2, 1, 9}, VersionSupport::ModalResults, false},
      {{2, 2, 0}, VersionSupport::ModalResults, true},
      {{2, 5, 0}, VersionSupport::ExpressionArrays, true},
      {{2, 9, 0}, VersionSupport::ObjectReferences, false},
      {{3, 0, 0}, VersionSupport::ObjectReferences, true},
      {{3, 0, 5}, VersionSupport::SinglePrecisionModeShapes, false},
      {{3, 1, 0}, VersionSupport::SinglePrecisionModeShapes, true},
      {{4, 0, 0}, VersionSupport::SinglePrecisionModeShapes, true},
      {{9, 9, 9}, static_cast<VersionSupport>(77), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.version.hasSupport(c.feature), c.expected)
        << c.version.getMajor() << "." << c.version.getMinor() << " feature "
        << static_cast<std::uint32_t>(c.feature);
  }
}

TEST(Version, JsonRoundTrip) {
  const VersionInfo v(2, 5, 17, "nightly");
  const json j = v;
  EXPECT_EQ(j, (json{{"major", 2}, {"minor", 5}, {"patch", 17}, {"build", "nightly"}}));
  EXPECT_EQ(j.get<VersionInfo>(), v);
  EXPECT_EQ(json(VersionInfo()).get<VersionInfo>(), VersionInfo());
}

TEST(Version, BadJsonRaisesTheLibrarysErrorsAndLeavesTheTarget) {
  struct Case {
    json input;
    int id;
  };
  // Each damaged input starts as a copy of this valid one and differs in one field, so the error
  // can come only from that field.
  const json good = VersionInfo(2, 5, 17, "x");
  auto without = [&](const char* key) {
    json j = good;
    j.erase(key);
    return j;
  };
  auto with = [&](const char* key, json value) {
    json j = good;
    j[key] = std::move(value);
    return j;
  };
  // The ids are nlohmann::json's: 403 for a missing key, 302 for a value of the wrong type, 304
  // for a key lookup on something that is not an object and 406 for a number out of range.
  // 4294967296 is 2^32, one more than 32 unsigned bits can hold.
  const Case cases[] = {
      {without("major"), 403},
      {without("build"), 403},
      {with("minor", "1"), 302},
      {with("patch", 1.5), 302},
      {with("build", 3), 302},
      {with("major", -1), 406},
      {with("major", 4294967296ULL), 406},
      {json::array(), 304},
      {json(), 304},
  };
  for (const Case& c : cases) {
    // Differs from the valid input in every field, so even a single field written before the error
    // would show in the comparison below.
    VersionInfo target(1, 2, 3, "keep");
    try {
      OV::from_json(c.input, target);
      ADD_FAILURE() << "accepted " << c.input;
    } catch (const json::exception& e) {
      EXPECT_EQ(e.id, c.id) << c.input << ": " << e.what();
    }
    EXPECT_EQ(target, VersionInfo(1, 2, 3, "keep"));
  }
}

}  // namespace
