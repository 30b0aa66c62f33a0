// The study base: what its constructors keep, the keys it writes, the rules
// by which its document is read (directly, through the class registry and
// from a stream), and what its copies and moves keep.
#include <gtest/gtest.h>

#include <brevant/foundation/Value.h>
#include <brevant/studies/BrevantStudyBase.h>
#include <brevant/studies/impl/GenerativeStudyBase.h>

#include "studies/StudyFixtures.h"

namespace Brevant {
namespace {

using Testing::readStudy;
using Testing::sampleClientVersion;
using Testing::sampleCloudVersion;
using Testing::sampleOrvaneVersion;
using Testing::sampleTags;
using Testing::streamed;
using Testing::thrown;
using Testing::with;
using Testing::without;
using Testing::written;

// Gives each argument a value other than the default, so a key that gets lost on the way to JSON
// or back shows up in a comparison. The GUID comes first, then the state GUID, then the name. Each
// call builds a new study, so a test may add fields to its own without touching another's.
std::shared_ptr<GenerativeStudyBase> sampleStudyBase() {
  auto study = GenerativeStudyBase::create("S1", "state-1", "Bracket", sampleOrvaneVersion(),
                                           sampleClientVersion(), sampleTags(), {"static", "modal"},
                                           StudyUnitsSystem::SI_UNITS);
  // create() takes no generic fields, so the entry is added afterwards; without it "genericFields"
  // would be written empty and prove little.
  study->addGenericField("note", "x");
  return study;
}

// Varies only the state GUID, the units and the analysis types; the versions are default-built and
// the tags empty. Tests using it look at single keys, so the rest need not be telling.
std::shared_ptr<GenerativeStudyBase> studyWith(std::string stateGUID, StudyUnitsSystem units,
                                               const std::vector<std::string>& types = {}) {
  return GenerativeStudyBase::create("S", std::move(stateGUID), "n", OV::VersionInfo(),
                                     ClientVersionInfo(), {}, types, units);
}

// The two constructors treat the GUID differently: the default one makes up a GUID, while the
// value one keeps what it is given, even an empty text, and generates nothing in its place.
TEST(GenerativeStudyBaseTest, DefaultAndValueConstructorsKeepTheirStartValues) {
  const Impl::GenerativeStudyBase fresh;
  // Only non-emptiness is checked, because the generated text is not known beforehand.
  EXPECT_FALSE(fresh.getGUID().empty());
  EXPECT_EQ(fresh.getName(), "");
  EXPECT_EQ(fresh.getStateGUID(), "");
  EXPECT_EQ(fresh.getUnitsSystem(), StudyUnitsSystem::OV_UNITS);
  EXPECT_TRUE(fresh.getAnalysisTypes().empty());
  EXPECT_TRUE(fresh.getGenericFields().empty());

  // NONE_UNITS differs from the OV_UNITS default checked above, so finding it again shows the
  // argument was stored. The repeated "a" shows the same for a list with duplicates.
  const Impl::GenerativeStudyBase given("", "", "n", sampleOrvaneVersion(), sampleClientVersion(),
                                        sampleTags(), {"a", "a"}, StudyUnitsSystem::NONE_UNITS);
  EXPECT_EQ(given.getGUID(), "");
  EXPECT_EQ(given.getStateGUID(), "");
  EXPECT_EQ(given.getUnitsSystem(), StudyUnitsSystem::NONE_UNITS);
  EXPECT_EQ(given.getAnalysisTypes(), (std::vector<std::string>{"a", "a"}));
  EXPECT_EQ(given.getOrvaneVersion(), sampleOrvaneVersion());
  EXPECT_EQ(given.getCompatibilityTags(), sampleTags());
}

TEST(GenerativeStudyBaseTest, SettersChangeTheStudyBaseData) {
  Impl::GenerativeStudyBase study;
  study.setStateGUID("s");
  study.setUnitsSystem(StudyUnitsSystem::IMPERIAL_UNITS);
  // Adding b, a, b tells three behaviours apart: a sorted container would give a, b, b, one that
  // drops duplicates would give b, a, and a plain append gives b, a, b as expected below.
  study.addAnalysisType("b");
  study.addAnalysisType("a");
  study.addAnalysisType("b");
  EXPECT_EQ(study.getStateGUID(), "s");
  EXPECT_EQ(study.getUnitsSystem(), StudyUnitsSystem::IMPERIAL_UNITS);
  EXPECT_EQ(study.getAnalysisTypes(), (std::vector<std::string>{"b", "a", "b"}));
}

// Compares the whole text, so an additional key fails the test just as a missing one does. The
// JSON library sorts object keys, which is why "_s11n_class_" comes first and "unitSystem" last
// whatever order the writer uses. The client version is produced by its own conversion, so here
// only its place is checked; its keys have their own test among the records.
TEST(GenerativeStudyBaseTest, WritesEveryKeyOfTheStudyBase) {
  EXPECT_EQ(
      written(*sampleStudyBase()).dump(),
      std::string(R"({"_s11n_class_":"GenerativeStudyBase","analysisTypes":["static","modal"],)") +
          R"("clientVersionInfo":)" + json(sampleClientVersion()).dump() +
          R"(,"compatibilityTags":{"k":"v"},"genericFields":{"note":"x"},"guid":"S1",)"
          R"("name":"Bracket","ovVersionInfo":{"build":"b7","major":2,"minor":5,"patch":1},)"
          R"("stateGUID":"state-1","unitSystem":"SI_UNITS"})");
}

// The last case casts 7, which has no text of its own, to the enum. Writing it raises nothing and
// gives "NONE_UNITS", so such a value cannot be told from a real NONE_UNITS once written.
TEST(GenerativeStudyBaseTest, WritesTheUnitsSystemThroughItsTable) {
  struct Case {
    const char* name;
    StudyUnitsSystem units;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"none", StudyUnitsSystem::NONE_UNITS, "NONE_UNITS"},
      {"solver's own", StudyUnitsSystem::OV_UNITS, "OV_UNITS"},
      {"SI", StudyUnitsSystem::SI_UNITS, "SI_UNITS"},
      {"imperial", StudyUnitsSystem::IMPERIAL_UNITS, "IMPERIAL_UNITS"},
      {"outside the table", static_cast<StudyUnitsSystem>(7), "NONE_UNITS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(written(*studyWith("s", c.units)).at("unitSystem"), c.text);
  }
}

// An empty state GUID does not survive a round trip: "" leaves the key out, and the reader takes
// an absent key as "-1". A document that does hold "stateGUID":"" reads back as "", as the
// lenient-key test shows.
TEST(GenerativeStudyBaseTest, AnEmptyStateGUIDIsNotWrittenAndReadsBackAsMinusOne) {
  const json document = written(*studyWith("", StudyUnitsSystem::OV_UNITS));
  EXPECT_FALSE(document.contains("stateGUID"));
  const auto read = GenerativeStudyBase::create(document);
  EXPECT_EQ(read->getStateGUID(), "-1");
}

// The list is written even when empty, unlike the state GUID, and it has to be: the reader raises
// an error when "analysisTypes" is absent. Sorting would turn ["z","a"] into ["a","z"], and
// removing duplicates would turn ["a","a"] into ["a"].
TEST(GenerativeStudyBaseTest, AnalysisTypesKeepOrderAndDuplicatesAndMayBeEmpty) {
  struct Case {
    const char* name;
    std::vector<std::string> types;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"empty", {}, "[]"},
      {"duplicates", {"a", "a"}, R"(["a","a"])"},
      {"order", {"z", "a"}, R"(["z","a"])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json document = written(*studyWith("s", StudyUnitsSystem::OV_UNITS, c.types));
    EXPECT_EQ(document.at("analysisTypes").dump(), c.text);
    EXPECT_EQ(GenerativeStudyBase::create(document)->getAnalysisTypes(), c.types);
  }
}

// fromJSON() finds the class by the "_s11n_class_" entry instead of being told it, so the cast
// also checks that the right class was built.
TEST(GenerativeStudyBaseTest, ReadsBackThroughTheRegistryWithEveryValue) {
  const auto original = sampleStudyBase();
  // A second field whose value is an array shows that generic values keep their JSON structure and
  // are not flattened to text.
  original->addGenericField("a", json::array({1}));
  const json document = written(*original);

  const auto read =
      std::dynamic_pointer_cast<Impl::GenerativeStudyBase>(JsonSerializable::fromJSON(document));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(written(*read), document);
  // Filling the generic fields from a document must not count as removing one.
  EXPECT_FALSE(read->isFieldRemoved());
  EXPECT_EQ(read->getOrvaneVersion(), sampleOrvaneVersion());
  EXPECT_EQ(read->getUnitsSystem(), StudyUnitsSystem::SI_UNITS);
}

// Each document is read in two ways. The direct reader lets the JSON library's exception through,
// while the registry turns it into exception 13 with the class name in front and the same text
// behind. Cases with two faults show the order of reading, since only the first fault is reported.
TEST(GenerativeStudyBaseTest, ReadingFailsAtTheFirstBadRequiredKey) {
  const json base = written(*sampleStudyBase());
  json badSolverVersion = base;
  // The record itself stays in place, so the lookup of "ovVersionInfo" succeeds and the error
  // comes from the conversion of its content.
  badSolverVersion["ovVersionInfo"].erase("minor");
  struct Case {
    const char* name;
    json document;
    const char* kind;
    const char* text;
  };
  // Error 403 means a missing key and 302 a wrong JSON type. In "name before guid" the name is 5
  // and the guid is absent; the result is 302, not 403, so the name is read first. Moving a read
  // in the class changes which error these last three cases give.
  const std::vector<Case> cases = {
      {"name missing", without(base, {"name"}), "json.out_of_range",
       "[json.exception.out_of_range.403] key 'name' not found"},
      {"guid missing", without(base, {"guid"}), "json.out_of_range",
       "[json.exception.out_of_range.403] key 'guid' not found"},
      {"name not a text", with(base, "name", 5), "json.type_error",
       "[json.exception.type_error.302] type must be string, but is number"},
      {"guid not a text", with(base, "guid", nullptr), "json.type_error",
       "[json.exception.type_error.302] type must be string, but is null"},
      {"generic fields not an object", with(base, "genericFields", json::array()),
       "json.type_error", "[json.exception.type_error.302] type must be object, but is array"},
      {"solver version missing", without(base, {"ovVersionInfo"}), "json.out_of_range",
       "[json.exception.out_of_range.403] key 'ovVersionInfo' not found"},
      {"solver version refused by its conversion", badSolverVersion, "json.out_of_range",
       "[json.exception.out_of_range.403] key 'minor' not found"},
      {"client version missing", without(base, {"clientVersionInfo"}), "json.out_of_range",
       "[json.exception.out_of_range.403] key 'clientVersionInfo' not found"},
      {"client version refused by its reader", with(base, "clientVersionInfo", json::object()),
       "json.out_of_range", "[json.exception.out_of_range.403] key 'clientGUID' not found"},
      {"tags missing", without(base, {"compatibilityTags"}), "json.out_of_range",
       "[json.exception.out_of_range.403] key 'compatibilityTags' not found"},
      {"tags not an object", with(base, "compatibilityTags", json::array()), "json.type_error",
       "[json.exception.type_error.302] type must be object, but is array"},
      {"tag not a text", with(base, "compatibilityTags", {{"k", 1}}), "json.type_error",
       "[json.exception.type_error.302] type must be string, but is number"},
      {"analysis types missing", without(base, {"analysisTypes"}), "json.out_of_range",
       "[json.exception.out_of_range.403] key 'analysisTypes' not found"},
      {"analysis types not an array", with(base, "analysisTypes", "static"), "json.type_error",
       "[json.exception.type_error.302] type must be array, but is string"},
      {"analysis type not a text", with(base, "analysisTypes", json::array({1})), "json.type_error",
       "[json.exception.type_error.302] type must be string, but is number"},
      {"units missing", without(base, {"unitSystem"}), "json.out_of_range",
       "[json.exception.out_of_range.403] key 'unitSystem' not found"},
      {"name before guid", without(with(base, "name", 5), {"guid"}), "json.type_error",
       "[json.exception.type_error.302] type must be string, but is number"},
      {"solver version before analysis types", without(base, {"analysisTypes", "ovVersionInfo"}),
       "json.out_of_range", "[json.exception.out_of_range.403] key 'ovVersionInfo' not found"},
      {"identity before units", without(base, {"unitSystem", "guid"}), "json.out_of_range",
       "[json.exception.out_of_range.403] key 'guid' not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(thrown([&] { GenerativeStudyBase::create(c.document); }),
              std::string(c.kind) + ": " + c.text);
    EXPECT_EQ(thrown([&] { JsonSerializable::fromJSON(c.document); }),
              std::string("Exception 13: For Class: GenerativeStudyBase Error: ") + c.text);
  }
}

// The two lenient keys differ: "stateGUID" may be absent or of another type and then gives "-1",
// while "unitSystem" must be present but may hold anything. Units are matched by exact text, so
// "ov_units" in lower case gives NONE_UNITS, as do a number and null.
TEST(GenerativeStudyBaseTest, LenientKeysFallBackWithoutError) {
  const json base = written(*sampleStudyBase());
  struct Case {
    const char* name;
    json document;
    std::string stateGUID;
    StudyUnitsSystem units;
  };
  const std::vector<Case> cases = {
      {"state GUID absent", without(base, {"stateGUID"}), "-1", StudyUnitsSystem::SI_UNITS},
      {"state GUID a number", with(base, "stateGUID", 5), "-1", StudyUnitsSystem::SI_UNITS},
      {"state GUID an empty text", with(base, "stateGUID", ""), "", StudyUnitsSystem::SI_UNITS},
      {"units of the table", with(base, "unitSystem", "OV_UNITS"), "state-1",
       StudyUnitsSystem::OV_UNITS},
      {"units as a number", with(base, "unitSystem", 1), "state-1", StudyUnitsSystem::NONE_UNITS},
      {"units text outside the table", with(base, "unitSystem", "ov_units"), "state-1",
       StudyUnitsSystem::NONE_UNITS},
      {"units null", with(base, "unitSystem", nullptr), "state-1", StudyUnitsSystem::NONE_UNITS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = GenerativeStudyBase::create(c.document);
    EXPECT_EQ(read->getStateGUID(), c.stateGUID);
    EXPECT_EQ(read->getUnitsSystem(), c.units);
  }
}

// The direct reader builds its own class whatever "_s11n_class_" says; choosing a class by that
// entry is left to the registry and the stream reader. Writing the result therefore loses the
// cloud part for good.
TEST(GenerativeStudyBaseTest, DirectReadOfACloudDocumentIgnoresTheCloudKeys) {
  const auto cloud = BrevantStudyBase::create(
      "C", "s", "n", sampleOrvaneVersion(), sampleClientVersion(), sampleTags(), {"t"},
      StudyUnitsSystem::SI_UNITS, sampleCloudVersion(), StudyState::Completed, {"read"}, "ctx");
  const json document = written(*cloud);

  const auto read = GenerativeStudyBase::create(document);
  EXPECT_EQ(std::dynamic_pointer_cast<BrevantStudyBase>(read), nullptr);
  // Taking the document minus four keys as the expectation means that everything else, such as
  // tags and versions, must come through unchanged.
  json expected = without(document, {"versionInfo", "permissions", "state", "contextInfo"});
  expected["_s11n_class_"] = "GenerativeStudyBase";
  EXPECT_EQ(written(*read), expected);
}

// Three outcomes are kept apart: a study comes back as its own class, a known class that is not a
// study gives null, and an unknown class name raises an error. A caller must therefore handle both
// null and an exception.
TEST(GenerativeStudyBaseTest, StreamReaderGivesTheDocumentsClassOrNothing) {
  const auto cloud = BrevantStudyBase::create(
      "C", "s", "n", sampleOrvaneVersion(), sampleClientVersion(), {}, {},
      StudyUnitsSystem::OV_UNITS, sampleCloudVersion(), StudyState::Failed, {}, "");
  const auto readCloud = readStudy(streamed(cloud));
  ASSERT_NE(std::dynamic_pointer_cast<BrevantStudyBase>(readCloud), nullptr);
  EXPECT_EQ(written(*readCloud), written(*cloud));

  const auto readBase = readStudy(streamed(sampleStudyBase()));
  ASSERT_NE(readBase, nullptr);
  EXPECT_EQ(written(*readBase), written(*sampleStudyBase()));

  // A Value is a well-formed entity of another class, which makes this a mismatch of type and not
  // a reading error.
  json value;
  Value::create(1)->toJSON(value);
  EXPECT_EQ(readStudy(value.dump()), nullptr);

  // The document holds nothing but the class name, so the error has to come from the lookup of the
  // class, before any study key is asked for.
  EXPECT_EQ(thrown([] { readStudy(R"({"_s11n_class_":"StudyUpdate"})"); }),
            "Exception 13: Unknown class: StudyUpdate");
  EXPECT_EQ(thrown([] { streamed(nullptr); }), "std::invalid_argument: serialize: null entity");
}

// The first function builds a study and the second turns it into a text to compare. That a field
// was removed does not show in the JSON, so the flag is appended to the text; otherwise a copy or
// move that lost it would pass.
TEST(GenerativeStudyBaseTest, CopiesAndMovesKeepIdentitySetUpGenericFieldsAndStudyBase) {
  Testing::expectCopiesAndMovesKeepEverything<Impl::GenerativeStudyBase>(
      [] {
        auto study = std::make_unique<Impl::GenerativeStudyBase>(
            "S1", "state-1", "Bracket", sampleOrvaneVersion(), sampleClientVersion(), sampleTags(),
            std::vector<std::string>{"static"}, StudyUnitsSystem::IMPERIAL_UNITS);
        // Adding and then removing "gone" sets the removed flag, while "kept" gives the copies a
        // generic field to carry.
        study->addGenericField("gone", 1);
        study->removeGenericField("gone");
        study->addGenericField("kept", 2);
        return study;
      },
      [](Impl::GenerativeStudyBase& study) {
        return written(study).dump() + (study.isFieldRemoved() ? " removed" : " not removed");
      });
}

}  // namespace
}  // namespace Brevant
