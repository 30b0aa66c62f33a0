// Load-case results: their document, which lists keep empty entries, the
// range-checked index and reading elements of other classes.
#include <gtest/gtest.h>

#include <brevant/results/impl/LoadCaseResult.h>

#include "results/ResultFixtures.h"
#include "studies/ModelFixtures.h"

namespace Brevant {
namespace {

using Testing::describe;
using Testing::thrown;
using Testing::written;

// Name, units and the empty path agree with kStressDocument, so stress(125.0f) is expected to
// write exactly that text. The parameter type is passed separately from the value, whose own type
// follows from the float argument; describe() shows the two as "F/F".
std::shared_ptr<ParameterValue> stress(float value) {
  return ParameterValue::create("MaximumStress", OV::ParameterType::Float, "MPa", {},
                                Value::create(value));
}

// Tests compare dumped text, so the key order counts: the JSON library sorts object keys, and the
// literal must list them that way. 125 is exact in binary, so it prints as 125.0; a float such as
// 0.1 would show extra digits once widened to double.
constexpr const char* kStressDocument =
    R"({"_s11n_class_":"ParameterValue","name":"MaximumStress","path":[],"type":"F",)"
    R"("units":"MPa","value":{"_s11n_class_":"Value","orvaneType":"","primVal":125.0,"type":"F"}})";

// The first dump has no genericFields key at all, because an empty set is left out here. The key
// appears only after the first field is added.
TEST(LoadCaseResultTest, WritesNameIndexValuesAndGenericFields) {
  const auto result = LoadCaseResult::create("Gravity", 2, {stress(125.0f)});
  EXPECT_EQ(written(*result).dump(),
            std::string(R"({"_s11n_class_":"LoadCaseResult","index":2,"name":"Gravity",)") +
                R"("parameterValues":[)" + kStressDocument + "]}");
  result->addGenericField("note", "x");
  EXPECT_EQ(written(*result).at("genericFields").dump(), R"({"note":"x"})");
}

// Covers both ends of the 32-bit range, and a negative index through a write and a read.
TEST(LoadCaseResultTest, IndexIsSignedAndReadRangeChecked) {
  const auto negative = LoadCaseResult::create("Combined", -1, {});
  // An empty value list is still written, as [], and has to be: the reader treats parameterValues
  // as an array that must be present in the documents it accepts here.
  EXPECT_EQ(
      written(*negative).dump(),
      R"({"_s11n_class_":"LoadCaseResult","index":-1,"name":"Combined","parameterValues":[]})");
  EXPECT_EQ(LoadCaseResult::create(written(*negative))->getIndex(), -1);

  // The index is kept as raw JSON text and spliced into the document. That lets one table hold
  // integers, a fraction, an exponent and, with its own quotes, a string.
  struct Case {
    const char* index;
    std::string outcome;
  };
  // 2147483647 and -2147483648 are the last values that fit, and one step further on either side
  // is refused rather than wrapped. A fraction loses its decimals, so 4.7 reads as 4. The range
  // check also applies to floating input such as 1e300.
  const std::vector<Case> cases = {
      {"2147483647", "2147483647"},
      {"-2147483648", "-2147483648"},
      {"4.7", "4"},
      {"2147483648",
       "json.out_of_range: [json.exception.out_of_range.406] number 2147483648 does not fit into "
       "int"},
      {"-2147483649",
       "json.out_of_range: [json.exception.out_of_range.406] number -2147483649 does "
       "not fit into int"},
      {"1e300",
       "json.out_of_range: [json.exception.out_of_range.406] number 1e+300 does not fit "
       "into int"},
      {R"("1")",
       "json.type_error: [json.exception.type_error.302] type must be number, but is string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // There is no _s11n_class_ key here: a direct create does not ask for it at the top level,
    // whereas elements inside parameterValues do need theirs.
    const json document =
        json::parse(std::string(R"({"name":"n","parameterValues":[],"index":)") + c.index + "}");
    std::string outcome;
    // The helper returns "none" when nothing is thrown; only then has the lambda filled the
    // outcome, so the comparison below picks between the two.
    const std::string error =
        thrown([&] { outcome = std::to_string(LoadCaseResult::create(document)->getIndex()); });
    EXPECT_EQ(error == "none" ? outcome : error, c.outcome);
  }
}

// The constructor and the setter store the list exactly as given, empty pointers included, while
// addParameterValue drops an empty pointer. Code that walks the list must therefore expect null
// entries.
TEST(LoadCaseResultTest, ValueListKeepsEmptyEntriesExceptThroughAdd) {
  const auto a = stress(1.0f);
  const auto b = stress(2.0f);
  Impl::LoadCaseResult result("R", 0, {a, nullptr});
  EXPECT_EQ(result.getParameterValues(),
            (std::vector<std::shared_ptr<ParameterValue>>{a, nullptr}));
  // Ignored, so the next add lands at position 2 and the list has three entries, not four.
  result.addParameterValue(nullptr);
  result.addParameterValue(b);
  EXPECT_EQ(result.getParameterValues(),
            (std::vector<std::shared_ptr<ParameterValue>>{a, nullptr, b}));
  // Replaces the three entries with two; nothing of the old list is kept, and the leading null is
  // not filtered.
  result.setParameterValues({nullptr, b});
  EXPECT_EQ(result.getParameterValues(),
            (std::vector<std::shared_ptr<ParameterValue>>{nullptr, b}));
  // An empty entry has nothing to write: it is left out, so the document reads back.
  EXPECT_EQ(written(result).at("parameterValues").size(), 1u);
  // The format is name@index, then for each value its name, parameter type/value type, units and
  // number. The list held two entries before writing, and only the value 2.0 comes back.
  EXPECT_EQ(describe(*LoadCaseResult::create(written(result))), "R@0 MaximumStress:F/F(MPa)=2.0");
}

// The opposite of writing, which drops empty entries: a readable element of another class becomes
// a null in its place, so the later elements keep their positions. Here the Value object turns
// into entry 0 and the stress stays at entry 1.
TEST(LoadCaseResultTest, ReadingKeepsAnElementOfAnotherClassAsAnEmptyEntry) {
  const json document = json::parse(
      std::string(R"({"_s11n_class_":"LoadCaseResult","index":3,"name":"L","parameterValues":[)") +
      R"({"_s11n_class_":"Value","orvaneType":"","primVal":1,"type":"I"},)" + kStressDocument +
      R"(],"genericFields":{"g":true}})");
  // The registry returns the base type, chosen by the document's _s11n_class_, so a cast is
  // needed; it gives null if another class was built, which the assertion stops on.
  const auto read = std::dynamic_pointer_cast<LoadCaseResult>(JsonSerializable::fromJSON(document));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(describe(*read), "L@3 <empty> MaximumStress:F/F(MPa)=125.0");
  EXPECT_EQ(read->getGenericFields().at("g"), true);
}

// A missing genericFields key is not among the failures: none of these documents has one, and each
// is refused for another reason.
TEST(LoadCaseResultTest, ReadingFailures) {
  struct Case {
    const char* name;
    const char* document;
    std::string error;
  };
  // The first three errors come straight from the JSON library. The last is the library's own
  // exception with code 13, raised because an element is read through the registry, which needs a
  // class name to choose the type.
  const std::vector<Case> cases = {
      {"no name", R"({"index":1,"parameterValues":[]})",
       "json.out_of_range: [json.exception.out_of_range.403] key 'name' not found"},
      {"no index", R"({"name":"n","parameterValues":[]})",
       "json.out_of_range: [json.exception.out_of_range.403] key 'index' not found"},
      {"values not an array", R"({"name":"n","index":1,"parameterValues":{}})",
       "json.type_error: [json.exception.type_error.302] type must be array, but is object"},
      {"element without a class", R"({"name":"n","index":1,"parameterValues":[{}]})",
       "Exception 13: Missing _s11n_class_field_ field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(thrown([&] { LoadCaseResult::create(json::parse(c.document)); }), c.error);
  }
}

// A copy holds the same value objects, not clones, so a change made through one result is seen in
// the other.
TEST(LoadCaseResultTest, CopiesShareTheValuesAndMovesEmptyTheSource) {
  const auto a = stress(1.0f);
  Impl::LoadCaseResult original("R", 1, {a});
  Impl::LoadCaseResult copy(original);
  EXPECT_EQ(copy.getParameterValues()[0], a);
  Impl::LoadCaseResult target("T", 0, {});
  // Move assignment replaces name, index and values together: "T" and 0 give way to "R" and 1.
  target = std::move(original);
  EXPECT_EQ(describe(target), "R@1 MaximumStress:F/F(MPa)=1.0");
  EXPECT_TRUE(original.getParameterValues().empty());  // NOLINT(bugprone-use-after-move)
}

}  // namespace
}  // namespace Brevant
