// Selections of one parameter value: what the factories make, the JSON they
// write and how it is read back.
#include <gtest/gtest.h>

#include <stdexcept>

#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/impl/ParameterValueSelection.h>

#include "variations/VariationFixtures.h"

namespace Brevant {
namespace {

using Testing::errorOf;
using Testing::parameterValue;
using Testing::rewritten;
using Testing::thickness;
using Testing::written;

// Nested form of parameterValue("Density", 7) inside a selection. Keys stand in alphabetical order
// because the json library sorts object keys, so an exact comparison of dumped text is stable
// whatever order the fields are set in.
constexpr const char* kDensityJSON =
    R"({"_s11n_class_":"ParameterValue","name":"Density","path":[{"index":1,"name":"Density"}],"type":"I","units":"","value":{"_s11n_class_":"Value","orvaneType":"","primVal":7,"type":"I"}})";

TEST(ParameterValueSelectionTest, WritesItsExactDocumentAndReadsItBack) {
  auto selection = ParameterValueSelection::create("V1", "Thick", parameterValue("Density", 7));
  selection->addGenericField("f", true);
  const std::string expected =
      std::string(R"({"_s11n_class_":"ParameterValueSelection","genericFields":{"f":true},)") +
      R"("guid":"V1","name":"Thick","parameterValue":)" + kDensityJSON + "}";
  EXPECT_EQ(written(*selection).dump(), expected);
  EXPECT_EQ(rewritten(*selection).dump(), expected);
}

TEST(ParameterValueSelectionTest, MadeFromAVariationCarriesItsGUIDAndNameAndSharesTheValue) {
  // Two different values from one variation, so each selection has to hold the value passed to its
  // own create call and not, say, the first one in the list.
  const auto a = Value::create(1.5);
  const auto b = Value::create(2.5);
  const auto variation = ParameterVariationList::create("V1", "Thick", thickness(), {a, b});
  const auto first = ParameterValueSelection::create(variation, a);
  const auto second = ParameterValueSelection::create(variation, b);
  for (const auto& selection : {first, second}) {
    EXPECT_EQ(selection->getGUID(), "V1");
    EXPECT_EQ(selection->getName(), "Thick");
    const auto value = selection->getParameterValue();
    EXPECT_EQ(value->getName(), "Thickness");
    EXPECT_EQ(value->getType(), OV::ParameterType::Double);
    EXPECT_EQ(value->getPath().size(), 1u);
  }
  // Comparing shared pointers compares addresses, so an equal copy holding 1.5 would fail here:
  // the selection must refer to the very Value that was given.
  EXPECT_EQ(first->getParameterValue()->getValue(), a);
  EXPECT_EQ(second->getParameterValue()->getValue(), b);
}

TEST(ParameterValueSelectionTest, RefusesWhatItCannotMakeAValueFrom) {
  // A variation may be made without a parameter; the refusal comes only when a selection needs a
  // parameter to build its value.
  const auto withoutParameter =
      ParameterVariationList::create("V", "v", std::shared_ptr<StudyParameter>(), {});
  const auto variation = ParameterVariationList::create("V", "v", thickness(), {});
  struct Case {
    const char* name;
    std::shared_ptr<ParameterVariation> variation;
    std::shared_ptr<Value> value;
    std::string error;
  };
  // A single thing is missing in each row, so the message shows which check fired. The variation
  // is checked by the selection's create, while the other two messages carry the ParameterValue
  // prefix.
  const std::vector<Case> cases = {
      {"no variation", nullptr, Value::create(1),
       "ParameterValueSelection::create: the variation must not be empty"},
      {"no parameter", withoutParameter, Value::create(1),
       "ParameterValue: the parameter must not be null"},
      {"no value", variation, nullptr, "ParameterValue: the value must not be null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(ParameterValueSelection::create(c.variation, c.value), std::invalid_argument);
    // EXPECT_THROW checks the type but discards the exception, so the call is made again to
    // compare its text.
    EXPECT_EQ(errorOf([&] { ParameterValueSelection::create(c.variation, c.value); }), c.error);
  }
}

TEST(ParameterValueSelectionTest, AnEmptyParameterValueIsWrittenAsNullAndReadBackEmpty) {
  Impl::ParameterValueSelection selection("", "n");
  EXPECT_EQ(selection.getGUID(), "");
  EXPECT_EQ(
      written(selection).dump(),
      R"({"_s11n_class_":"ParameterValueSelection","guid":"","name":"n","parameterValue":null})");
  // The null written for an empty parameter value is accepted on reading and does not count as a
  // missing key.
  EXPECT_FALSE(ParameterValueSelection::create(written(selection))->getParameterValue());

  json document = written(*ParameterValueSelection::create("g", "n", parameterValue("A", 1)));
  // A Value document is well formed but is not a ParameterValue, so the selection is read with an
  // empty parameter value and no error is raised.
  document["parameterValue"] = written(*Value::create(1));
  EXPECT_FALSE(ParameterValueSelection::create(document)->getParameterValue());
  // Null and absent are different cases: the key is required even when there is nothing to store.
  document.erase("parameterValue");
  EXPECT_EQ(errorOf([&] { ParameterValueSelection::create(document); }),
            "[json.exception.out_of_range.403] key 'parameterValue' not found");
}

TEST(ParameterValueSelectionTest, MovesEmptyTheSource) {
  const auto value = parameterValue("A", 1);
  Impl::ParameterValueSelection source("g", "n", value);
  Impl::ParameterValueSelection target;
  // Assignment into an existing object is tested here, not move construction. The standard leaves
  // a moved-from string unspecified, so the empty GUID and name checked below are a rule of this
  // class that callers can rely on.
  target = std::move(source);
  EXPECT_EQ(target.getGUID(), "g");
  EXPECT_EQ(target.getParameterValue(), value);
  EXPECT_EQ(source.getGUID(), "");
  EXPECT_EQ(source.getName(), "");
  EXPECT_FALSE(source.getParameterValue());
}

}  // namespace
}  // namespace Brevant
