// The client study: its defaults, what its value constructors store (also in
// a host's subclass), files, viewables, variations and local results, the
// cases it yields, its JSON (the study base only) and what its copies and
// moves keep.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>

#include <brevant/foundation/StudyParameter.h>
#include <brevant/foundation/Value.h>
#include <brevant/studies/ClientConfiguration.h>
#include <brevant/studies/impl/ClientStudy.h>
#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/StudyCase.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionList.h>
#include <ov/Builder.h>

#include "studies/StudyFixtures.h"

namespace Brevant {
namespace {

using Testing::kClientVersionText;
using Testing::makeModel;
using Testing::readStudy;
using Testing::sampleClientVersion;
using Testing::sampleOrvaneVersion;
using Testing::sampleTags;
using Testing::streamed;
using Testing::written;

using Variations = std::vector<std::shared_ptr<StudyVariation>>;

// Builds a list that varies one integer parameter, in the order given. The GUID comes from the
// name alone: numbers("a", {1, 2}) has GUID "guid-a", name "a" and the values 1 and 2 placed at
// ValueLoc("a"), so two lists made with the same name share a GUID though they are distinct
// objects.
std::shared_ptr<ParameterVariationList> numbers(const std::string& name,
                                                std::initializer_list<int> values) {
  std::vector<std::shared_ptr<Value>> made;
  for (int v : values) made.push_back(Value::create(v));
  return ParameterVariationList::create(
      "guid-" + name, name,
      StudyParameter::create(name, OV::ParameterType::Int, "", {ValueLoc(name)}), made);
}

/// Each case as its name and its parameter values, "StudyCase_0:a=1,b=3".
std::vector<std::string> describeCases(const std::vector<std::shared_ptr<StudyCase>>& cases) {
  std::vector<std::string> texts;
  for (const auto& studyCase : cases) {
    std::string text = studyCase->getName() + ":";
    for (const auto& value : studyCase->getParameterValues()) {
      // The colon after the case name is the last character only until the first value is added,
      // so this puts a comma before each later value: "StudyCase_0:" becomes "StudyCase_0:a=1",
      // then "StudyCase_0:a=1,b=3".
      if (text.back() != ':') text += ",";
      text += value->getName() + "=" + value->getValue()->getJSON().dump();
    }
    texts.push_back(std::move(text));
  }
  return texts;
}

// Turns an object's identity into text, so that a description made of strings can tell a shared
// child from an equal clone. The result is meaningful only within one run and while the object is
// alive.
std::string address(const void* pointer) {
  return std::to_string(reinterpret_cast<std::uintptr_t>(pointer));
}

TEST(ClientStudyTest, DefaultHasAFreshIdentityAndStateAndNothingElse) {
  Impl::ClientStudy study;
  // A second instance is needed because a generated GUID can't be compared with a fixed text; that
  // it differs between two studies is what shows it to be fresh.
  const Impl::ClientStudy other;
  EXPECT_FALSE(study.getGUID().empty());
  EXPECT_NE(study.getGUID(), other.getGUID());
  EXPECT_EQ(study.getName(), "");
  EXPECT_FALSE(study.getStateGUID().empty());
  EXPECT_NE(study.getStateGUID(), study.getGUID());
  EXPECT_NE(study.getStateGUID(), other.getStateGUID());
  EXPECT_EQ(study.getUnitsSystem(), StudyUnitsSystem::OV_UNITS);
  EXPECT_TRUE(study.getAnalysisTypes().empty());
  EXPECT_TRUE(study.getVariations().empty());
  EXPECT_EQ(study.getModel(), nullptr);
  EXPECT_TRUE(study.getSpec().isNull());
  EXPECT_EQ(study.getClientConfiguration(), nullptr);
  EXPECT_TRUE(study.getLocalResults().empty());
  EXPECT_TRUE(study.getAttachedFiles().empty());
  EXPECT_TRUE(study.getViewables().empty());
  EXPECT_TRUE(study.getStudyCases().empty());
}

TEST(ClientStudyTest, ValueConstructorStoresItsArgumentsAndFillsOnlyTheDefaults) {
  // Declared ahead of the specification and the studies that use it, so it is destroyed after
  // them.
  OV::Orvane root;
  const OV::Spec spec = OV::Builder(root).makeSpec();
  const auto model = makeModel("M", "m.prt");
  struct Case {
    const char* name;
    std::string guid;
    std::string stateGUID;
    StudyUnitsSystem units;
    // A generated state GUID can't be listed in the table, so this flag replaces the comparison
    // with c.stateGUID by a check that the study has some state GUID.
    bool freshState;
    // Differs from `units` in one row only: NONE_UNITS is stored as OV_UNITS, while SI, imperial
    // and OV units come back as given.
    StudyUnitsSystem expectedUnits;
  };
  const std::vector<Case> cases = {
      {"given state, SI kept", "G", "st", StudyUnitsSystem::SI_UNITS, false,
       StudyUnitsSystem::SI_UNITS},
      {"empty state gets a fresh one", "G", "", StudyUnitsSystem::IMPERIAL_UNITS, true,
       StudyUnitsSystem::IMPERIAL_UNITS},
      {"no units become the solver's", "G", "st", StudyUnitsSystem::NONE_UNITS, false,
       StudyUnitsSystem::OV_UNITS},
      {"the solver's units kept", "G", "st", StudyUnitsSystem::OV_UNITS, false,
       StudyUnitsSystem::OV_UNITS},
      {"empty GUID stays empty", "", "st", StudyUnitsSystem::SI_UNITS, false,
       StudyUnitsSystem::SI_UNITS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The analysis type is passed twice on purpose: the getter must return both entries, so a
    // constructor that dropped duplicates would fail below.
    Impl::ClientStudy study(c.guid, c.stateGUID, "Bracket", sampleOrvaneVersion(),
                            sampleClientVersion(), sampleTags(), {"static", "static"}, model, spec,
                            c.units);
    EXPECT_EQ(study.getGUID(), c.guid);
    EXPECT_EQ(study.getName(), "Bracket");
    if (c.freshState) {
      EXPECT_FALSE(study.getStateGUID().empty());
    } else {
      EXPECT_EQ(study.getStateGUID(), c.stateGUID);
    }
    EXPECT_EQ(study.getUnitsSystem(), c.expectedUnits);
    EXPECT_EQ(study.getOrvaneVersion(), sampleOrvaneVersion());
    // Compared through their JSON form, so only what that conversion writes takes part in the
    // comparison.
    EXPECT_EQ(json(study.getClientVersion()), json(sampleClientVersion()));
    EXPECT_EQ(study.getCompatibilityTags(), sampleTags());
    EXPECT_EQ(study.getAnalysisTypes(), (std::vector<std::string>{"static", "static"}));
    EXPECT_EQ(study.getModel(), model);
    EXPECT_EQ(study.getSpec().getHandle(), spec.getHandle());
    EXPECT_TRUE(study.getVariations().empty());
    EXPECT_TRUE(study.getGenericFields().empty());
  }
}

// The arguments of a value constructor, for a study and its host subclasses.
struct StudyArguments {
  std::string guid;
  std::string stateGUID;
  std::string name;
  std::vector<std::string> analysisTypes;
  std::shared_ptr<ClientModel> model;
  OV::Spec spec;
  StudyUnitsSystem units;
};

// A host's subclass that calls only the public value constructor.
class ValueOnlyStudy : public Impl::ClientStudy {
 public:
  // In C++ the most derived class builds the virtual bases. This one doesn't name them, so they
  // are default-constructed and any initializers ClientStudy has for them are skipped. The GUID,
  // name, units and the rest can therefore reach the bases only if ClientStudy's constructor
  // stores them after the bases exist.
  explicit ValueOnlyStudy(const StudyArguments& a)
      : Impl::ClientStudy(a.guid, a.stateGUID, a.name, sampleOrvaneVersion(), sampleClientVersion(),
                          sampleTags(), a.analysisTypes, a.model, a.spec, a.units) {}
};

// One that calls the protected one and sets the model and specification after.
class ProtectedValueStudy : public Impl::ClientStudy {
 public:
  // The overload without a model and a specification leaves both to the body, which runs once the
  // ClientStudy part is complete. The virtual bases are default-constructed here too, as they are
  // not named.
  explicit ProtectedValueStudy(const StudyArguments& a)
      : Impl::ClientStudy(a.guid, a.stateGUID, a.name, sampleOrvaneVersion(), sampleClientVersion(),
                          sampleTags(), a.analysisTypes, a.units) {
    setModel(a.model);
    setSpec(a.spec);
  }
};

// One that builds the virtual bases itself from the same arguments.
class BasesBuildingStudy : public Impl::ClientStudy {
 public:
  // The virtual bases are built first, from these arguments, and then ClientStudy receives the
  // same ones again. Its constructor has to replace what the bases hold, not add to it: appending
  // {"static", "static", "modal"} a second time would leave six analysis types in place of three.
  explicit BasesBuildingStudy(const StudyArguments& a)
      : Impl::GenerativeSetup(a.guid, a.name, sampleOrvaneVersion(), sampleClientVersion(),
                              sampleTags()),
        Impl::GenerativeStudyBase(a.guid, a.stateGUID, a.name, sampleOrvaneVersion(),
                                  sampleClientVersion(), sampleTags(), a.analysisTypes, a.units),
        Impl::ClientStudy(a.guid, a.stateGUID, a.name, sampleOrvaneVersion(), sampleClientVersion(),
                          sampleTags(), a.analysisTypes, a.model, a.spec, a.units) {}
};

TEST(ClientStudyTest, AHostSubclassKeepsEveryArgumentOfTheValueConstructor) {
  OV::Orvane root;
  const OV::Spec spec = OV::Builder(root).makeSpec();
  const auto model = makeModel("M", "m.prt");
  using Make = std::function<std::shared_ptr<Impl::ClientStudy>(const StudyArguments&)>;
  const std::vector<std::pair<const char*, Make>> subclasses = {
      {"value constructor only",
       [](const StudyArguments& a) { return std::make_shared<ValueOnlyStudy>(a); }},
      {"protected value constructor",
       [](const StudyArguments& a) { return std::make_shared<ProtectedValueStudy>(a); }},
      {"virtual bases built by the subclass",
       [](const StudyArguments& a) { return std::make_shared<BasesBuildingStudy>(a); }},
  };
  // The second row uses the empty or null form of each argument except the state GUID. An empty
  // state GUID would be replaced by a different generated one in each study, and the documents
  // compared below could then never match.
  const std::vector<StudyArguments> arguments = {
      {"S1",
       "state-1",
       "Bracket",
       {"static", "static", "modal"},
       model,
       spec,
       StudyUnitsSystem::SI_UNITS},
      {"", "state-2", "", {}, nullptr, OV::Spec(), StudyUnitsSystem::NONE_UNITS},
  };
  for (const auto& [subclass, make] : subclasses) {
    for (const StudyArguments& a : arguments) {
      SCOPED_TRACE(std::string(subclass) + ", study \"" + a.guid + "\"");
      // The reference: here ClientStudy is itself the most derived class, so its own initializers
      // for the virtual bases do run.
      const Impl::ClientStudy direct(a.guid, a.stateGUID, a.name, sampleOrvaneVersion(),
                                     sampleClientVersion(), sampleTags(), a.analysisTypes, a.model,
                                     a.spec, a.units);
      const std::shared_ptr<Impl::ClientStudy> study = make(a);
      // The document covers what the study base writes. The model and the specification are not
      // part of it, which is why they are compared separately below.
      EXPECT_EQ(written(*study).dump(), written(direct).dump());
      EXPECT_EQ(study->getAnalysisTypes(), a.analysisTypes);
      EXPECT_EQ(study->getModel(), a.model);
      EXPECT_EQ(study->getSpec().getHandle(), a.spec.getHandle());
      EXPECT_TRUE(study->getGenericFields().empty());
    }
  }
  // An empty state GUID is given a fresh one in a subclass as well.
  StudyArguments fresh = arguments.front();
  fresh.stateGUID = "";
  for (const auto& [subclass, make] : subclasses) {
    SCOPED_TRACE(subclass);
    const std::shared_ptr<Impl::ClientStudy> study = make(fresh);
    EXPECT_FALSE(study->getStateGUID().empty());
    // A second study made from the same arguments must get another state GUID, which rules out a
    // constant or one derived from the arguments.
    EXPECT_NE(study->getStateGUID(), make(fresh)->getStateGUID());
  }
}

TEST(ClientStudyTest, AttachingUnderANameStoresOnePathPerName) {
  // The member calls are wrapped so that the same steps run on files and on viewables; `other`
  // reads the map that the attach call must leave untouched.
  struct Case {
    const char* name;
    std::function<void(Impl::ClientStudy&, std::string, std::string)> attach;
    std::function<std::map<std::string, std::string>(const Impl::ClientStudy&)> get;
    std::function<std::map<std::string, std::string>(const Impl::ClientStudy&)> other;
  };
  const std::vector<Case> cases = {
      {"files", [](auto& s, auto n, auto p) { s.attachFile(n, p); },
       [](const auto& s) { return s.getAttachedFiles(); },
       [](const auto& s) { return s.getViewables(); }},
      {"viewables", [](auto& s, auto n, auto p) { s.attachViewable(n, p); },
       [](const auto& s) { return s.getViewables(); },
       [](const auto& s) { return s.getAttachedFiles(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Impl::ClientStudy study;
    c.attach(study, "b", "/first");
    c.attach(study, "a", "/a");
    c.attach(study, "b", "/second");
    // Attaching "b" again replaces "/first" with "/second" and raises no error, so two entries
    // remain after three calls.
    EXPECT_EQ(c.get(study), (std::map<std::string, std::string>{{"a", "/a"}, {"b", "/second"}}));
    EXPECT_TRUE(c.other(study).empty());
  }
}

TEST(ClientStudyTest, AddingSkipsNullsAndKeepsOrderAndDuplicates) {
  Impl::ClientStudy study;
  const auto first = numbers("a", {1});
  const auto second = numbers("b", {2});
  study.addVariation(first);
  study.addVariation(nullptr);
  study.addVariation(second);
  study.addVariation(first);
  // The null leaves no gap, and the list added twice appears twice: entries are not merged by
  // identity or by GUID.
  EXPECT_EQ(study.getVariations(), (Variations{first, second, first}));

  study.addLocalResult(nullptr);
  EXPECT_TRUE(study.getLocalResults().empty());
}

TEST(ClientStudyTest, SettersReplaceAndAcceptNull) {
  OV::Orvane root;
  const OV::Spec spec = OV::Builder(root).makeSpec();
  Impl::ClientStudy study;
  const auto model = makeModel("M", "m.prt");
  const auto configuration = ClientConfiguration::create(MachineInfo{});

  study.setName("Renamed");
  study.setModel(model);
  study.setSpec(spec);
  study.setClientConfiguration(configuration);
  EXPECT_EQ(study.getName(), "Renamed");
  EXPECT_EQ(study.getModel(), model);
  EXPECT_EQ(study.getSpec().getHandle(), spec.getHandle());
  EXPECT_EQ(study.getClientConfiguration(), configuration);

  // Null, or a default-constructed specification, clears the earlier value; the setters don't
  // treat it as a request to keep what is there.
  study.setModel(nullptr);
  study.setSpec(OV::Spec());
  study.setClientConfiguration(nullptr);
  EXPECT_EQ(study.getModel(), nullptr);
  EXPECT_TRUE(study.getSpec().isNull());
  EXPECT_EQ(study.getClientConfiguration(), nullptr);
}

TEST(ClientStudyTest, YieldsTheCasesOfItsVariationsAfreshOnEveryCall) {
  Impl::ClientStudy study;
  study.addVariation(numbers("a", {1, 2}));
  study.addVariation(numbers("b", {3, 4, 5}));

  const auto cases = study.getStudyCases();
  // Two values times three give six cases, and the variation added first changes fastest. With
  // zero-based positions, the case number is a's position plus 2 times b's: a=2 is position 1 and
  // b=4 is position 1, which gives StudyCase_3.
  EXPECT_EQ(describeCases(cases),
            (std::vector<std::string>{"StudyCase_0:a=1,b=3", "StudyCase_1:a=2,b=3",
                                      "StudyCase_2:a=1,b=4", "StudyCase_3:a=2,b=4",
                                      "StudyCase_4:a=1,b=5", "StudyCase_5:a=2,b=5"}));
  const auto again = study.getStudyCases();
  ASSERT_EQ(again.size(), cases.size());
  // `cases` still holds the first results, so a new object can't happen to reuse one of their
  // addresses and make this comparison misleading.
  EXPECT_NE(again[0], cases[0]);
  EXPECT_NE(again[0]->getGUID(), cases[0]->getGUID());
}

TEST(ClientStudyTest, EachOptionOfATopLevelListIsACaseOfItsOwn) {
  Impl::ClientStudy study;
  study.addVariation(
      VariationOptionList::create("L", "Material",
                                  {VariationOption::create("steel", "Steel", "", ""),
                                   VariationOption::create("alu", "Aluminium", "", "")},
                                  "", ""));
  const auto cases = study.getStudyCases();
  // Stops the test if the count is wrong, since the lines below index into the vector.
  ASSERT_EQ(cases.size(), 2u);
  EXPECT_EQ(cases[0]->getName(), "StudyCase_0");
  EXPECT_EQ(cases[1]->getName(), "StudyCase_1");
}

// A study whose variations come from elsewhere, as a cloud study's or an
// update's do.
class OverridingStudy : public Impl::ClientStudy {
 public:
  // Makes a new list object on each call, so a caller that asks twice gets equal values but
  // different objects. The variations stored by addVariation are ignored.
  std::vector<std::shared_ptr<StudyVariation>> getVariations() override {
    ++calls;
    return {numbers("x", {7, 8, 9})};
  }
  int calls = 0;
};

TEST(ClientStudyTest, CasesComeFromTheOverridingGetVariations) {
  OverridingStudy study;
  // This stored variation must not show up: if the cases were made from the stored list and not
  // through the virtual call, they would read a=1 and a=2.
  study.addVariation(numbers("a", {1, 2}));
  GenerativeStudy& asInterface = study;
  EXPECT_EQ(describeCases(asInterface.getStudyCases()),
            (std::vector<std::string>{"StudyCase_0:x=7", "StudyCase_1:x=8", "StudyCase_2:x=9"}));
  // The whole set of cases has to come from a single call, so that all of them refer to the same
  // variation objects.
  EXPECT_EQ(study.calls, 1);
}

TEST(ClientStudyTest, WritesOnlyTheStudyBaseDocument) {
  OV::Orvane root;
  auto study = std::make_shared<Impl::ClientStudy>(
      "S1", "state-1", "Bracket", sampleOrvaneVersion(), sampleClientVersion(), sampleTags(),
      std::vector<std::string>{"static", "modal"}, makeModel("M", "m.prt"),
      OV::Builder(root).makeSpec(), StudyUnitsSystem::SI_UNITS);
  // Of the things added from here on, only the generic field appears in the expected text. The
  // variation, file, viewable and configuration, like the model and specification passed above,
  // leave no trace in it.
  study->addGenericField("note", "x");
  study->addVariation(numbers("a", {1}));
  study->attachFile("f", "/f");
  study->attachViewable("v", "/v");
  study->setClientConfiguration(ClientConfiguration::create(MachineInfo{}));

  // The comparison is on exact text, so key order and the four-space indentation count as well.
  // The class entry names the study base and not the client study, which fits the type the
  // document reads back as in the next test.
  EXPECT_EQ(streamed(study), std::string(R"({
    "_s11n_class_": "GenerativeStudyBase",
    "analysisTypes": [
        "static",
        "modal"
    ],
    "clientVersionInfo": )") + kClientVersionText +
                                 R"(,
    "compatibilityTags": {
        "k": "v"
    },
    "genericFields": {
        "note": "x"
    },
    "guid": "S1",
    "name": "Bracket",
    "ovVersionInfo": {
        "build": "b7",
        "major": 2,
        "minor": 5,
        "patch": 1
    },
    "stateGUID": "state-1",
    "unitSystem": "SI_UNITS"
})");
}

TEST(ClientStudyTest, ItsDocumentReadsBackAsAPlainStudyBase) {
  auto study = std::make_shared<Impl::ClientStudy>(
      "S1", "state-1", "Bracket", sampleOrvaneVersion(), sampleClientVersion(), sampleTags(),
      std::vector<std::string>{"static"}, nullptr, OV::Spec(), StudyUnitsSystem::IMPERIAL_UNITS);
  study->addGenericField("note", "x");
  study->addVariation(numbers("a", {1}));

  const auto read = readStudy(streamed(study));
  ASSERT_NE(std::dynamic_pointer_cast<Impl::GenerativeStudyBase>(read), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<ClientStudy>(read), nullptr);
  // The documents can be equal although the variation is lost on reading, because it was never
  // written.
  EXPECT_EQ(written(*read), written(*study));
  EXPECT_EQ(read->getStateGUID(), "state-1");

  // The setter stores an empty state GUID as it is, without generating one as the value
  // constructor does. Reading such a document gives "-1", so an empty state does not survive the
  // round trip.
  study->setStateGUID("");
  EXPECT_EQ(readStudy(streamed(study))->getStateGUID(), "-1");
}

TEST(ClientStudyTest, CopiesAndMovesKeepEveryLayerAndShareTheChildren) {
  OV::Orvane root;
  const OV::Spec spec = OV::Builder(root).makeSpec();
  const auto model = makeModel("M", "m.prt");
  const auto variation = numbers("a", {1});
  const auto configuration = ClientConfiguration::create(MachineInfo{});
  // The first function makes a new study on each call, but always around the same captured model,
  // specification, variation and configuration. The second describes a study as text, so equal
  // texts mean that the values are kept and the children are shared.
  Testing::expectCopiesAndMovesKeepEverything<Impl::ClientStudy>(
      [&] {
        auto study = std::make_unique<Impl::ClientStudy>(
            "S1", "state-1", "Bracket", sampleOrvaneVersion(), sampleClientVersion(), sampleTags(),
            std::vector<std::string>{"static"}, model, spec, StudyUnitsSystem::SI_UNITS);
        // Adding a field and removing it leaves no field behind but sets the removed mark, a piece
        // of state that has to be carried over by copies and moves too.
        study->addGenericField("gone", 1);
        study->removeGenericField("gone");
        study->addVariation(variation);
        study->attachFile("f", "/f");
        study->attachViewable("v", "/v");
        study->setClientConfiguration(configuration);
        return study;
      },
      [](Impl::ClientStudy& study) {
        std::string text = written(study).dump();
        text += study.isFieldRemoved() ? " removed" : " not removed";
        // Addresses are used here because a copy that cloned its variations would have the same
        // values and go unnoticed.
        for (const auto& v : study.getVariations()) text += " variation " + address(v.get());
        text += " model " + address(study.getModel().get());
        text += " configuration " + address(study.getClientConfiguration().get());
        // The handle is paired with the root it belongs to, so a specification with the same
        // handle number under another root would not pass as equal.
        text += " spec " + std::to_string(study.getSpec().getHandle()) + "@" +
                address(study.getSpec().getRoot());
        text += " files " + json(study.getAttachedFiles()).dump();
        text += " viewables " + json(study.getViewables()).dump();
        return text;
      });
}

TEST(ClientStudyTest, CopiesAndMovesDoNotRunTheDefaults) {
  Impl::ClientStudy source;
  // Both values are ones the value constructor would replace. If copying or moving applied those
  // defaults again, the result would have a generated state GUID and OV_UNITS.
  source.setStateGUID("");
  source.setUnitsSystem(StudyUnitsSystem::NONE_UNITS);
  const Impl::ClientStudy copy(source);
  EXPECT_EQ(copy.getStateGUID(), "");
  EXPECT_EQ(copy.getUnitsSystem(), StudyUnitsSystem::NONE_UNITS);
  // Starts with a generated state GUID and OV_UNITS, so the assignment has to overwrite both with
  // the empty text and NONE_UNITS. The copy above is taken first because `source` is not to be
  // relied on once it has been moved from.
  Impl::ClientStudy moved;
  moved = std::move(source);
  EXPECT_EQ(moved.getStateGUID(), "");
  EXPECT_EQ(moved.getUnitsSystem(), StudyUnitsSystem::NONE_UNITS);
}

}  // namespace
}  // namespace Brevant
