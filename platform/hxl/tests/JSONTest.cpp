/*
 * Runs the field lookup over objects, other JSON kinds and a null key, expecting a plain true or
 * false each time.
 */
#include <hxl/hxlJSON.h>

#include <gtest/gtest.h>

TEST(hxlJSONTest, HasFieldOnlyForObjectsHoldingTheKey) {
  using nlohmann::json;
  struct Case {
    const char* what;
    json value;
    const char* key;
    bool expected;
  };
  // Presence counts, not the value, so a key holding null is still found. Text equal to the key
  // inside an array or a string is no field.
  const Case cases[] = {
      {"object with key", json{{"name", "x"}, {"other", 1}}, "name", true},
      {"object with null-valued key", json{{"name", nullptr}}, "name", true},
      {"object without key", json{{"other", 1}}, "name", false},
      {"empty object", json::object(), "name", false},
      {"key differs in case", json{{"Name", 1}}, "name", false},
      {"array holding the text", json::array({"name"}), "name", false},
      {"null", json(nullptr), "name", false},
      {"number", json(5), "name", false},
      {"string equal to key", json("name"), "name", false},
      {"null key", json{{"name", 1}}, nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hxl::JSON::hasField(c.value, c.key), c.expected) << c.what;
  }
}
