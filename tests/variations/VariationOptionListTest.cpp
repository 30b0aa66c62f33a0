// Option lists: the JSON they write, nested trees read back at every depth,
// the reading rules, and what copies share.
#include <gtest/gtest.h>

#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/ParameterVariationRange.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/impl/VariationOptionList.h>

#include "variations/VariationFixtures.h"

namespace Brevant {
namespace {

using Testing::errorOf;
using Testing::parameterValue;
using Testing::rewritten;
using Testing::thickness;
using Testing::written;

// Three lists inside each other, built from the innermost outwards because each one is passed to
// the option that holds it. The path is Material, Steel, Grade, A, Finish.
std::shared_ptr<VariationOptionList> nestedTree() {
  // One option without values and one with a value, so that both forms are read back at the
  // deepest level.
  auto innermost = VariationOptionList::create(
      "L3", "Finish",
      {VariationOption::create("matte", "Matte", "", ""),
       VariationOption::create("gloss", "Gloss", {parameterValue("G", 3)}, {}, "", "")},
      "", "");
  // The inner list sits between a value list and a range, so that a reader that sorted or grouped
  // the dependents by class would change the document.
  auto middle = VariationOptionList::create(
      "L2", "Grade",
      {VariationOption::create(
          "a", "A", {parameterValue("Density", 7)},
          {ParameterVariationList::create("P", "p", thickness(),
                                          {Value::create(1), Value::create(2)}),
           innermost,
           ParameterVariationRange::create("R", "r", thickness(), Value::create(0.0),
                                           Value::create(1.0), Value::create(0.5))},
          "a.token", "a.icon")},
      "grade.token", "");
  // Wood has an empty id. The overload that takes an id keeps it as given and does not put the
  // name in its place.
  return VariationOptionList::create(
      "L1", "Material",
      {VariationOption::create("steel", "Steel", {parameterValue("S", 1)}, {middle}, "", ""),
       VariationOption::create("", "Wood", "", "")},
      "", "icon.png");
}

// Fixes the document to the letter: the keys come in alphabetical order, an empty token or icon is
// left out, and an empty options array is still written.
TEST(VariationOptionListTest, WritesItsExactDocument) {
  // The option is created without an id, so its name is written under both id and name.
  auto list = VariationOptionList::create("L1", "Material",
                                          {VariationOption::create("Steel", "", "")}, "", "i");
  EXPECT_EQ(
      written(*list).dump(),
      R"({"_s11n_class_":"VariationOptionList","guid":"L1","iconResource":"i","name":"Material","options":[{"_s11n_class_":"VariationOption","id":"Steel","name":"Steel","paramValues":[],"variations":[]}]})");

  // The other way round: the token is there and the icon is missing. The empty GUID is written all
  // the same, because a document without the key is refused on reading.
  auto empty = VariationOptionList::create("", "E", {}, "tok", "");
  // A null is a value like others here and has to come back as a null entry, not as a missing one.
  empty->addGenericField("k", nullptr);
  EXPECT_EQ(
      written(*empty).dump(),
      R"({"_s11n_class_":"VariationOptionList","genericFields":{"k":null},"guid":"","name":"E","nameI18NToken":"tok","options":[]})");
  auto read = VariationOptionList::create(written(*empty));
  EXPECT_EQ(read->getGUID(), "");
  EXPECT_TRUE(read->getOptions().empty());
  EXPECT_EQ(read->getGenericFields(), (std::map<std::string, json>{{"k", nullptr}}));
}

// First the whole documents are compared, which covers the order of all arrays; then single parts
// are looked up in the objects, so that a loss made alike by both writes would still show.
TEST(VariationOptionListTest, NestedTreesRoundTripInOrderAtEveryDepth) {
  const auto tree = nestedTree();
  const json document = written(*tree);
  EXPECT_EQ(rewritten(*tree), document);

  // fromJSON chooses the class by the name in the document and gives back the base type, so the
  // cast also checks the choice.
  auto read = std::dynamic_pointer_cast<VariationOptionList>(JsonSerializable::fromJSON(document));
  ASSERT_TRUE(read);
  const auto options = read->getOptions();
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[0]->getID(), "steel");
  // The empty id survives the reading and is not replaced by Wood.
  EXPECT_EQ(options[1]->getID(), "");
  EXPECT_EQ(options[1]->getName(), "Wood");
  auto middle =
      std::dynamic_pointer_cast<VariationOptionList>(options[0]->getDependentVariations()[0]);
  ASSERT_TRUE(middle);
  EXPECT_EQ(middle->getNameI18NToken(), "grade.token");
  const auto grade = middle->getOptions()[0];
  EXPECT_EQ(grade->getIconResource(), "a.icon");
  const auto dependents = grade->getDependentVariations();
  ASSERT_EQ(dependents.size(), 3u);
  // The dependents keep their order P, L3, R across three classes.
  EXPECT_EQ(dependents[0]->getGUID(), "P");
  auto innermost = std::dynamic_pointer_cast<VariationOptionList>(dependents[1]);
  ASSERT_TRUE(innermost);
  EXPECT_EQ(innermost->getOptions()[1]->getParameterValues()[0]->getName(), "G");
  EXPECT_EQ(dependents[2]->getGUID(), "R");
}

// Empty pointers are skipped on both ways in, while the same option added twice is kept twice.
TEST(VariationOptionListTest, CreationAndAddSkipEmptyOptions) {
  const auto a = VariationOption::create("A", "", "");
  const auto b = VariationOption::create("B", "", "");
  auto list = VariationOptionList::create("g", "n", {a, nullptr, b}, "", "");
  EXPECT_EQ(list->getOptions(), (std::vector<std::shared_ptr<VariationOption>>{a, b}));
  list->addOption(nullptr);
  list->addOption(a);
  EXPECT_EQ(list->getOptions(), (std::vector<std::shared_ptr<VariationOption>>{a, b, a}));
}

TEST(VariationOptionListTest, ReadingDropsOtherClassesAndRefusesMalformedDocuments) {
  const json document = written(
      *VariationOptionList::create("g", "n", {VariationOption::create("A", "", "")}, "", ""));
  json mixed = document;
  // An element that can be read but is of another class is dropped without an error, so one option
  // is left.
  mixed["options"].push_back(written(*ParameterVariationList::create("P", "p", thickness(), {})));
  // A text that may be missing is treated mildly: with the wrong type it reads as empty and the
  // document is still accepted.
  mixed["iconResource"] = json::array();
  auto read = VariationOptionList::create(mixed);
  EXPECT_EQ(read->getOptions().size(), 1u);
  EXPECT_EQ(read->getIconResource(), "");

  // Works on a copy, so each case differs from the good document in one key only.
  auto with = [&](const char* key, json value) {
    json changed = document;
    changed[key] = std::move(value);
    return changed;
  };
  auto without = [&](const char* key) {
    json changed = document;
    changed.erase(key);
    return changed;
  };
  struct Case {
    const char* name;
    json document;
    std::string error;
  };
  // The guid and the options array are required. The last case shows that an option that fails
  // while being read is not dropped like one of another class: its error goes up, with the class
  // name put before it.
  const std::vector<Case> cases = {
      {"no guid", without("guid"), "[json.exception.out_of_range.403] key 'guid' not found"},
      {"no options", without("options"),
       "[json.exception.out_of_range.403] key 'options' not found"},
      {"options not an array", with("options", json::object()),
       "[json.exception.type_error.302] type must be array, but is object"},
      {"not an object", json::array(),
       "[json.exception.type_error.304] cannot use at() with array"},
      {"option failing", with("options", json::array({{{"_s11n_class_", "VariationOption"}}})),
       "For Class: VariationOption Error: [json.exception.out_of_range.403] key 'id' not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // errorOf gives the text "no error" when nothing is thrown, so a document that is wrongly
    // accepted fails the comparison too.
    EXPECT_EQ(errorOf([&] { VariationOptionList::create(c.document); }), c.error);
  }
}

// A copy has a list of its own but points to the same options. Changing an option shows in both,
// changing the list does not.
TEST(VariationOptionListTest, CopiesShareTheirOptions) {
  Impl::VariationOptionList source("g", "n", "t", "c");
  source.addOption(VariationOption::create("A", "", ""));
  Impl::VariationOptionList copy(source);
  EXPECT_EQ(copy.getGUID(), "g");
  // Goes through the copy and is seen through the source, as both hold the one option A.
  copy.getOptions()[0]->addParameterValue(parameterValue("V", 1));
  EXPECT_EQ(source.getOptions()[0]->getParameterValues().size(), 1u);
  copy.addOption(VariationOption::create("B", "", ""));
  EXPECT_EQ(source.getOptions().size(), 1u);

  Impl::VariationOptionList target;
  // The copy holds A and B by now, so the target must get two options.
  target = std::move(copy);
  EXPECT_EQ(target.getGUID(), "g");
  EXPECT_EQ(target.getName(), "n");
  EXPECT_EQ(target.getNameI18NToken(), "t");
  EXPECT_EQ(target.getIconResource(), "c");
  EXPECT_EQ(target.getOptions().size(), 2u);
  // The standard promises no particular content for a string that was moved from, so the emptiness
  // of the source is a rule the class itself has to keep.
  EXPECT_EQ(copy.getGUID(), "");
  EXPECT_EQ(copy.getName(), "");
  EXPECT_EQ(copy.getNameI18NToken(), "");
  EXPECT_TRUE(copy.getOptions().empty());
}

}  // namespace
}  // namespace Brevant
