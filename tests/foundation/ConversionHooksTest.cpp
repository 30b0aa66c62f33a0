// The JSON library's conversion hooks, reached as a host reaches them: only
// public headers, and compiled with the JSON library's own enum settings.
#undef JSON_DISABLE_ENUM_SERIALIZATION

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <brevant/foundation/Exception.h>
#include <brevant/foundation/ParameterValue.h>
#include <brevant/foundation/Value.h>

namespace Brevant {
namespace {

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

std::string describe(const std::shared_ptr<Value>& value) {
  return value ? "Value " + value->getJSON().dump() : "empty";
}

std::string describe(const std::shared_ptr<ParameterValue>& value) {
  return value ? "ParameterValue " + value->getName() : "empty";
}

template <class T>
std::string describe(const std::vector<std::shared_ptr<T>>& values) {
  std::string text;
  for (const auto& value : values) text += (text.empty() ? "" : ", ") + describe(value);
  return text;
}

// What a target that held `held` holds after reading `document`, or the
// read's failure followed by what the target still holds.
template <class T>
std::string readInto(const json& document, const std::shared_ptr<T>& held) {
  std::shared_ptr<T> target = held;
  try {
    document.get_to(target);
    return describe(target);
  } catch (const Exception& e) {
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
  const json mixed = {valueDocument(1), parameterValueDocument("p"), valueDocument(2)};
  EXPECT_EQ(describe(mixed.get<std::vector<std::shared_ptr<Value>>>()),
            "Value 1.0, empty, Value 2.0");
  EXPECT_EQ(describe(mixed.get<std::vector<std::shared_ptr<ParameterValue>>>()),
            "empty, ParameterValue p, empty");
  EXPECT_THROW((json{valueDocument(1), unknown}.get<std::vector<std::shared_ptr<Value>>>()),
               Exception);
}

}  // namespace
}  // namespace Brevant
