// Options: which id each creation overload gives, what they keep, the JSON
// an option writes (no GUID) and the rules by which it is read back.
#include <gtest/gtest.h>

#include <functional>

#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/ParameterVariationRange.h>
#include <brevant/variations/VariationOptionList.h>
#include <brevant/variations/impl/VariationOption.h>

#include "variations/VariationFixtures.h"

namespace Brevant {
namespace {

using Testing::errorOf;
using Testing::parameterValue;
using Testing::rewritten;
using Testing::thickness;
using Testing::written;

using Values = std::vector<std::shared_ptr<ParameterValue>>;
using Variations = std::vector<std::shared_ptr<StudyVariation>>;

// The document of parameterValue("Density", 7): the fixture gives it a path of one step with its
// own name and the index 1, and an integer value.
constexpr const char* kDensityJSON =
    R"({"_s11n_class_":"ParameterValue","name":"Density","path":[{"index":1,"name":"Density"}],"type":"I","units":"","value":{"_s11n_class_":"Value","orvaneType":"","primVal":7,"type":"I"}})";

// One row for each way to create an option. The overloads differ in whether an id is given and in
// whether the children come as named vectors or as braced lists.
TEST(VariationOptionTest, CreationOverloadsGiveTheIdAndSkipEmptyPointers) {
  const auto a = parameterValue("A", 1);
  const auto b = parameterValue("B", 2);
  // Declared with the base type, so that it fits the vector of variations and can be compared with
  // what the option returns.
  const std::shared_ptr<StudyVariation> v =
      ParameterVariationList::create("V", "v", thickness(), {Value::create(1)});
  // Empty pointers with a type, which tells whether it is a value or a variation that has to be
  // skipped.
  const std::shared_ptr<ParameterValue> noValue;
  const std::shared_ptr<StudyVariation> noVariation;
  struct Case {
    const char* name;
    // The creation is put off until the loop runs it, so a failure is reported under the name of
    // its case.
    std::function<std::shared_ptr<VariationOption>()> make;
    // Either the id passed in, or the name Steel for the overloads without an id.
    std::string id;
    Values values;
    Variations variations;
  };
  // The name, token and icon are the same in all the rows, so a text that slips into the wrong
  // place is caught by the common checks in the loop.
  const std::vector<Case> cases = {
      {"id, name, token, icon",
       [] { return VariationOption::create("i", "Steel", "t", "c"); },
       "i",
       {},
       {}},
      {"name, token, icon",
       [] { return VariationOption::create("Steel", "t", "c"); },
       "Steel",
       {},
       {}},
      {"id, name, values",
       [&] {
         // The empty pointer between a and b is dropped and the order of the rest is kept.
         return VariationOption::create("i", "Steel", Values{a, noValue, b}, "t", "c");
       },
       "i",
       {a, b},
       {}},
      {"id, name, values, variations",
       [&] {
         return VariationOption::create("i", "Steel", Values{a}, Variations{noVariation, v}, "t",
                                        "c");
       },
       "i",
       {a},
       {v}},
      {"id, name, variations",
       [&] {
         // The same variation twice stays twice: skipping is about empty pointers, not about
         // duplicates.
         return VariationOption::create("i", "Steel", Variations{v, v}, "t", "c");
       },
       "i",
       {},
       {v, v}},
      {"id, name, variation list",
       [&] {
         // A braced list without a type. The compiler has to find the overload from the elements,
         // which are variations here.
         return VariationOption::create("i", "Steel", {v, noVariation}, "t", "c");
       },
       "i",
       {},
       {v}},
      {"id, name, value list, variation list",
       [&] {
         // Two braced lists side by side: the first must be taken as values and the second as
         // variations.
         return VariationOption::create("i", "Steel", {a, noValue}, {v}, "t", "c");
       },
       "i",
       {a},
       {v}},
      {"name, values",
       [&] {
         // Given as b, a and expected as b, a, so the values are not sorted.
         return VariationOption::create("Steel", Values{b, a}, "t", "c");
       },
       "Steel",
       {b, a},
       {}},
      {"name, values, variations",
       [&] { return VariationOption::create("Steel", Values{a}, Variations{v}, "t", "c"); },
       "Steel",
       {a},
       {v}},
      {"name, variations",
       [&] { return VariationOption::create("Steel", Variations{v}, "t", "c"); },
       "Steel",
       {},
       {v}},
      {"name, value list, variation list",
       [&] {
         return VariationOption::create("Steel", {a, b}, {v, noVariation}, "t", "c");
       },
       "Steel",
       {a, b},
       {v}},
      {"name, variation list",
       [&] {
         // The empty pointer comes first here, so the skipping is not limited to the end of the
         // list.
         return VariationOption::create("Steel", {noVariation, v}, "t", "c");
       },
       "Steel",
       {},
       {v}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto option = c.make();
    EXPECT_EQ(option->getID(), c.id);
    EXPECT_EQ(option->getName(), "Steel");
    EXPECT_EQ(option->getNameI18NToken(), "t");
    EXPECT_EQ(option->getIconResource(), "c");
    // Compares pointers, so the option must hold the objects it was given and not copies of them.
    EXPECT_EQ(option->getParameterValues(), c.values);
    EXPECT_EQ(option->getDependentVariations(), c.variations);
  }
}

// An option is identified by its id alone, and its document has no guid key. An empty icon is left
// out, as the missing iconResource shows.
TEST(VariationOptionTest, WritesIdAndDisplayTextsButNoGUID) {
  auto option =
      VariationOption::create("steel", "Steel", {parameterValue("Density", 7)}, {}, "tok", "");
  // The values stand under paramValues here, while a selection writes them under parameterValues;
  // the two names must not be mixed up.
  const std::string expected =
      std::string(R"({"_s11n_class_":"VariationOption","id":"steel","name":"Steel",)") +
      R"("nameI18NToken":"tok","paramValues":[)" + kDensityJSON + R"(],"variations":[]})";
  EXPECT_EQ(written(*option).dump(), expected);
  // The option is known to the registry by its class name too, so it can be read back outside of a
  // list.
  EXPECT_EQ(rewritten(*option).dump(), expected);

  // Created from the name alone, so Steel appears as the id as well. The generic fields are
  // written only where there are some, as the document above has none.
  auto bare = VariationOption::create("Steel", "", "");
  bare->addGenericField("g", json::array({1}));
  EXPECT_EQ(
      written(*bare).dump(),
      R"({"_s11n_class_":"VariationOption","genericFields":{"g":[1]},"id":"Steel","name":"Steel","paramValues":[],"variations":[]})");
}

// Three classes in one array: each element has to be made by its own class, with the order
// unchanged.
TEST(VariationOptionTest, DependentVariationsComeBackAsTheirOwnClasses) {
  const auto inner =
      VariationOptionList::create("L2", "Inner", {VariationOption::create("x", "", "")}, "", "");
  auto option = VariationOption::create(
      "o", "O", {},
      {ParameterVariationList::create("P", "p", thickness(), {Value::create(1)}),
       ParameterVariationRange::create("R", "r", thickness(), Value::create(0), Value::create(1),
                                       Value::create(1)),
       inner},
      "", "");
  auto read = VariationOption::create(written(*option));
  const auto dependents = read->getDependentVariations();
  ASSERT_EQ(dependents.size(), 3u);
  EXPECT_TRUE(std::dynamic_pointer_cast<ParameterVariationList>(dependents[0]));
  EXPECT_TRUE(std::dynamic_pointer_cast<ParameterVariationRange>(dependents[1]));
  EXPECT_TRUE(std::dynamic_pointer_cast<VariationOptionList>(dependents[2]));
  // The casts cover the classes only; comparing the documents covers the content, including the
  // option inside the inner list.
  EXPECT_EQ(written(*read), written(*option));
}

TEST(VariationOptionTest, ReadingDropsOtherClassesAndRefusesMalformedDocuments) {
  const json document =
      written(*VariationOption::create("i", "n", {parameterValue("A", 1)}, {}, "", ""));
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

  json mixed = document;
  // Both added elements can be read but have the wrong class for their array: a parameter is not a
  // parameter value, and a value is not a variation. They are dropped without an error.
  mixed["paramValues"].push_back(written(*thickness()));
  mixed["variations"].push_back(written(*Value::create(1)));
  // A token that is not a text reads as empty and does not make the document invalid.
  mixed["nameI18NToken"] = 5;
  auto read = VariationOption::create(mixed);
  EXPECT_EQ(read->getParameterValues().size(), 1u);
  EXPECT_TRUE(read->getDependentVariations().empty());
  EXPECT_EQ(read->getNameI18NToken(), "");

  struct Case {
    const char* name;
    json document;
    std::string error;
  };
  // The id, the name and both arrays are required. In the last case the element has no class name
  // at all, which is refused, whereas an element of a known but unfitting class is dropped.
  const std::vector<Case> cases = {
      {"no id", without("id"), "[json.exception.out_of_range.403] key 'id' not found"},
      {"no name", without("name"), "[json.exception.out_of_range.403] key 'name' not found"},
      {"paramValues not an array", with("paramValues", json::object()),
       "[json.exception.type_error.302] type must be array, but is object"},
      {"no variations", without("variations"),
       "[json.exception.out_of_range.403] key 'variations' not found"},
      {"variations not an array", with("variations", "x"),
       "[json.exception.type_error.302] type must be array, but is string"},
      {"variation without class", with("variations", json::array({json(nullptr)})),
       "Missing _s11n_class_field_ field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Creation from a document is the call under test; its result is not needed, only the text of
    // the exception.
    EXPECT_EQ(errorOf([&] { VariationOption::create(c.document); }), c.error);
  }
}

// Copying duplicates the list of children but not the children, and moving leaves the source
// without texts and without values.
TEST(VariationOptionTest, CopiesShareChildrenAndMovesEmptyTheSource) {
  const auto a = parameterValue("A", 1);
  Impl::VariationOption source("i", "n", "t", "c");
  source.addParameterValue(a);
  Impl::VariationOption copy(source);
  // Appends to the list of the copy only, so the source still has its one value.
  copy.addParameterValue(parameterValue("B", 2));
  EXPECT_EQ(copy.getParameterValues()[0], a);
  EXPECT_EQ(source.getParameterValues().size(), 1u);

  Impl::VariationOption target;
  // Move assignment into an option made without arguments: the id, the name and the token arrive
  // together with the value.
  target = std::move(source);
  EXPECT_EQ(target.getID(), "i");
  EXPECT_EQ(target.getName(), "n");
  EXPECT_EQ(target.getNameI18NToken(), "t");
  EXPECT_EQ(target.getParameterValues(), Values{a});
  // The emptiness is checked member by member, because a string that was moved from has no
  // guaranteed content unless the class clears it.
  EXPECT_EQ(source.getID(), "");
  EXPECT_EQ(source.getName(), "");
  EXPECT_EQ(source.getIconResource(), "");
  EXPECT_TRUE(source.getParameterValues().empty());

  // Move construction is a separate operation from the assignment above and has to empty its
  // source in the same way.
  Impl::VariationOption moved(std::move(target));
  EXPECT_EQ(moved.getName(), "n");
  EXPECT_TRUE(target.getParameterValues().empty());
}

}  // namespace
}  // namespace Brevant
