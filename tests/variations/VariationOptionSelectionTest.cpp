// Selections of one option: the composed GUID and name, what the factories
// keep, the JSON with nested selections and how it is read back.
#include <gtest/gtest.h>

#include <stdexcept>

#include <brevant/variations/ParameterValueSelection.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionList.h>
#include <brevant/variations/impl/VariationOptionSelection.h>

#include "variations/VariationFixtures.h"

namespace Brevant {
namespace {

using Testing::errorOf;
using Testing::parameterValue;
using Testing::rewritten;
using Testing::written;

using Values = std::vector<std::shared_ptr<ParameterValue>>;
using Selections = std::vector<std::shared_ptr<VariationSelection>>;

// The GUID is put together from the GUID of the list, its name and the id of the option, with
// colons between: L1, Material and steel give L1:Material:steel.
TEST(VariationOptionSelectionTest, MadeForAnOptionCarriesTheComposedGUIDAndTheOptionsValues) {
  const auto density = parameterValue("Density", 7);
  const auto steel = VariationOption::create("steel", "Steel", {density}, {}, "", "");
  // Has a name but an empty id, for the case where the GUID needs something else as its last part.
  const auto unnamedId = VariationOption::create("", "Steel", "", "");
  const auto list = VariationOptionList::create("L1", "Material", {steel, unnamedId}, "", "");
  const auto dependent = ParameterValueSelection::create("V", "v", parameterValue("T", 1));

  // The empty pointer among the dependents is dropped, so one dependent is left.
  const auto selection = VariationOptionSelection::create(list, steel, {dependent, nullptr});
  EXPECT_EQ(selection->getGUID(), "L1:Material:steel");
  EXPECT_EQ(selection->getName(), "Steel");
  // Compares pointers: the selection holds the very value objects of the option, not copies.
  EXPECT_EQ(selection->getParameterValues(), Values{density});
  EXPECT_EQ(selection->getDependentSelections(), Selections{dependent});

  // Dependents do not enter the GUID, so two selections of the same option have the same one even
  // if only the first has dependents.
  const auto other = VariationOptionSelection::create(list, steel);
  EXPECT_EQ(other->getGUID(), selection->getGUID());
  EXPECT_TRUE(other->getDependentSelections().empty());
  // With an empty id the name of the option takes its place, which gives Steel with a capital
  // letter instead of steel.
  EXPECT_EQ(VariationOptionSelection::create(list, unnamedId, Selections{})->getGUID(),
            "L1:Material:Steel");

  // Neither the list nor the option may be empty, as both supply parts of the GUID. The same
  // exception text serves for both.
  EXPECT_THROW(VariationOptionSelection::create(nullptr, steel), std::invalid_argument);
  EXPECT_EQ(errorOf([&] { VariationOptionSelection::create(list, nullptr); }),
            "VariationOptionSelection::create: the option list and the option must not be empty");
}

// This factory takes the GUID and the name as they are and composes nothing, so two empty texts
// are accepted.
TEST(VariationOptionSelectionTest, FieldFactoryDropsEmptyPointersAndKeepsTheTexts) {
  const auto a = parameterValue("A", 1);
  const auto b = parameterValue("B", 2);
  const auto s = ParameterValueSelection::create("S", "s", a);
  // Each list has an empty pointer in another place, once in the middle and once in front; what
  // remains keeps its order.
  const auto selection = VariationOptionSelection::create("", "", {a, nullptr, b}, {nullptr, s});
  EXPECT_EQ(selection->getGUID(), "");
  EXPECT_EQ(selection->getParameterValues(), (Values{a, b}));
  EXPECT_EQ(selection->getDependentSelections(), Selections{s});

  // The add methods of the Impl class follow the same rule as the factories.
  Impl::VariationOptionSelection impl("g", "n");
  impl.addParameterValue(nullptr);
  impl.addDependentSelection(nullptr);
  impl.addDependentSelection(s);
  // The same selection is added a second time on purpose: only empty pointers are skipped,
  // duplicates are not.
  impl.addDependentSelection(s);
  EXPECT_TRUE(impl.getParameterValues().empty());
  EXPECT_EQ(impl.getDependentSelections().size(), 2u);
}

// A dependent is written as a full document with its own class name, and that name is what lets
// the reader make the right class again.
TEST(VariationOptionSelectionTest, WritesNestedSelectionsWithTheirOwnClassesAndReadsThemBack) {
  const auto inner = VariationOptionSelection::create("L2:Finish:matte", "Matte", {}, {});
  const auto value = ParameterValueSelection::create("V1", "Thick", parameterValue("T", 3));
  // Dependents of two classes, the value selection first, so that the text below also fixes their
  // order.
  const auto selection = VariationOptionSelection::create(
      "L1:Material:steel", "Steel", {parameterValue("Density", 7)}, {value, inner});
  // The keys are in alphabetical order and the arrays in the order given. The inner selection
  // shows that empty arrays are written and not left out.
  const std::string expected =
      R"({"_s11n_class_":"VariationOptionSelection","dependentSelections":[)"
      R"({"_s11n_class_":"ParameterValueSelection","guid":"V1","name":"Thick","parameterValue":)"
      R"({"_s11n_class_":"ParameterValue","name":"T","path":[{"index":1,"name":"T"}],"type":"I","units":"","value":{"_s11n_class_":"Value","orvaneType":"","primVal":3,"type":"I"}}},)"
      R"({"_s11n_class_":"VariationOptionSelection","dependentSelections":[],"guid":"L2:Finish:matte","name":"Matte","parameterValues":[]}],)"
      R"("guid":"L1:Material:steel","name":"Steel","parameterValues":[)"
      R"({"_s11n_class_":"ParameterValue","name":"Density","path":[{"index":1,"name":"Density"}],"type":"I","units":"","value":{"_s11n_class_":"Value","orvaneType":"","primVal":7,"type":"I"}}]})";
  EXPECT_EQ(written(*selection).dump(), expected);
  // Goes once through the registry and has to give the same text, so nothing is lost or added by
  // reading.
  EXPECT_EQ(rewritten(*selection).dump(), expected);

  // Reads through the factory of the class itself, where the line above went through the registry.
  const auto read = VariationOptionSelection::create(written(*selection));
  const auto dependents = read->getDependentSelections();
  ASSERT_EQ(dependents.size(), 2u);
  // The casts tell that the dependents come back as their own classes and not merely as the common
  // base.
  EXPECT_TRUE(std::dynamic_pointer_cast<ParameterValueSelection>(dependents[0]));
  EXPECT_TRUE(std::dynamic_pointer_cast<VariationOptionSelection>(dependents[1]));
  EXPECT_EQ(dependents[1]->getGUID(), "L2:Finish:matte");
}

// An element of a wrong class is dropped, but a member of the wrong JSON type makes the whole
// reading fail.
TEST(VariationOptionSelectionTest, ReadingDropsOtherClassesAndRefusesMalformedArrays) {
  const json document =
      written(*VariationOptionSelection::create("g", "n", {parameterValue("A", 1)}, Selections{}));
  json mixed = document;
  // A Value can be read on its own but is neither a selection nor a parameter value, so it serves
  // as the wrong class for both arrays.
  mixed["dependentSelections"].push_back(written(*Value::create(1)));
  mixed["parameterValues"].push_back(written(*Value::create(1)));
  const auto read = VariationOptionSelection::create(mixed);
  // The value A that was there before stays; only the added element is gone.
  EXPECT_EQ(read->getParameterValues().size(), 1u);
  EXPECT_TRUE(read->getDependentSelections().empty());

  // Changes one key in a copy and leaves the good document as it is for the next case.
  auto with = [&](const char* key, json value) {
    json changed = document;
    changed[key] = std::move(value);
    return changed;
  };
  struct Case {
    const char* name;
    json document;
    std::string error;
  };
  // The name is required to be a text and is refused with another type, unlike the icon or the
  // token of a list or an option, which then read as empty.
  const std::vector<Case> cases = {
      {"parameterValues not an array", with("parameterValues", json::object()),
       "[json.exception.type_error.302] type must be array, but is object"},
      {"dependentSelections not an array", with("dependentSelections", 1),
       "[json.exception.type_error.302] type must be array, but is number"},
      {"name not a text", with("name", json::array()),
       "[json.exception.type_error.302] type must be string, but is array"},
  };
  // The texts are compared in full, so a case that failed for another reason than the intended one
  // would be noticed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(errorOf([&] { VariationOptionSelection::create(c.document); }), c.error);
  }
}

// Move assignment must carry over the generic fields along with the members of the class, and
// leave nothing of them in the source.
TEST(VariationOptionSelectionTest, MovesEmptyTheSource) {
  Impl::VariationOptionSelection source("g", "n");
  source.addParameterValue(parameterValue("A", 1));
  source.addGenericField("f", 1);
  Impl::VariationOptionSelection target;
  target = std::move(source);
  EXPECT_EQ(target.getGUID(), "g");
  EXPECT_EQ(target.getParameterValues().size(), 1u);
  EXPECT_EQ(target.getGenericFields().size(), 1u);
  // The name was a short text, and a moved string has no guaranteed content, so the class must see
  // to it that the name is empty afterwards.
  EXPECT_EQ(source.getName(), "");
  EXPECT_TRUE(source.getParameterValues().empty());
  EXPECT_TRUE(source.getGenericFields().empty());
}

}  // namespace
}  // namespace Brevant
