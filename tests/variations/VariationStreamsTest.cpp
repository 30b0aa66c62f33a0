// Lists of variations and of selections on streams: the exact indented text,
// round trips, and how the list readers treat other classes and bad documents.
#include <gtest/gtest.h>

#include <sstream>

#include <brevant/foundation/Exception.h>
#include <brevant/variations/ParameterValueSelection.h>
#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/ParameterVariationRange.h>
#include <brevant/variations/Streams.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionList.h>
#include <brevant/variations/VariationOptionSelection.h>

#include "variations/VariationFixtures.h"

namespace Brevant {
namespace {

using Testing::errorOf;
using Testing::parameterValue;
using Testing::thickness;
using Testing::written;

using Variations = std::vector<std::shared_ptr<StudyVariation>>;
using Selections = std::vector<std::shared_ptr<VariationSelection>>;

// Runs Impl::serialize into a string stream, so the tests can compare the full output character by
// character, including indentation and the absence of a final newline.
template <class List>
std::string textOf(const List& list) {
  std::ostringstream os;
  Impl::serialize(os, list);
  return os.str();
}

// Takes the list by value, so a caller can pass one that already holds entries and get back the
// result of reading into it; left out, reading starts from an empty list.
template <class List>
List readFrom(const std::string& text, List list = {}) {
  std::istringstream is(text);
  Impl::deserialize(is, list);
  return list;
}

// The order matters to callers: index 0 is the option list with a nested range, index 1 the
// parameter list "P". Each call builds new objects, so tests share none of them.
Variations sampleVariations() {
  return {
      VariationOptionList::create(
          "L1", "Material",
          {VariationOption::create(
              "steel", "Steel", {parameterValue("Density", 7)},
              {ParameterVariationRange::create("R", "r", thickness(), Value::create(0),
                                               Value::create(2), Value::create(1))},
              "", "")},
          "", ""),
      ParameterVariationList::create("P", "p", thickness(), {Value::create(1), Value::create(2)})};
}

TEST(VariationStreamsTest, WritesVariationListsAsIndentedTextWithoutLineEnd) {
  // The second entry is given an empty parameter pointer on purpose: it must appear in the text as
  // "parameter": null rather than drop the key.
  const Variations variations = {
      VariationOptionList::create("L1", "Material", {}, "", ""),
      ParameterVariationList::create("P1", "p", std::shared_ptr<StudyParameter>(),
                                     {Value::create(1)})};
  // Members stand in alphabetical order because the JSON object type sorts its keys. The raw
  // string ends right at the closing brace, so a trailing newline from the writer would fail the
  // comparison.
  EXPECT_EQ(textOf(variations), R"({
    "_study_variations": [
        {
            "_s11n_class_": "VariationOptionList",
            "guid": "L1",
            "name": "Material",
            "options": []
        },
        {
            "_s11n_class_": "ParameterVariationList",
            "guid": "P1",
            "name": "p",
            "parameter": null,
            "values": [
                {
                    "_s11n_class_": "Value",
                    "orvaneType": "",
                    "primVal": 1,
                    "type": "I"
                }
            ]
        }
    ]
})");
  // An empty list still writes its wrapper key, with [] on the same line.
  EXPECT_EQ(textOf(Selections{}), "{\n    \"_variation_selections\": []\n}");
}

// Equal text before and after covers each written field without comparing objects one by one; the
// casts check that the class tag brought back the right type. The size assertions come first
// because the following lines index into the lists.
TEST(VariationStreamsTest, ListsRoundTripToTheSameText) {
  const std::string variations = textOf(sampleVariations());
  const Variations read = readFrom<Variations>(variations);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_TRUE(std::dynamic_pointer_cast<VariationOptionList>(read[0]));
  EXPECT_TRUE(std::dynamic_pointer_cast<ParameterVariationList>(read[1]));
  EXPECT_EQ(textOf(read), variations);

  // The same object serves as a dependent of the option selection and as the second top-level
  // entry, so its content is written in both places.
  const auto value = ParameterValueSelection::create("P", "p", parameterValue("T", 2));
  const Selections selections = {
      VariationOptionSelection::create("L1:Material:steel", "Steel", {parameterValue("Density", 7)},
                                       {value}),
      value};
  const std::string text = textOf(selections);
  const Selections readSelections = readFrom<Selections>(text);
  ASSERT_EQ(readSelections.size(), 2u);
  EXPECT_TRUE(std::dynamic_pointer_cast<VariationOptionSelection>(readSelections[0]));
  EXPECT_TRUE(std::dynamic_pointer_cast<ParameterValueSelection>(readSelections[1]));
  EXPECT_EQ(textOf(readSelections), text);
}

TEST(VariationStreamsTest, ListReadersLeaveOtherClassesOutAndAppend) {
  // The middle element is a Value, a known class that is no variation. It is dropped without an
  // error, and the other two keep their order: three elements in, "P" and "L" out.
  json document = {{"_study_variations",
                    {written(*sampleVariations()[1]), written(*Value::create(1)),
                     written(*VariationOptionList::create("L", "l", {}, "", ""))}}};
  const Variations read = readFrom<Variations>(document.dump());
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0]->getGUID(), "P");
  EXPECT_EQ(read[1]->getGUID(), "L");

  // Reading adds to what the list holds: one held entry plus two read gives three, and index 0 is
  // still the very same pointer.
  const auto held = ParameterVariationList::create("H", "h", thickness(), {});
  const Variations appended = readFrom<Variations>(document.dump(), Variations{held});
  ASSERT_EQ(appended.size(), 3u);
  EXPECT_EQ(appended[0], held);

  const json selections = {{"_variation_selections",
                            {written(*thickness()), written(*ParameterValueSelection::create(
                                                        "S", "s", parameterValue("A", 1)))}}};
  const Selections readSelections = readFrom<Selections>(selections.dump());
  ASSERT_EQ(readSelections.size(), 1u);
  EXPECT_EQ(readSelections[0]->getGUID(), "S");
}

TEST(VariationStreamsTest, ListReadersFollowTheWrapperRules) {
  // Kept as JSON text so the cases can splice it into documents that are malformed or oddly
  // ordered.
  const std::string variationA = written(*VariationOptionList::create("A", "a", {}, "", "")).dump();
  const std::string variationB = written(*VariationOptionList::create("B", "b", {}, "", "")).dump();
  // The guids are those in the list after the call, whether or not it threw, so a case can expect
  // both an error and entries.
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> guids;
    std::string error;
  };
  // "b" precedes "a" in the text, yet A is read first, since parsed object members are sorted by
  // key. The number 5 is handled like a single element and fails for want of a class field. With a
  // valid element before null, A stays in the list although the call throws. Parsing from a stream
  // stops after one complete value, so trailing text does no harm.
  const std::vector<Case> cases = {
      {"null", "null", {}, "no error"},
      {"no wrapper key", "{}", {}, "no error"},
      {"members in name order",
       R"({"_study_variations": {"b": )" + variationB + R"(, "a": )" + variationA + "}}",
       {"A", "B"},
       "no error"},
      {"not an object",
       "[]",
       {},
       "[json.exception.type_error.305] cannot use operator[] with a string argument with array"},
      {"a number as element",
       R"({"_study_variations": 5})",
       {},
       "Missing _s11n_class_field_ field"},
      {"valid then null",
       R"({"_study_variations": [)" + variationA + ", null]}",
       {"A"},
       "Missing _s11n_class_field_ field"},
      {"text after the document",
       R"({"_study_variations": [)" + variationA + "]} trailing",
       {"A"},
       "no error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared outside the lambda so that its content can be checked even after the reader has
    // thrown.
    Variations list;
    std::istringstream is(c.text);
    EXPECT_EQ(errorOf([&] { Impl::deserialize(is, list); }), c.error);
    std::vector<std::string> guids;
    for (const auto& variation : list) guids.push_back(variation->getGUID());
    EXPECT_EQ(guids, c.guids);
  }
  // An unknown class name throws, unlike a known class of another kind, which is just left out.
  Variations list;
  std::istringstream is(R"({"_study_variations": [{"_s11n_class_": "Nope"}]})");
  EXPECT_THROW(Impl::deserialize(is, list), Exception);
}

}  // namespace
}  // namespace Brevant
