// The writers and the readers draw one line: no writer hands over a document
// its reader refuses, and no reader takes a tree its writers refuse. At the
// line both sides take the document; one level past it, both refuse it.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <brevant/variations/Streams.h>
#include <brevant/variations/StudyCase.h>
#include <brevant/variations/VariationOptionSelection.h>

#include "foundation/JsonNesting.h"
#include "support/LogCapture.h"
#include "support/Thrown.h"
#include "variations/VariationFixtures.h"

namespace Brevant {
namespace {

using Testing::outermostAndInnermost;
using Testing::readStream;
using Testing::streamed;
using Testing::thrown;
using Testing::written;
using Variations = std::vector<std::shared_ptr<StudyVariation>>;
using Selections = std::vector<std::shared_ptr<VariationSelection>>;
using Values = std::vector<std::shared_ptr<ParameterValue>>;
using Reader = std::function<std::shared_ptr<JsonSerializable>(const json&)>;

const std::string kTooDeep =
    "[json.exception.out_of_range.408] value nested deeper than 512 levels";
const std::string kSelectionsTooDeep = "selection tree nested deeper than 252 option selections";

// `depth` nested arrays around 1.
json nestedArrays(int depth) {
  json value = 1;
  for (int i = 0; i < depth; ++i) value = json::array({std::move(value)});
  return value;
}

// A "J" parameter value holding `depth` nested arrays.
Values jsonValue(int depth) {
  return {ParameterValue::create("j", std::vector<ValueLoc>{},
                                 Value::create(nestedArrays(depth), OV::ParameterType::Json))};
}

// Lists "L1" to "L127", the writers' bound, each option holding the next
// list; the deepest option holds `deepest`, whose value stands 511 levels deep.
Variations deepestVariations(const Values& deepest) {
  Values values = deepest;
  Variations dependents;
  for (int i = 127; i >= 1; --i) {
    const std::string index = std::to_string(i);
    const auto option =
        VariationOption::create("o" + index, "o" + index, values, dependents, "", "");
    dependents = {VariationOptionList::create("L" + index, "l" + index, {option}, "", "")};
    values.clear();
  }
  return dependents;
}

// 252 option selections, the writers' bound; the deepest holds `deepest`,
// whose value stands 509 levels deep in a study case's document.
std::shared_ptr<StudyCase> deepestCase(const Values& deepest) {
  Values values = deepest;
  Selections dependents;
  for (int i = 252; i >= 1; --i) {
    const std::string index = std::to_string(i);
    dependents = {VariationOptionSelection::create("L" + index + ":l" + index + ":o" + index,
                                                   "o" + index, values, dependents)};
    values.clear();
  }
  return StudyCase::create("C", "c", dependents);
}

// "same" when what the writer made reads back and writes again unchanged;
// otherwise what it raised, noting anything it left in its target.
std::string intoTarget(const JsonSerializable& entity) {
  json target = "untouched";
  const std::string error = thrown([&] { entity.toJSON(target); });
  if (error != "none") return target == "untouched" ? error : error + " (target changed)";
  return written(*JsonSerializable::fromJSON(target)) == target ? "same" : "changed";
}

template <class Written>
std::string intoStream(const Written& entity) {
  std::ostringstream out;
  const std::string error = thrown([&] { Impl::serialize(out, entity); });
  if (error != "none") return out.str().empty() ? error : error + " (stream written)";
  return streamed(readStream<Written>(out.str())) == out.str() ? "same" : "changed";
}

std::string caseIntoStream(const std::shared_ptr<StudyCase>& studyCase) {
  std::ostringstream out;
  const std::string error = thrown([&] { Impl::serialize(out, studyCase); });
  if (error != "none") return out.str().empty() ? error : error + " (stream written)";
  std::istringstream in(out.str());
  std::shared_ptr<StudyCase> read;
  Impl::deserialize(in, read);
  return read && written(*read) == json::parse(out.str()) ? "same" : "changed";
}

TEST(DocumentBoundTest, NoWriterHandsOverADocumentItsReaderRefuses) {
  Testing::LogLevelOff off;
  const std::string refused = "json.out_of_range: " + kTooDeep;
  struct Row {
    const char* name;
    std::function<std::string(const Values& deepest)> write;
    int deepestTaken;  // arrays in the deepest value of a document still taken
  };
  const std::vector<Row> rows = {
      {"an option list's toJSON",
       [](const Values& v) { return intoTarget(*deepestVariations(v).front()); }, 2},
      {"the variation stream", [](const Values& v) { return intoStream(deepestVariations(v)); }, 2},
      {"a study case's toJSON", [](const Values& v) { return intoTarget(*deepestCase(v)); }, 4},
      {"the study case stream", [](const Values& v) { return caseIntoStream(deepestCase(v)); }, 4},
      // Each element is read as a document of its own, two levels up.
      {"the selection stream",
       [](const Values& v) { return intoStream(deepestCase(v)->getSelections()); }, 6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.write(jsonValue(row.deepestTaken)), "same");
    EXPECT_EQ(row.write(jsonValue(row.deepestTaken + 1)), refused);
  }

  // The readers' own words for the first document no writer hands over.
  json document = written(*deepestVariations(jsonValue(2)).front());
  json* option = &document["options"][0];
  for (int i = 1; i < 127; ++i) option = &(*option)["variations"][0]["options"][0];
  (*option)["paramValues"][0]["value"]["primVal"] = nestedArrays(3);
  EXPECT_EQ(thrown([&] { JsonSerializable::fromJSON(document); }),
            "Exception 13: For Class: VariationOptionList Error: " + kTooDeep);
}

TEST(DocumentBoundTest, AClassReadsADocumentDirectlyAsTheRegistryReadsIt) {
  Testing::LogLevelOff off;
  struct Row {
    const char* className;
    std::shared_ptr<JsonSerializable> entity;  // its deepest value a number
    std::string deepestValue;                  // a pointer to that number
    Reader create;                             // the class's own reader
  };
  std::string inDeepestTree = "/options/0";
  for (int i = 1; i < 127; ++i) inDeepestTree += "/variations/0/options/0";
  const std::vector<Row> rows = {
      {"Value", Value::create(json(1), OV::ParameterType::Json), "/primVal",
       [](const json& d) { return Value::create(d); }},
      {"VariationOption",
       VariationOption::create(
           "o", "o", Values(),
           {VariationOptionList::create(
               "L", "l", {VariationOption::create("p", "p", jsonValue(0), {}, "", "")}, "", "")},
           "", ""),
       "/variations/0/options/0/paramValues/0/value/primVal",
       [](const json& d) { return VariationOption::create(d); }},
      {"StudyCase",
       StudyCase::create("C", "c",
                         {VariationOptionSelection::create("L:l:o", "o", jsonValue(0), {})}),
       "/selections/0/parameterValues/0/value/primVal",
       [](const json& d) { return StudyCase::create(d); }},
      // Its document also holds as many entity levels as the readers take.
      {"VariationOptionList", deepestVariations(jsonValue(0)).front(),
       inDeepestTree + "/paramValues/0/value/primVal",
       [](const json& d) { return VariationOptionList::create(d); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.className);
    json document = written(*row.entity);
    const json::json_pointer deepest(row.deepestValue);
    ASSERT_EQ(document.at(deepest), 1);
    document[deepest] = nestedArrays(Impl::kMaxJsonNesting - Impl::jsonNesting(document));
    ASSERT_EQ(Impl::jsonNesting(document), Impl::kMaxJsonNesting);
    EXPECT_EQ(written(*row.create(document)), document);
    EXPECT_EQ(written(*JsonSerializable::fromJSON(document)), document);

    document[deepest] = json::array({document[deepest]});
    EXPECT_EQ(thrown([&] { row.create(document); }), "json.out_of_range: " + kTooDeep);
    EXPECT_EQ(thrown([&] { JsonSerializable::fromJSON(document); }),
              "Exception 13: For Class: " + std::string(row.className) + " Error: " + kTooDeep);
  }
}

// A study case's document as a host would write it by hand: `depth` option
// selections, each holding the next, the deepest holding nothing.
json handWrittenCase(int depth) {
  json selection;
  for (int i = depth; i >= 1; --i) {
    const std::string index = std::to_string(i);
    json dependents = json::array();
    if (i < depth) dependents.push_back(std::move(selection));
    selection = {{"_s11n_class_", "VariationOptionSelection"},
                 {"dependentSelections", std::move(dependents)},
                 {"guid", "L" + index + ":l" + index + ":o" + index},
                 {"name", "o" + index},
                 {"parameterValues", json::array()}};
  }
  return {{"_s11n_class_", "StudyCase"},
          {"guid", "C"},
          {"name", "c"},
          {"selections", json::array({std::move(selection)})}};
}

TEST(DocumentBoundTest, NoReaderTakesASelectionTreeItsWritersRefuse) {
  Testing::LogLevelOff off;
  const json deepest = handWrittenCase(252);
  const auto read = JsonSerializable::fromJSON(deepest);
  EXPECT_EQ(written(*read), deepest);
  std::istringstream in(deepest.dump());
  std::shared_ptr<StudyCase> streamedCase;
  Impl::deserialize(in, streamedCase);
  ASSERT_NE(streamedCase, nullptr);
  EXPECT_EQ(written(*streamedCase), deepest);

  // One more fits the document's own bounds, but not the writers'.
  const json tooDeep = handWrittenCase(253);
  const std::string refused = "Exception 13: For Class: StudyCase Error: ..." + kSelectionsTooDeep;
  EXPECT_EQ(outermostAndInnermost(thrown([&] { JsonSerializable::fromJSON(tooDeep); })), refused);
  EXPECT_EQ(outermostAndInnermost(thrown([&] {
              std::istringstream text(tooDeep.dump());
              std::shared_ptr<StudyCase> target;
              Impl::deserialize(text, target);
            })),
            refused);
  EXPECT_EQ(
      outermostAndInnermost(thrown([&] {
        readStream<Selections>(json({{"_variation_selections", tooDeep["selections"]}}).dump());
      })),
      "Exception 13: For Class: VariationOptionSelection Error: ..." + kSelectionsTooDeep);
}

}  // namespace
}  // namespace Brevant
