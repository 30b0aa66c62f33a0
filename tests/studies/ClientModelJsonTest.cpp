// Documents of client models: the exact full and shallow documents, how a
// tree is rebuilt from a full document, the keys it requires, documents
// refused for their names (missing or forming a cycle), what is written for
// a dependency renamed after it was added, the refusal of two dependencies
// that carry one file name, and a host model written with the dependencies it
// answers.
#include <gtest/gtest.h>

#include <sstream>

#include <brevant/foundation/Value.h>
#include <brevant/studies/Streams.h>
#include <brevant/studies/impl/ClientModel.h>

#include "studies/ModelFixtures.h"

namespace Brevant {
namespace {

using Testing::link;
using Testing::makeModel;
using Testing::thrown;
using Testing::written;

// Writes client models to JSON and reads them back, comparing exact text and exact error messages.
// Much of it starts from one chain of three models, built by threeLevels() and spelled out in
// kThreeLevels, so a change to one needs the same change in the other. Documents are read directly
// with ClientModel::create and through JsonSerializable::fromJSON, which finds the class from
// "_s11n_class_" and turns a failure into Exception 13. Failures are compared as the text that
// thrown() returns, which is "none" when nothing was thrown.
std::shared_ptr<Impl::ClientModel> impl(const std::shared_ptr<ClientModel>& model) {
  return std::dynamic_pointer_cast<Impl::ClientModel>(model);
}

// A depends on B, B on C.
std::shared_ptr<ClientModel> threeLevels() {
  // A carries tags and PLM details, B a generic field, and C neither, with an empty state GUID.
  // The expected text thus shows both sides of each rule: "plmDetails" and "genericFields" are
  // left out when there is nothing to write, while empty tags and an empty state GUID still
  // appear.
  const auto a = ClientModel::create("ga", "A", "sa", "a.prt", {{"cad", "x"}},
                                     ClientModelPLMDetails::create("P", "r1", "i1", false));
  const auto b = ClientModel::create("gb", "B", "sb", "b.prt", {}, nullptr);
  b->addGenericField("k", 1);
  const auto c = ClientModel::create("gc", "C", "", "c.prt", {}, nullptr);
  link(b, c);
  link(a, b);
  return a;
}

// The dependencies are flat: C stands beside B in the root's "dependencies", not inside B. The
// entries have no "dependencies" of their own and give their links as file names in
// "dependencyNames". Keys come in alphabetical order, so a new key must be inserted at its sorted
// place here.
constexpr const char* kThreeLevels =
    R"({"_s11n_class_":"ClientModel","compatibilityTags":{"cad":"x"},"dependencies":{)"
    R"("b.prt":{"_s11n_class_":"ClientModel","compatibilityTags":{},"dependencyNames":["c.prt"],)"
    R"("filename":"b.prt","genericFields":{"k":1},"guid":"gb","name":"B","stateGUID":"sb"},)"
    R"("c.prt":{"_s11n_class_":"ClientModel","compatibilityTags":{},"dependencyNames":[],)"
    R"("filename":"c.prt","guid":"gc","name":"C","stateGUID":""}},"dependencyNames":["b.prt"],)"
    R"("filename":"a.prt","guid":"ga","name":"A","plmDetails":{"_s11n_class_":"ClientModelPLMDetails",)"
    R"("iterationId":"i1","modifiedLocally":false,"name":"P","revisionId":"r1"},"stateGUID":"sa"})";

TEST(ClientModelJsonTest, TheFullDocumentHoldsEveryDependencyOnce) {
  EXPECT_EQ(written(*threeLevels()).dump(), kThreeLevels);
  // A model with nothing below it still writes an empty "dependencies" and "dependencyNames",
  // because reading requires both keys. The name equals the GUID since makeModel was given no
  // separate name.
  EXPECT_EQ(written(*makeModel("g", "f.prt")).dump(),
            R"({"_s11n_class_":"ClientModel","compatibilityTags":{},"dependencies":{},)"
            R"("dependencyNames":[],"filename":"f.prt","guid":"g","name":"g","stateGUID":""})");
}

TEST(ClientModelJsonTest, TheShallowDocumentHoldsTheModelsOwnKeys) {
  const auto a = threeLevels();
  // The stale key proves that toJSONShallow replaces the target's content instead of merging into
  // it: "old" is absent from the text expected below.
  json target = {{"old", 1}};
  a->toJSONShallow(target, false);
  EXPECT_EQ(
      target.dump(),
      R"({"_s11n_class_":"ClientModel","compatibilityTags":{"cad":"x"},"filename":"a.prt",)"
      R"("guid":"ga","name":"A","plmDetails":{"_s11n_class_":"ClientModelPLMDetails",)"
      R"("iterationId":"i1","modifiedLocally":false,"name":"P","revisionId":"r1"},"stateGUID":"sa"})");
  // The second argument adds the names of the direct dependencies, but not their documents.
  a->toJSONShallow(target, true);
  EXPECT_EQ(target.at("dependencyNames").dump(), R"(["b.prt"])");
  EXPECT_FALSE(target.contains("dependencies"));

  // A shallow document cannot be read back as a tree.
  a->toJSONShallow(target, true);
  EXPECT_EQ(thrown([&] { ClientModel::create(target); }),
            "json.out_of_range: [json.exception.out_of_range.403] key 'dependencies' not found");
  // Writing again without names drops "dependencyNames" from the target. The empty "dependencies"
  // added next gets the reader past the key it missed before, so the missing names are now what it
  // reports.
  a->toJSONShallow(target, false);
  target["dependencies"] = json::object();
  EXPECT_EQ(thrown([&] { ClientModel::create(target); }),
            "json.out_of_range: [json.exception.out_of_range.403] key 'dependencyNames' not found");
}

TEST(ClientModelJsonTest, ReadingAFullDocumentRebuildsTheTree) {
  const auto original = threeLevels();
  const auto read = ClientModel::create(json::parse(kThreeLevels));
  EXPECT_EQ(read->getGUID(), "ga");
  EXPECT_EQ(read->getName(), "A");
  EXPECT_EQ(read->getStateGUID(), "sa");
  EXPECT_EQ(read->getFileName(), "a.prt");
  EXPECT_EQ(read->getCompatibilityTags(), (std::map<std::string, std::string>{{"cad", "x"}}));
  ASSERT_NE(read->getPLMDetails(), nullptr);
  EXPECT_EQ(read->getPLMDetails()->getRevisionId(), "r1");
  // Dependencies are keyed by file name, and each entry leads to its model through getModel().
  const auto b = read->getDependencies().at("b.prt")->getModel();
  EXPECT_EQ(b->getGenericFields().at("k"), 1);
  // Loading generic fields from a document must not count as having removed one.
  EXPECT_FALSE(b->isFieldRemoved());
  EXPECT_EQ(b->getDependencies().at("c.prt")->getModel()->getGUID(), "gc");
  // The two trees share no objects, so equal hashes show that both values come from the content
  // and not from object identity.
  EXPECT_EQ(read->getModelGUIDHash(), original->getModelGUIDHash());
  EXPECT_EQ(read->getStateHash(), original->getStateHash());
  EXPECT_EQ(written(*read).dump(), kThreeLevels);

  // Through the registry.
  const auto registered =
      std::dynamic_pointer_cast<ClientModel>(JsonSerializable::fromJSON(json::parse(kThreeLevels)));
  // fromJSON returns the base type, so the cast is what shows that the registry built a
  // ClientModel. A null here would mean an object of another class.
  ASSERT_NE(registered, nullptr);
  EXPECT_EQ(written(*registered).dump(), kThreeLevels);
}

TEST(ClientModelJsonTest, ASubModelListedByTwoModelsIsReadAsOneSharedModel) {
  // "b" is listed twice, and both B and C list "d". The entries are matched by "filename", not by
  // the upper-case name or GUID, and they need no "_s11n_class_" of their own.
  const json document = json::parse(R"({
    "_s11n_class_": "ClientModel", "name": "A", "guid": "A", "stateGUID": "", "filename": "a",
    "compatibilityTags": {}, "dependencyNames": ["b", "c", "b"],
    "dependencies": [
      {"name": "B", "guid": "B", "stateGUID": "", "filename": "b", "compatibilityTags": {},
       "dependencyNames": ["d"]},
      {"name": "C", "guid": "C", "stateGUID": "", "filename": "c", "compatibilityTags": {},
       "dependencyNames": ["d"]},
      {"name": "D", "guid": "D", "stateGUID": "", "filename": "d", "compatibilityTags": {},
       "dependencyNames": []}]})");
  const auto a = ClientModel::create(document);
  // Three names give two dependencies, because the repeated "b" falls on the same key.
  EXPECT_EQ(a->getDependencies().size(), 2u);
  const auto b = a->getDependencies().at("b")->getModel();
  const auto c = a->getDependencies().at("c")->getModel();
  // Comparing pointers, not content, shows that D was built once and shared. Two equal copies
  // would fail here.
  EXPECT_EQ(b->getDependencies().at("d")->getModel(), c->getDependencies().at("d")->getModel());
  // B counts once although it is listed twice; counted twice, it would cancel itself under XOR.
  // The models on the right have empty file names, so the file name takes no part in this hash.
  EXPECT_EQ(a->getModelGUIDHash(), makeModel("A", "")->getModelGUIDHash() ^
                                       makeModel("B", "")->getModelGUIDHash() ^
                                       makeModel("C", "")->getModelGUIDHash());
}

TEST(ClientModelJsonTest, FormsOfTheDependenciesMember) {
  // The object is left open on purpose: each case appends its two dependency members and the
  // closing brace.
  const std::string root =
      R"({"name":"R","guid":"R","stateGUID":"","filename":"r","compatibilityTags":{},)";
  const std::string child =
      R"({"name":"K","guid":"K","stateGUID":"","filename":"k","compatibilityTags":{},"dependencyNames":[]})";
  // Same file name as the root but another GUID, so the GUID returned tells which of the two
  // documents was used.
  const std::string rootAgain =
      R"({"name":"R2","guid":"R2","stateGUID":"","filename":"r","compatibilityTags":{},"dependencyNames":[]})";
  struct Case {
    const char* name;
    std::string document;
    std::string result;  // GUID of the model returned, or the error
  };
  // In the first case the key "zzz" differs from the file name "k", yet the name resolves, so the
  // entry's own "filename" decides. Null behaves like an empty collection: it is accepted when no
  // names are listed, and a listed "k" is then simply not found. The number 5 is instead treated
  // as something to look keys up in, which fails with a type error.
  const std::vector<Case> cases = {
      {"object, keys unused",
       root + R"("dependencyNames":["k"],"dependencies":{"zzz":)" + child + "}}", "R"},
      {"array", root + R"("dependencyNames":["k"],"dependencies":[)" + child + "]}", "R"},
      {"null", root + R"("dependencyNames":[],"dependencies":null})", "R"},
      {"an entry under the root's file name replaces it",
       root + R"("dependencyNames":[],"dependencies":[)" + rootAgain + "]}", "R2"},
      {"a value that is no document", root + R"("dependencyNames":[],"dependencies":5})",
       "json.type_error: [json.exception.type_error.304] cannot use at() with number"},
      {"null names no model", root + R"("dependencyNames":["k"],"dependencies":null})",
       "std::out_of_range: ClientModel::create: no model of the document has the file name \"k\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string result;
    const std::string error =
        thrown([&] { result = ClientModel::create(json::parse(c.document))->getGUID(); });
    // When create throws, result stays empty and the error text is compared; otherwise "none"
    // selects the GUID.
    EXPECT_EQ(error == "none" ? result : error, c.result);
  }
}

TEST(ClientModelJsonTest, RequiredKeysAndTheirTypes) {
  struct Case {
    const char* name;
    std::function<void(json&)> change;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"missing name", [](json& d) { d.erase("name"); },
       "json.out_of_range: [json.exception.out_of_range.403] key 'name' not found"},
      {"GUID as number", [](json& d) { d["guid"] = 5; },
       "json.type_error: [json.exception.type_error.302] type must be string, but is number"},
      {"generic fields as array", [](json& d) { d["genericFields"] = json::array(); },
       "json.type_error: [json.exception.type_error.302] type must be object, but is array"},
      {"missing file name", [](json& d) { d.erase("filename"); },
       "json.out_of_range: [json.exception.out_of_range.403] key 'filename' not found"},
      {"missing state", [](json& d) { d.erase("stateGUID"); },
       "json.out_of_range: [json.exception.out_of_range.403] key 'stateGUID' not found"},
      {"names as text", [](json& d) { d["dependencyNames"] = "b.prt"; },
       "json.type_error: [json.exception.type_error.302] type must be array, but is string"},
      {"name as number", [](json& d) { d["dependencyNames"] = {1}; },
       "json.type_error: [json.exception.type_error.302] type must be string, but is number"},
      {"missing tags", [](json& d) { d.erase("compatibilityTags"); },
       "json.out_of_range: [json.exception.out_of_range.403] key 'compatibilityTags' not found"},
      {"tag as number",
       [](json& d) {
         // The JSON library turns a braced list of pairs that start with a string into an object,
         // so this is {"a":1} and not an array. The failure is therefore about the tag's value,
         // unlike the next case, where the container itself has the wrong type.
         d["compatibilityTags"] = {{"a", 1}};
       },
       "json.type_error: [json.exception.type_error.302] type must be string, but is number"},
      {"tags as array", [](json& d) { d["compatibilityTags"] = json::array(); },
       "json.type_error: [json.exception.type_error.302] type must be object, but is array"},
      {"missing dependencies", [](json& d) { d.erase("dependencies"); },
       "json.out_of_range: [json.exception.out_of_range.403] key 'dependencies' not found"},
      {"dependency without state", [](json& d) { d["dependencies"]["b.prt"].erase("stateGUID"); },
       "json.out_of_range: [json.exception.out_of_range.403] key 'stateGUID' not found"},
      {"PLM details failing to read", [](json& d) { d["plmDetails"].erase("name"); },
       "Exception 13: For Class: ClientModelPLMDetails Error: [json.exception.out_of_range.403] "
       "key "
       "'name' not found"},
      {"PLM details of an unknown class",
       [](json& d) {
         // PLM details are looked up in the class registry too, so even a direct create fails with
         // Exception 13 here.
         d["plmDetails"] = {{"_s11n_class_", "Nope"}};
       },
       "Exception 13: Unknown class: Nope"},
      {"a name no model carries", [](json& d) { d["dependencyNames"].push_back("nowhere.prt"); },
       "std::out_of_range: ClientModel::create: no model of the document has the file name "
       "\"nowhere.prt\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parsed anew for each case, so that one change cannot leak into the next.
    json document = json::parse(kThreeLevels);
    c.change(document);
    // The registry's message keeps what follows the first ": " of the direct error.
    // "json.type_error: [json..." becomes "[json...", while "Exception 13: For Class:
    // ClientModelPLMDetails Error: ..." loses just "Exception 13: ", so that the final text names
    // both classes, the outer one first.
    EXPECT_EQ(thrown([&] { ClientModel::create(document); }), c.error);
    // Through the registry each becomes Exception 13 naming the class.
    EXPECT_EQ(
        thrown([&] { JsonSerializable::fromJSON(document); }),
        "Exception 13: For Class: ClientModel Error: " + c.error.substr(c.error.find(": ") + 2));
  }
}

TEST(ClientModelJsonTest, PLMDetailsOfAnotherClassAreLeftOut) {
  json document = json::parse(kThreeLevels);
  // Value is a registered class, so this reads without error but yields no PLM details. An
  // unregistered class name, by contrast, makes the whole read fail.
  Value::create(5)->toJSON(document["plmDetails"]);
  EXPECT_EQ(ClientModel::create(document)->getPLMDetails(), nullptr);
}

TEST(ClientModelJsonTest, DocumentsWhoseNamesFormACycleAreRefused) {
  // Both arguments are spliced in as raw JSON, so callers pass complete arrays such as ["a"]. The
  // root's file name is "r".
  const auto doc = [](const std::string& names, const std::string& dependencies) {
    return json::parse(
        R"({"_s11n_class_":"ClientModel","name":"R","guid":"R","stateGUID":"","filename":"r",)"
        R"("compatibilityTags":{},"dependencyNames":)" +
        names + R"(,"dependencies":)" + dependencies + "}");
  };
  // One text serves as name, GUID and file name, so the name quoted in an error identifies the
  // entry directly.
  const auto entry = [](const std::string& file, const std::string& names) {
    return R"({"name":")" + file + R"(","guid":")" + file + R"(","stateGUID":"","filename":")" +
           file + R"(","compatibilityTags":{},"dependencyNames":)" + names + "}";
  };
  struct Case {
    const char* name;
    json document;
    std::string error;
  };
  // The file name reported need not be the root's even when the root is on the cycle: r, a, b, c,
  // r is reported through "a". In the last case the root lists nothing, yet x and y are refused,
  // so the check also covers entries the root does not reach.
  const std::vector<Case> cases = {
      {"the root lists itself", doc(R"(["r"])", "[]"), "r"},
      {"two models list each other",
       doc(R"(["a"])", "[" + entry("a", R"(["b"])") + "," + entry("b", R"(["a"])") + "]"), "a"},
      {"a long way back to the root",
       doc(R"(["a"])", "[" + entry("a", R"(["b"])") + "," + entry("b", R"(["c"])") + "," +
                           entry("c", R"(["r"])") + "]"),
       "a"},
      {"a cycle no name of the root reaches",
       doc("[]", "[" + entry("x", R"(["y"])") + "," + entry("y", R"(["x"])") + "]"), "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message =
        "ClientModel::create: the dependency names form a cycle through \"" + c.error + "\"";
    EXPECT_EQ(thrown([&] { ClientModel::create(c.document); }), "std::logic_error: " + message);
    EXPECT_EQ(thrown([&] { JsonSerializable::fromJSON(c.document); }),
              "Exception 13: For Class: ClientModel Error: " + message);
  }
  // The same shapes without the closing name read.
  EXPECT_EQ(thrown([&] {
              // Here a lists b and b lists nothing, so the chain ends and the read succeeds.
              ClientModel::create(
                  doc(R"(["a"])", "[" + entry("a", R"(["b"])") + "," + entry("b", "[]") + "]"));
            }),
            "none");
}

// A host's class: a tree holding one is written through its whole document.
class HostModel : public Impl::ClientModel {
 public:
  using Impl::ClientModel::ClientModel;
};

TEST(ClientModelJsonTest, TwoDependenciesCarryingOneFileNameAreRefusedBeforeAnythingIsWritten) {
  // A links B ("b.prt") and C ("c.prt"), at the top or one level down below
  // M; C is then renamed. Taking B's file name, a document could keep only
  // one of them; any other name is the plain rename, written and read back.
  struct Tree {
    const char* name;
    bool below;
    bool hostClass;
    const char* newName;
    const char* refused;  // the model named, "" when nothing is refused
  };
  const std::vector<Tree> trees = {
      {"two links of the top model", false, false, "b.prt", R"("A" (file "a.prt"))"},
      {"two links of a model below", true, false, "b.prt", R"("M" (file "m.prt"))"},
      {"two links of a host's model below", true, true, "b.prt", R"("M" (file "m.prt"))"},
      {"a plain rename at the top", false, false, "z.prt", ""},
      {"a plain rename below a host's model", true, true, "z.prt", ""},
  };
  struct Writer {
    const char* name;
    const char* untouched;
    // Leaves in `output` what the target or the stream holds, also on failure.
    std::function<void(const std::shared_ptr<ClientModel>&, std::string& output)> write;
  };
  const std::vector<Writer> writers = {
      {"toJSON", R"("untouched")",
       [](const std::shared_ptr<ClientModel>& top, std::string& output) {
         json target = "untouched";
         try {
           top->toJSON(target);
         } catch (...) {
           output = target.dump();
           throw;
         }
         output = target.dump();
       }},
      {"serialize", "",
       [](const std::shared_ptr<ClientModel>& top, std::string& output) {
         std::ostringstream out;
         try {
           Impl::serialize(out, top);
         } catch (...) {
           output = out.str();
           throw;
         }
         output = out.str();
       }},
  };
  for (const Tree& tree : trees) {
    for (const Writer& writer : writers) {
      SCOPED_TRACE(std::string(tree.name) + ", " + writer.name);
      const bool refused = *tree.refused != '\0';
      const auto a = makeModel("A", "a.prt");
      const std::shared_ptr<ClientModel> m =
          tree.hostClass ? std::make_shared<HostModel>(
                               "M", "M", "", "m.prt", std::map<std::string, std::string>{}, nullptr)
                         : makeModel("M", "m.prt");
      const auto parent = tree.below ? m : a;
      const auto b = makeModel("B", "b.prt");
      const auto c = makeModel("C", "c.prt");
      link(parent, b);
      link(parent, c);
      if (tree.below) link(a, m);
      // Text no writer can dump: the refusal still comes first in each.
      if (refused) c->addGenericField("bad", "\xff");
      impl(c)->setFileName(tree.newName);

      std::string output;
      const std::string error = thrown([&] { writer.write(a, output); });
      if (!refused) {
        EXPECT_EQ(error, "none");
        const json document = json::parse(output);
        const auto read = ClientModel::create(document);
        EXPECT_EQ(read->getModelGUIDHash(), a->getModelGUIDHash());
        const auto readParent = tree.below ? read->getDependencies().at("m.prt")->getModel() : read;
        EXPECT_EQ(readParent->getDependencies().size(), 2u);
        continue;
      }
      EXPECT_EQ(error, std::string("std::logic_error: ClientModel: two dependencies of model ") +
                           tree.refused +
                           R"( carry the file name "b.prt"; a document keys dependencies by )"
                           "file name and cannot hold both");
      EXPECT_EQ(output, writer.untouched);
      // The parent's own document lists the names too; without them it is written.
      json shallow = "untouched";
      EXPECT_EQ(thrown([&] { parent->toJSONShallow(shallow, true); }), error);
      EXPECT_EQ(shallow, "untouched");
      parent->toJSONShallow(shallow, false);
      EXPECT_EQ(shallow.at("guid"), parent->getGUID());
    }
  }
}

TEST(ClientModelJsonTest, ARenamedDependencyIsWrittenUnderTheNameItNowCarries) {
  const auto a = makeModel("A", "a.prt");
  const auto x = makeModel("X", "x.prt");
  const auto m = makeModel("M", "m.prt");
  link(a, x);
  link(a, m);
  // The rename goes to the model itself. The map inside a keeps the key from the time of linking,
  // as the next check shows, so key and file name now differ.
  impl(x)->setFileName("z.prt");
  EXPECT_EQ(a->getDependencies().count("x.prt"), 1u);

  const json document = written(*a);
  // The names written come from the models' current file names, not from the map keys; "x.prt"
  // would otherwise appear here.
  EXPECT_EQ(document.at("dependencyNames").dump(), R"(["m.prt","z.prt"])");
  EXPECT_EQ(document.at("dependencies").at("z.prt").at("guid"), "X");

  const auto read = ClientModel::create(document);
  EXPECT_EQ(read->getDependencies().at("z.prt")->getModel()->getGUID(), "X");
  // The tree read back is keyed by "z.prt" while the original still uses "x.prt", yet the hashes
  // agree.
  EXPECT_EQ(read->getModelGUIDHash(), a->getModelGUIDHash());
  EXPECT_EQ(written(*read).dump(), document.dump());
}

// A host's model that keeps its links itself: the library's member stays empty.
class OwnLinksModel : public Impl::ClientModel {
 public:
  using Impl::ClientModel::ClientModel;
  Dependencies getDependencies() const override { return links; }
  void keep(const std::shared_ptr<Brevant::ClientModel>& model) {
    links.emplace(model->getFileName(), ClientModelDependency::create(model));
  }

 private:
  Dependencies links;
};

TEST(ClientModelJsonTest, AHostModelIsWrittenWithTheDependenciesItAnswers) {
  // H answers B, which links C; H is the top model or a dependency of A.
  constexpr const char* kB =
      R"("b.prt":{"_s11n_class_":"ClientModel","compatibilityTags":{},"dependencyNames":["c.prt"],)"
      R"("filename":"b.prt","guid":"B","name":"B","stateGUID":""})";
  constexpr const char* kC =
      R"("c.prt":{"_s11n_class_":"ClientModel","compatibilityTags":{},"dependencyNames":[],)"
      R"("filename":"c.prt","guid":"C","name":"C","stateGUID":""})";
  constexpr const char* kH =
      R"({"_s11n_class_":"ClientModel","compatibilityTags":{},"dependencyNames":["b.prt"],)"
      R"("filename":"h.prt","guid":"H","name":"H","stateGUID":"sh"})";
  struct Case {
    const char* name;
    bool below;
    std::string document;
  };
  const std::vector<Case> cases = {
      {"at the top", false,
       R"({"_s11n_class_":"ClientModel","compatibilityTags":{},"dependencies":{)" +
           std::string(kB) + "," + kC +
           R"(},"dependencyNames":["b.prt"],"filename":"h.prt","guid":"H","name":"H",)"
           R"("stateGUID":"sh"})"},
      {"below a library model", true,
       R"({"_s11n_class_":"ClientModel","compatibilityTags":{},"dependencies":{)" +
           std::string(kB) + "," + kC + R"(,"h.prt":)" + kH +
           R"(},"dependencyNames":["h.prt"],"filename":"a.prt","guid":"A","name":"A",)"
           R"("stateGUID":""})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto h = std::make_shared<OwnLinksModel>("H", "H", "sh", "h.prt",
                                                   std::map<std::string, std::string>{}, nullptr);
    const auto b = makeModel("B", "b.prt");
    link(b, makeModel("C", "c.prt"));
    h->keep(b);
    std::shared_ptr<ClientModel> top = h;
    if (c.below) {
      top = makeModel("A", "a.prt");
      link(top, h);
    }

    json shallow = "untouched";
    h->toJSONShallow(shallow, true);
    EXPECT_EQ(shallow.dump(), kH);
    EXPECT_EQ(written(*top).dump(), c.document);
    std::ostringstream out;
    Impl::serialize(out, top);
    EXPECT_EQ(json::parse(out.str()).dump(), c.document);
    const auto read = ClientModel::create(json::parse(c.document));
    EXPECT_EQ(written(*read).dump(), c.document);
    // Its hashes are the library's, over the member.
    EXPECT_EQ(h->getModelGUIDHash(), makeModel("H", "")->getModelGUIDHash());
  }
}

}  // namespace
}  // namespace Brevant
