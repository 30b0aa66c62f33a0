// The cloud study base: its document, which states survive a write and a
// read, the reading rules of its cloud keys, and what its constructors,
// protected setters, copies and moves keep.
#include <gtest/gtest.h>

#include <brevant/studies/impl/BrevantStudyBase.h>

#include "studies/StudyFixtures.h"

namespace Brevant {
namespace {

using Testing::kClientVersionText;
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

// Studies from here differ only in their state, so a difference between two of them comes from the
// state alone.
std::shared_ptr<BrevantStudyBase> cloudStudyIn(StudyState state) {
  return BrevantStudyBase::create("C1", "s1", "Wing", sampleOrvaneVersion(), sampleClientVersion(),
                                  sampleTags(), {"static"}, StudyUnitsSystem::SI_UNITS,
                                  sampleCloudVersion(), state, {"read", "write"}, "ctx");
}

// Pins the complete text. The empty texts, tags and analysis types are still written under their
// keys, but the empty state GUID leaves no key in the document.
TEST(BrevantStudyBaseTest, WritesTheExactIndentedDocument) {
  CloudVersion version = sampleCloudVersion();
  version.genericFields["g"] = true;
  const auto study = BrevantStudyBase::create(
      "C1", "", "Wing", OV::VersionInfo(3, 0, 0), sampleClientVersion(), {}, {},
      StudyUnitsSystem::IMPERIAL_UNITS, version, StudyState::Completed, {"read", "write"}, "");
  // The client version is spliced in as ready-made text, so kClientVersionText has to carry the
  // indentation of its nested place in the document.
  EXPECT_EQ(streamed(study), std::string(R"({
    "_s11n_class_": "BrevantStudyBase",
    "analysisTypes": [],
    "clientVersionInfo": )") + kClientVersionText +
                                 R"(,
    "compatibilityTags": {},
    "contextInfo": "",
    "guid": "C1",
    "name": "Wing",
    "ovVersionInfo": {
        "build": "",
        "major": 3,
        "minor": 0,
        "patch": 0
    },
    "permissions": [
        "read",
        "write"
    ],
    "state": "Completed",
    "unitSystem": "IMPERIAL_UNITS",
    "versionInfo": {
        "appElmId": "",
        "description": "",
        "docId": "doc",
        "genericFields": {
            "g": true
        },
        "mId": "",
        "name": "v1",
        "transactionId": "tx",
        "vId": "",
        "wsId": "ws"
    }
})");
}

// The factory takes the cloud version and then the state; the value constructor, as HostStudyBase
// calls it below, takes them the other way round.
TEST(BrevantStudyBaseTest, CreateTakesTheCloudVersionBeforeTheState) {
  const auto study = cloudStudyIn(StudyState::Running);
  EXPECT_EQ(study->getState(), StudyState::Running);
  EXPECT_EQ(json(study->getVersionInfo()), json(sampleCloudVersion()));
  EXPECT_EQ(study->getPermissions(), (std::vector<std::string>{"read", "write"}));
  EXPECT_EQ(study->getContextInfo(), "ctx");
  EXPECT_EQ(study->getGUID(), "C1");
  EXPECT_EQ(study->getStateGUID(), "s1");
  EXPECT_EQ(study->getAnalysisTypes(), (std::vector<std::string>{"static"}));
  EXPECT_EQ(study->getUnitsSystem(), StudyUnitsSystem::SI_UNITS);
  EXPECT_TRUE(study->getGenericFields().empty());
}

// Unknown is the state of a fresh object and is written as such, but it does not survive reading:
// the next test shows that its text comes back as Created.
TEST(BrevantStudyBaseTest, DefaultStartsInTheUnknownState) {
  const Impl::BrevantStudyBase study;
  EXPECT_EQ(study.getState(), StudyState::Unknown);
  EXPECT_EQ(written(study).at("state"), "Unknown");
  EXPECT_EQ(study.getUnitsSystem(), StudyUnitsSystem::OV_UNITS);
  EXPECT_TRUE(study.getPermissions().empty());
  EXPECT_EQ(study.getContextInfo(), "");
  EXPECT_EQ(json(study.getVersionInfo()), json(CloudVersion()));
}

// A state is written as text and converted back when read, and a text that the conversion does not
// map becomes Created. A study written as Running therefore reads as Created, while Stopped,
// Cancelled, Failed, Partial_Failed, Submitted, InProgress, Completed and Deleted keep their
// state. Created itself comes back unchanged either way.
TEST(BrevantStudyBaseTest, OnlyStatesThatTheConversionMapsBackSurviveAWriteAndARead) {
  struct Case {
    StudyState written;
    StudyState read;
  };
  const std::vector<Case> cases = {
      {StudyState::Unknown, StudyState::Created},
      {StudyState::Prepared, StudyState::Created},
      {StudyState::Created, StudyState::Created},
      {StudyState::Queued, StudyState::Created},
      {StudyState::Submitting, StudyState::Created},
      {StudyState::Started, StudyState::Created},
      {StudyState::Running, StudyState::Created},
      {StudyState::Stopping, StudyState::Created},
      {StudyState::Partial_Stopped, StudyState::Created},
      {StudyState::Stopped, StudyState::Stopped},
      {StudyState::Finished, StudyState::Created},
      {StudyState::Partial_Finished, StudyState::Created},
      {StudyState::Cancelling, StudyState::Created},
      {StudyState::Cancelled, StudyState::Cancelled},
      {StudyState::Failed, StudyState::Failed},
      {StudyState::Partial_Failed, StudyState::Partial_Failed},
      {StudyState::Retrying, StudyState::Created},
      {StudyState::Updating, StudyState::Created},
      {StudyState::Updated, StudyState::Created},
      {StudyState::Estimating, StudyState::Created},
      {static_cast<StudyState>(20), StudyState::Created},
      {StudyState::Estimation_Failed, StudyState::Created},
      {StudyState::Submitted, StudyState::Submitted},
      {StudyState::Pending, StudyState::Created},
      {StudyState::InProgress, StudyState::InProgress},
      {StudyState::Completed, StudyState::Completed},
      {StudyState::Deleted, StudyState::Deleted},
  };
  for (const Case& c : cases) {
    // The number is traced because the table also holds a value, 20, that is given by cast and not
    // by name.
    SCOPED_TRACE(static_cast<int>(c.written));
    const auto read = std::dynamic_pointer_cast<BrevantStudyBase>(
        JsonSerializable::fromJSON(written(*cloudStudyIn(c.written))));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getState(), c.read);
  }
  // Explains the row for 20 above: it is written with the text Unknown, which in turn reads as
  // Created.
  EXPECT_EQ(written(*cloudStudyIn(static_cast<StudyState>(20))).at("state"), "Unknown");
}

// Deleted is used because it is one of the states that survive reading; with Running the document
// comparison would fail on the state key alone.
TEST(BrevantStudyBaseTest, ReadsBackEveryValueThroughTheRegistryAndTheStream) {
  const auto original = cloudStudyIn(StudyState::Deleted);
  original->addGenericField("f", "x");
  const json document = written(*original);

  // The cast to the Impl class checks that the stream reader, which is not told the class, built
  // the cloud study and not a plainer one.
  const auto read =
      std::dynamic_pointer_cast<Impl::BrevantStudyBase>(readStudy(streamed(original)));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(written(*read), document);
  EXPECT_EQ(read->getPermissions(), original->getPermissions());
  EXPECT_EQ(json(read->getVersionInfo()), json(original->getVersionInfo()));
}

// Starts from a valid document and damages it one case at a time, so each error can only come from
// the keys that the case changed.
TEST(BrevantStudyBaseTest, ReadingFailuresOfTheCloudKeys) {
  const json base = written(*cloudStudyIn(StudyState::Completed));
  struct Case {
    const char* name;
    json document;
    const char* kind;
    const char* text;
  };
  // The first cases damage one key each. The last ones remove two keys, and the error names
  // whichever is read first: without permissions and contextInfo it is contextInfo. Together they
  // fix the order as the study base keys, versionInfo, contextInfo, permissions and state. The
  // cloud version that holds nothing but a wrong genericFields fails on the type of that field,
  // not on the other keys it lacks.
  const std::vector<Case> cases = {
      {"state a number", with(base, "state", 25), "json.type_error",
       "[json.exception.type_error.302] type must be string, but is number"},
      {"state missing", without(base, {"state"}), "json.out_of_range",
       "[json.exception.out_of_range.403] key 'state' not found"},
      {"cloud version missing", without(base, {"versionInfo"}), "json.out_of_range",
       "[json.exception.out_of_range.403] key 'versionInfo' not found"},
      {"cloud version with generic fields not an object",
       with(base, "versionInfo", {{"genericFields", 1}}), "json.type_error",
       "[json.exception.type_error.302] type must be object, but is number"},
      {"context missing", without(base, {"contextInfo"}), "json.out_of_range",
       "[json.exception.out_of_range.403] key 'contextInfo' not found"},
      {"context not a text", with(base, "contextInfo", false), "json.type_error",
       "[json.exception.type_error.302] type must be string, but is boolean"},
      {"permissions missing", without(base, {"permissions"}), "json.out_of_range",
       "[json.exception.out_of_range.403] key 'permissions' not found"},
      {"permissions not an array", with(base, "permissions", "read"), "json.type_error",
       "[json.exception.type_error.302] type must be array, but is string"},
      {"solver version missing", without(base, {"ovVersionInfo"}), "json.out_of_range",
       "[json.exception.out_of_range.403] key 'ovVersionInfo' not found"},
      {"study base keys before cloud keys", without(base, {"state", "unitSystem"}),
       "json.out_of_range", "[json.exception.out_of_range.403] key 'unitSystem' not found"},
      {"cloud version before context", without(base, {"contextInfo", "versionInfo"}),
       "json.out_of_range", "[json.exception.out_of_range.403] key 'versionInfo' not found"},
      {"context before permissions", without(base, {"permissions", "contextInfo"}),
       "json.out_of_range", "[json.exception.out_of_range.403] key 'contextInfo' not found"},
      {"permissions before state", without(base, {"state", "permissions"}), "json.out_of_range",
       "[json.exception.out_of_range.403] key 'permissions' not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reading directly lets the JSON library's exception through with its own type.
    EXPECT_EQ(thrown([&] { BrevantStudyBase::create(c.document); }),
              std::string(c.kind) + ": " + c.text);
    // Reading through fromJSON turns the same failure into an Exception 13 that names the class.
    // The library's text is kept behind that prefix, but its exception type is no longer visible
    // to the caller.
    EXPECT_EQ(thrown([&] { JsonSerializable::fromJSON(c.document); }),
              std::string("Exception 13: For Class: BrevantStudyBase Error: ") + c.text);
  }
}

TEST(BrevantStudyBaseTest, StateTextsAreReadThroughTheConversion) {
  const json base = written(*cloudStudyIn(StudyState::Completed));
  struct Case {
    const char* text;
    StudyState state;
  };
  // An empty text is the one case here that gives Unknown. Case matters: FINISHED maps to
  // Completed, while Finished is not recognised and falls back to Created like any other unmapped
  // text.
  const std::vector<Case> cases = {
      {"", StudyState::Unknown},
      {"FINISHED", StudyState::Completed},
      {"Finished", StudyState::Created},
      {"no such state", StudyState::Created},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BrevantStudyBase::create(with(base, "state", c.text))->getState(), c.state);
  }
}

// A host's cloud study builds the virtual bases itself and hands its values
// to the value constructor, then keeps fetched values through the setters.
class HostStudyBase : public Impl::BrevantStudyBase {
 public:
  // In C++ the most derived class constructs the virtual bases, and since none is named here they
  // are default-constructed. Whatever initialisers Impl::BrevantStudyBase has for them are
  // skipped, so its value constructor must store the values in some other way for them to arrive
  // in a derived study.
  HostStudyBase()
      : Impl::BrevantStudyBase("", "", "Host", sampleOrvaneVersion(), sampleClientVersion(),
                               sampleTags(), {"a", "b"}, StudyUnitsSystem::NONE_UNITS,
                               StudyState::Queued, sampleCloudVersion(), {"read"}, "ctx") {}
  // Opens the protected setters to the test, as a host's own class would use them.
  void store(StudyState value, const std::vector<std::string>& list) {
    setState(value);
    setPermissions(list);
  }
};

// Checks each argument after construction as a base. The empty GUID matters most: it must replace
// whatever the default-constructed base started with, and a constructor that treated empty as "not
// given" would fail here.
TEST(BrevantStudyBaseTest, ValueConstructorStoresEveryArgumentAlsoAsABase) {
  HostStudyBase study;
  EXPECT_EQ(study.getGUID(), "");
  EXPECT_EQ(study.getName(), "Host");
  EXPECT_EQ(study.getStateGUID(), "");
  EXPECT_EQ(study.getOrvaneVersion(), sampleOrvaneVersion());
  EXPECT_EQ(json(study.getClientVersion()), json(sampleClientVersion()));
  EXPECT_EQ(study.getCompatibilityTags(), sampleTags());
  EXPECT_EQ(study.getAnalysisTypes(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(study.getUnitsSystem(), StudyUnitsSystem::NONE_UNITS);
  EXPECT_EQ(study.getState(), StudyState::Queued);
  EXPECT_EQ(json(study.getVersionInfo()), json(sampleCloudVersion()));
  EXPECT_EQ(study.getPermissions(), (std::vector<std::string>{"read"}));
  EXPECT_EQ(study.getContextInfo(), "ctx");
  // The derived class does not override the type name, so its documents carry the class of its
  // base and are read back as that.
  EXPECT_STREQ(study.getJSONType(), "BrevantStudyBase");

  // The new permissions replace the old list and are not added to it: "read" is gone afterwards.
  study.store(StudyState::Failed, {"write", "share"});
  EXPECT_EQ(study.getState(), StudyState::Failed);
  EXPECT_EQ(study.getPermissions(), (std::vector<std::string>{"write", "share"}));
}

// The shared helper gets two functions: one builds a fresh study, the other turns a study into a
// text by which copies and moves are compared with it.
TEST(BrevantStudyBaseTest, CopiesAndMovesKeepEveryLayer) {
  Testing::expectCopiesAndMovesKeepEverything<Impl::BrevantStudyBase>(
      [] {
        auto study = std::make_unique<Impl::BrevantStudyBase>(
            "C1", "s1", "Wing", sampleOrvaneVersion(), sampleClientVersion(), sampleTags(),
            std::vector<std::string>{"static"}, StudyUnitsSystem::SI_UNITS, StudyState::Running,
            sampleCloudVersion(), std::vector<std::string>{"read"}, "ctx");
        // Adding a field and removing it again leaves no trace among the fields but sets the
        // removed flag. That gives the flag a value other than its initial one, so a copy or move
        // that forgot it would show in the text below.
        study->addGenericField("gone", 1);
        study->removeGenericField("gone");
        return study;
      },
      [](Impl::BrevantStudyBase& study) {
        // The state is compared as held: Running would not survive a read.
        return written(study).dump() + (study.isFieldRemoved() ? " removed " : " not removed ") +
               std::to_string(static_cast<int>(study.getState()));
      });
}

}  // namespace
}  // namespace Brevant
