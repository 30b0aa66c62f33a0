// The JSON library's conversion hooks, reached as a host reaches them: only
// public headers, and compiled with the JSON library's own enum settings.
#undef JSON_DISABLE_ENUM_SERIALIZATION

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <brevant/foundation/Enums.h>
#include <brevant/foundation/Exception.h>
#include <brevant/foundation/ParameterValue.h>
#include <brevant/foundation/Value.h>

namespace Brevant {
namespace {

// Checks the conversions that the JSON library finds for shared pointers and enums when a host
// calls get<>(), get_to() or plain assignment. Documents made by the two builders are read into
// pointers that already hold something, and describe turns each outcome into text so that success,
// an empty pointer and a failure fit in one table. The enum test then writes and reads values
// through the same kind of calls, including ones that no table lists.
json valueDocument(double number) {
  json document;
  Value::create(number)->toJSON(document);
  return document;
}

json parameterValueDocument(const std::string& name) {
  json document;
  ParameterValue::create(name, {ValueLoc("Thickness")}, Value::create(2.5))->toJSON(document);
  return document;
}

// The number's own form shows in the text: Value::create(7) holds an integer and prints "Value 7",
// while valueDocument(1) passes a double and gives "Value 1.0".
std::string describe(const std::shared_ptr<Value>& value) {
  return value ? "Value " + value->getJSON().dump() : "empty";
}

std::string describe(const std::shared_ptr<ParameterValue>& value) {
  return value ? "ParameterValue " + value->getName() : "empty";
}

template <class T>
std::string describe(const std::vector<std::shared_ptr<T>>& values) {
  std::string text;
  // The separator is left out while the text is empty. Each element adds at least the word
  // "empty", so this happens just for the first one, and null elements stay visible in their
  // places.
  for (const auto& value : values) text += (text.empty() ? "" : ", ") + describe(value);
  return text;
}

// What a target that held `held` holds after reading `document`, or the
// read's failure followed by what the target still holds.
template <class T>
std::string readInto(const json& document, const std::shared_ptr<T>& held) {
  // The target is a second pointer to the same object, so held stays available for comparison
  // after the read.
  std::shared_ptr<T> target = held;
  try {
    document.get_to(target);
    return describe(target);
  } catch (const Exception& e) {
    // The comparison is by address: a failed read must leave the very same object in the target,
    // and a replacement would show as "another" even if its content were equal.
    return "Exception " + std::to_string(static_cast<int>(e.getErrorCode())) + " " + e.what() +
           "; kept " + (target == held ? describe(target) : "another");
  }
}

TEST(ConversionHooksTest, PointerHooksReadThroughTheRegistryAndReplaceTheTarget) {
  const auto heldValue = Value::create(7);
  const auto heldParameterValue = ParameterValue::create("held", {}, Value::create(1));
  const json unknown = {{"_s11n_class_", "Nothing"}};
  struct Case {
    const char* name;
    json document;
    std::string asValue;
    std::string asParameterValue;
  };
  // A document of the other class is not a failure. The registry builds the object, the pointer
  // type does not fit, and the target becomes empty, losing what it held; a refused document
  // throws and leaves the target alone.
  const std::vector<Case> cases = {
      {"a value", valueDocument(1.5), "Value 1.5", "empty"},
      {"a parameter value", parameterValueDocument("thickness"), "empty",
       "ParameterValue thickness"},
      {"an unknown class", unknown, "Exception 13 Unknown class: Nothing; kept Value 7",
       "Exception 13 Unknown class: Nothing; kept ParameterValue held"},
      {"no class field", json::object(),
       "Exception 13 Missing _s11n_class_field_ field; kept Value 7",
       "Exception 13 Missing _s11n_class_field_ field; kept ParameterValue held"},
      {"a parameter value whose value fails",
       [&] {
         // The outer document is well formed and just its nested value has an unknown class, so
         // the message carries one "For Class: ParameterValue" prefix.
         json document = parameterValueDocument("broken");
         document["value"] = unknown;
         return document;
       }(),
       "Exception 13 For Class: ParameterValue Error: Unknown class: Nothing; kept Value 7",
       "Exception 13 For Class: ParameterValue Error: Unknown class: Nothing; kept "
       "ParameterValue held"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readInto(c.document, heldValue), c.asValue);
    EXPECT_EQ(readInto(c.document, heldParameterValue), c.asParameterValue);
  }

  // The same hooks serve `get<>()` of one pointer and of whole arrays.
  EXPECT_EQ(describe(parameterValueDocument("one").get<std::shared_ptr<ParameterValue>>()),
            "ParameterValue one");
  // Elements of the wrong class become empty pointers instead of being dropped, so the result
  // keeps the array's length and order: three elements in, three out.
  const json mixed = {valueDocument(1), parameterValueDocument("p"), valueDocument(2)};
  EXPECT_EQ(describe(mixed.get<std::vector<std::shared_ptr<Value>>>()),
            "Value 1.0, empty, Value 2.0");
  EXPECT_EQ(describe(mixed.get<std::vector<std::shared_ptr<ParameterValue>>>()),
            "empty, ParameterValue p, empty");
  // One refused element makes the whole array read throw. The extra parentheses keep the macro
  // from splitting its argument at the commas inside the braces.
  EXPECT_THROW((json{valueDocument(1), unknown}.get<std::vector<std::shared_ptr<Value>>>()),
               Exception);
}

// Numbers are what the JSON library would make of these enums without the
// hooks; each row would show one.
TEST(ConversionHooksTest, EnumHooksWriteAndReadTextsWithTheTablesFallbacks) {
  // Assigning to an existing json is tried apart from the rows below, which construct one directly
  // from the enum.
  json assigned;
  assigned = StudyState::Running;
  struct Written {
    const char* name;
    json written;
    json expected;
  };
  // The last three rows cast numbers that have no row in their table, and the first text of that
  // table is expected, for example 7 as a message type gives "Info".
  const std::vector<Written> written = {
      {"assigned", assigned, "Running"},
      {"a message type in an object", {{"type", MessageType::Fatal}}, {{"type", "Fatal"}}},
      {"a result state", ResultState::Succeeded, "Succeeded"},
      {"a units system", StudyUnitsSystem::OV_UNITS, "OV_UNITS"},
      {"change types, by value not row",
       std::vector<StudyChangeType>{StudyChangeType::EditMaterialChange,
                                    StudyChangeType::AddDesignCriteriaChange},
       {"EditMaterialChange", "AddDesignCriteriaChange"}},
      {"a parameter type", OV::ParameterType::ObjectRef, "OR"},
      {"a message type missing from its table", static_cast<MessageType>(7), "Info"},
      {"a study state missing from its table", static_cast<StudyState>(20), "Unknown"},
      {"a parameter type missing from its table", static_cast<OV::ParameterType>(99), "I"},
  };
  for (const Written& c : written) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.written, c.expected);
  }

  // Results are kept as int so that reads of different enum types can share one table.
  struct Read {
    const char* name;
    int read;
    int expected;
  };
  // Matching is exact and by text: "Failed" gives 3, but "warning" in lower case gives 0. The
  // number 2 also gives 0, not Succeeded, because a number equals none of the texts.
  const std::vector<Read> read = {
      {"a units system", static_cast<int>(json("NONE_UNITS").get<StudyUnitsSystem>()), 0},
      {"another units system", static_cast<int>(json("IMPERIAL_UNITS").get<StudyUnitsSystem>()), 3},
      {"a message type", static_cast<int>(json("Debug").get<MessageType>()), 3},
      {"a result state", static_cast<int>(json("Failed").get<ResultState>()), 3},
      {"a parameter type", static_cast<int>(json("J").get<OV::ParameterType>()), 14},
      {"a text in another case", static_cast<int>(json("warning").get<MessageType>()), 0},
      {"a number", static_cast<int>(json(2).get<ResultState>()), 0},
      {"a number for a parameter type", static_cast<int>(json(4).get<OV::ParameterType>()), 0},
      {"null", static_cast<int>(json().get<StudyUnitsSystem>()), 0},
  };
  for (const Read& c : read) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.read, c.expected);
  }
  // The braces hold plain strings, not key and value pairs, so the JSON library builds an array.
  const auto units = json{"SI_UNITS", "OV_UNITS"}.get<std::vector<StudyUnitsSystem>>();
  EXPECT_EQ(units, (std::vector<StudyUnitsSystem>{StudyUnitsSystem::SI_UNITS,
                                                  StudyUnitsSystem::OV_UNITS}));
}

}  // namespace
}  // namespace Brevant
