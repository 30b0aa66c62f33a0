// Parameter variations over lists and ranges: creation, the JSON they write
// and the rules by which they are read back, copies and moves.
#include <gtest/gtest.h>

#include <brevant/foundation/Exception.h>
#include <brevant/foundation/impl/StudyParameter.h>
#include <brevant/variations/impl/ParameterVariationList.h>
#include <brevant/variations/impl/ParameterVariationRange.h>

#include "variations/VariationFixtures.h"

namespace Brevant {
namespace {

using Testing::errorOf;
using Testing::rewritten;
using Testing::thickness;
using Testing::written;

constexpr const char* kThicknessJSON =
    R"({"_s11n_class_":"StudyParameter","name":"Thickness","path":[{"index":0,"name":"thickness"}],"type":"D","units":"mm"})";

// primVal is pasted in without quotes, so it must already be JSON text: valueJSON("2.5", "D")
// yields "primVal":2.5 followed by "type":"D". A text value would have to bring its own quotes.
std::string valueJSON(const char* primVal, const char* type) {
  return std::string(R"({"_s11n_class_":"Value","orvaneType":"","primVal":)") + primVal +
         R"(,"type":")" + type + R"("})";
}

TEST(ParameterVariationTest, ListWritesItsExactDocumentAndReadsItBack) {
  auto list = ParameterVariationList::create("L1", "Thick", thickness(),
                                             {Value::create(1), Value::create(2.5)});
  list->addGenericField("note", "x");
  const std::string expected =
      std::string(R"({"_s11n_class_":"ParameterVariationList","genericFields":{"note":"x"},)") +
      R"("guid":"L1","name":"Thick","parameter":)" + kThicknessJSON + R"(,"values":[)" +
      valueJSON("1", "I") + "," + valueJSON("2.5", "D") + "]}";
  EXPECT_EQ(written(*list).dump(), expected);
  EXPECT_EQ(rewritten(*list).dump(), expected);

  // fromJSON chooses the class from the _s11n_class_ field and returns a base pointer, hence the
  // cast. A null result would mean that the wrong class was built, and the assertion stops before
  // it is dereferenced.
  auto read =
      std::dynamic_pointer_cast<ParameterVariationList>(JsonSerializable::fromJSON(written(*list)));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->getGUID(), "L1");
  EXPECT_EQ(read->getName(), "Thick");
  EXPECT_EQ(read->getGenericFields(), (std::map<std::string, json>{{"note", "x"}}));
  ASSERT_EQ(read->getValues().size(), 2u);
  EXPECT_EQ(read->getValues()[1]->getJSON(), json(2.5));
}

TEST(ParameterVariationTest, RangeWritesItsBoundsUncheckedAndReadsThemBack) {
  // The arguments are min, max and step, so this range runs from 10 down to 0 by -1. Neither the
  // order of the bounds nor the sign of the step is checked. No name is given, so the text below
  // shows the parameter's name, and its sorted keys put max ahead of min.
  auto range = ParameterVariationRange::create("R1", thickness(), Value::create(10),
                                               Value::create(0), Value::create(-1));
  const std::string expected = std::string(R"({"_s11n_class_":"ParameterVariationRange",)") +
                               R"("guid":"R1","max":)" + valueJSON("0", "I") + R"(,"min":)" +
                               valueJSON("10", "I") + R"(,"name":"Thickness","parameter":)" +
                               kThicknessJSON + R"(,"step":)" + valueJSON("-1", "I") + "}";
  EXPECT_EQ(written(*range).dump(), expected);
  EXPECT_EQ(rewritten(*range).dump(), expected);
}

TEST(ParameterVariationTest, ListCreationSkipsEmptyValuesAndKeepsDuplicates) {
  const auto a = Value::create(1);
  const auto b = Value::create(2);
  auto list = ParameterVariationList::create("g", "n", thickness(), {a, nullptr, b, a});
  // Of four entries the null one is left out and the rest keep their order, with a appearing
  // twice. The vectors compare pointers, so the list must hold the given objects themselves.
  EXPECT_EQ(list->getValues(), (std::vector<std::shared_ptr<Value>>{a, b, a}));

  // Adding one value at a time follows the same rules as creation: null is ignored without an
  // error and a repeated value is stored again.
  Impl::ParameterVariationList impl("g", "n");
  impl.addValue(nullptr);
  EXPECT_TRUE(impl.getValues().empty());
  impl.addValue(a);
  impl.addValue(a);
  EXPECT_EQ(impl.getValues().size(), 2u);
}

TEST(ParameterVariationTest, GivenGUIDsAreKeptAndNamesComeFromTheParameterOnce) {
  // An empty GUID that was passed in counts as given and is kept. A fresh one is generated only by
  // the default constructors checked further down.
  EXPECT_EQ(ParameterVariationList::create("", "n", thickness(), {})->getGUID(), "");
  EXPECT_EQ(
      ParameterVariationRange::create("", "n", thickness(), nullptr, nullptr, nullptr)->getGUID(),
      "");
  EXPECT_EQ(Impl::ParameterVariationList("", thickness()).getGUID(), "");
  EXPECT_FALSE(Impl::ParameterVariationList().getGUID().empty());
  EXPECT_FALSE(Impl::ParameterVariationRange().getGUID().empty());

  // The concrete class is used because the test has to rename the parameter after the list has
  // taken its name.
  auto parameter = std::make_shared<Impl::StudyParameter>("Width", OV::ParameterType::Double);
  auto list = std::make_shared<Impl::ParameterVariationList>("g", parameter);
  EXPECT_EQ(list->getName(), "Width");
  // The name is copied when the variation is constructed. Renaming the parameter, or replacing it
  // as below, leaves the list called Width, so the two names may differ from then on.
  parameter->setName("Renamed");
  EXPECT_EQ(list->getName(), "Width");
  list->setParameter(thickness());
  EXPECT_EQ(list->getName(), "Width");
  EXPECT_EQ(list->getParameter()->getName(), "Thickness");

  EXPECT_EQ(ParameterVariationList::create("g", thickness(), {})->getName(), "Thickness");
  EXPECT_EQ(ParameterVariationRange::create("g", thickness(), nullptr, nullptr, nullptr)->getName(),
            "Thickness");
}

TEST(ParameterVariationTest, AnEmptyParameterGivesAnEmptyNameAndIsWrittenAsNull) {
  // With no name given it would be taken from the parameter; a null parameter must then yield an
  // empty name and not be dereferenced.
  auto list = ParameterVariationList::create("g", std::shared_ptr<StudyParameter>(), {});
  EXPECT_EQ(list->getName(), "");
  EXPECT_EQ(
      written(*list).dump(),
      R"({"_s11n_class_":"ParameterVariationList","guid":"g","name":"","parameter":null,"values":[]})");
  // The text just written must be readable again: a null parameter and an empty values array are
  // both valid input.
  auto read = ParameterVariationList::create(written(*list));
  EXPECT_FALSE(read->getParameter());
  EXPECT_TRUE(read->getValues().empty());
}

TEST(ParameterVariationTest, EmptyBoundsAreKeptWrittenAsNullAndReadBackEmpty) {
  // All three pointers start out non-empty, so the check below passes only if getRange overwrites
  // each of them, even when the range has no bounds.
  std::shared_ptr<Value> min = Value::create(1);
  std::shared_ptr<Value> max = min;
  std::shared_ptr<Value> step = min;
  Impl::ParameterVariationRange().getRange(min, max, step);
  EXPECT_FALSE(min || max || step);

  // Only max is set. This shows that each bound is stored and read independently and that a
  // half-open range is not refused.
  auto range =
      ParameterVariationRange::create("g", "n", thickness(), nullptr, Value::create(3), nullptr);
  const json document = written(*range);
  // at throws for a missing key, so these lines require the keys to be present with null values;
  // leaving them out would make the document unreadable.
  EXPECT_TRUE(document.at("min").is_null());
  EXPECT_TRUE(document.at("step").is_null());
  auto read = ParameterVariationRange::create(document);
  read->getRange(min, max, step);
  EXPECT_FALSE(min);
  ASSERT_TRUE(max);
  EXPECT_EQ(max->getJSON(), json(3));
  EXPECT_FALSE(step);
  EXPECT_EQ(written(*read), document);
}

TEST(ParameterVariationTest, ElementsOfAnotherClassBecomeEmptyAndAreDropped) {
  auto list = ParameterVariationList::create("g", "n", thickness(), {Value::create(1)});
  json document = written(*list);
  // The list now holds one Value and one StudyParameter. The foreign element is dropped on
  // reading, so the size stays 1 and no empty pointer is left among the values.
  document["values"].push_back(written(*thickness()));
  document["parameter"] = written(*Value::create(1));
  auto read = ParameterVariationList::create(document);
  EXPECT_EQ(read->getValues().size(), 1u);
  EXPECT_FALSE(read->getParameter());

  auto range = ParameterVariationRange::create("g", "n", thickness(), Value::create(1),
                                               Value::create(2), Value::create(1));
  json rangeDocument = written(*range);
  // A bound has a fixed role and cannot be dropped like a list element, so one of another class
  // becomes empty while max and step are still read.
  rangeDocument["min"] = written(*thickness());
  std::shared_ptr<Value> min, max, step;
  ParameterVariationRange::create(rangeDocument)->getRange(min, max, step);
  EXPECT_FALSE(min);
  EXPECT_TRUE(max && step);
}

TEST(ParameterVariationTest, ParameterValueInParameterReadsAsItsStudyParameter) {
  json document = written(*ParameterVariationList::create("g", "n", thickness(), {}));
  // In contrast to a plain Value, which leaves the parameter empty, a ParameterValue in this place
  // is accepted and supplies a parameter with its name, p.
  document["parameter"] = written(*Testing::parameterValue("p", 1));
  EXPECT_EQ(ParameterVariationList::create(document)->getParameter()->getName(), "p");
}

TEST(ParameterVariationTest, RefusesMalformedDocumentsWithTheLibraryErrors) {
  const json list = written(*ParameterVariationList::create("g", "n", thickness(), {}));
  const json range = written(*ParameterVariationRange::create(
      "g", "n", thickness(), Value::create(1), Value::create(2), Value::create(1)));
  // Both helpers take the document by value and return the changed copy, so the two base documents
  // stay valid for the rows that follow and calls can be nested to remove two keys.
  auto without = [](json document, const char* key) {
    document.erase(key);
    return document;
  };
  auto with = [](json document, const char* key, json value) {
    document[key] = std::move(value);
    return document;
  };
  struct Case {
    const char* name;
    json document;
    bool isRange;
    std::string error;
  };
  // Two rows fix the order of reading by removing two keys at once: the error names whichever is
  // looked up first, which is name ahead of parameter, and min ahead of max. The last two rows
  // show that a failure inside a nested object reaches the caller of create with its text
  // unchanged.
  const std::vector<Case> cases = {
      {"values not an array", with(list, "values", json::object()), false,
       "[json.exception.type_error.302] type must be array, but is object"},
      {"no values", without(list, "values"), false,
       "[json.exception.out_of_range.403] key 'values' not found"},
      {"no parameter", without(list, "parameter"), false,
       "[json.exception.out_of_range.403] key 'parameter' not found"},
      {"name before everything", without(without(list, "parameter"), "name"), false,
       "[json.exception.out_of_range.403] key 'name' not found"},
      {"guid not a text", with(list, "guid", 5), false,
       "[json.exception.type_error.302] type must be string, but is number"},
      {"generic fields not an object", with(list, "genericFields", json::array()), false,
       "[json.exception.type_error.302] type must be object, but is array"},
      {"no step", without(range, "step"), true,
       "[json.exception.out_of_range.403] key 'step' not found"},
      {"min before max", without(without(range, "max"), "min"), true,
       "[json.exception.out_of_range.403] key 'min' not found"},
      {"value without class", with(list, "values", json::array({json::object()})), false,
       "Missing _s11n_class_field_ field"},
      {"unknown class in max", with(range, "max", {{"_s11n_class_", "Nope"}}), true,
       "Unknown class: Nope"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(errorOf([&] {
                // List and range documents need different readers, and the flag picks the one
                // whose create function is under test.
                if (c.isRange) {
                  ParameterVariationRange::create(c.document);
                } else {
                  ParameterVariationList::create(c.document);
                }
              }),
              c.error);
  }
}

TEST(ParameterVariationTest, RegistryReadsWrapFailuresInException13) {
  json document = written(*ParameterVariationList::create("g", "n", thickness(), {}));
  document.erase("parameter");
  try {
    // The same missing key makes create throw the json library's own error; going through fromJSON
    // turns it into an Exception whose text starts with the class name. Any other exception type
    // would escape the handler below and fail the test.
    JsonSerializable::fromJSON(document);
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_EQ(std::string(error.what()),
              "For Class: ParameterVariationList Error: [json.exception.out_of_range.403] key "
              "'parameter' not found");
  }
}

TEST(ParameterVariationTest, CopiesShareValuesAndMovesEmptyTheSource) {
  const auto a = Value::create(1);
  Impl::ParameterVariationList source("g", thickness());
  source.addValue(a);
  source.addGenericField("f", 1);

  Impl::ParameterVariationList copy(source);
  // The copy has its own vector but shares the Value objects in it: adding a second value here
  // leaves the source with one, while the first element is still the same pointer a.
  copy.addValue(Value::create(2));
  EXPECT_EQ(copy.getGUID(), "g");
  EXPECT_EQ(copy.getValues()[0], a);
  EXPECT_EQ(source.getValues().size(), 1u);

  Impl::ParameterVariationList assigned;
  assigned = source;
  // Comparing the written documents covers the GUID, name, parameter, values and generic fields in
  // one step, so a field forgotten in copy assignment shows up here.
  EXPECT_EQ(written(assigned), written(source));

  Impl::ParameterVariationList moved(std::move(source));
  EXPECT_EQ(moved.getGUID(), "g");
  EXPECT_EQ(moved.getName(), "Thickness");
  EXPECT_EQ(moved.getValues().size(), 1u);
  // Reading the source after the move is intended: each field must be left empty, including the
  // GUID, which is not generated anew.
  EXPECT_EQ(source.getGUID(), "");
  EXPECT_EQ(source.getName(), "");
  EXPECT_FALSE(source.getParameter());
  EXPECT_TRUE(source.getValues().empty());
  EXPECT_TRUE(source.getGenericFields().empty());

  Impl::ParameterVariationList target;
  // This runs through move assignment, where the target already has a generated GUID of its own
  // that must give way to g.
  target = std::move(moved);
  EXPECT_EQ(target.getGUID(), "g");
  EXPECT_EQ(target.getName(), "Thickness");
  EXPECT_EQ(target.getValues(), (std::vector<std::shared_ptr<Value>>{a}));
  EXPECT_EQ(target.getGenericFields().size(), 1u);
  EXPECT_EQ(moved.getName(), "");
  EXPECT_TRUE(moved.getValues().empty());
  EXPECT_FALSE(moved.getParameter());

  // One Value serves as all three bounds, which is allowed because the range stores shared
  // pointers and does not compare them.
  Impl::ParameterVariationRange range("r", thickness(), a, a, a);
  Impl::ParameterVariationRange rangeTarget;
  rangeTarget = std::move(range);
  std::shared_ptr<Value> min, max, step;
  // The moved-from range must still be usable: it can be queried and reports no bounds.
  range.getRange(min, max, step);
  EXPECT_FALSE(min || max || step);
  EXPECT_EQ(range.getName(), "");
  rangeTarget.getRange(min, max, step);
  EXPECT_EQ(min, a);
  EXPECT_EQ(rangeTarget.getName(), "Thickness");
}

}  // namespace
}  // namespace Brevant
