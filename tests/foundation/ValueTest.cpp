// Value: its create functions, JSON form, typed getters with range checks,
// ownership of a held solver object; ValueLoc's JSON form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <brevant/foundation/Exception.h>
#include <brevant/foundation/Value.h>
#include <brevant/foundation/ValueLoc.h>
#include <ov/ov.h>

#include "support/LogCapture.h"

namespace Brevant {
namespace {

// Follows Value and ValueLoc through creation, JSON writing, reading and conversion to C++ types,
// mostly with tables of input and expected text or error. `written` dumps a Value as compact text
// with sorted keys, so whole documents can be compared. The solver-object tests use a fixture with
// its own root, whose count of live objects shows when a Value makes or destroys its copy. The
// ValueLoc tests at the end cover the path step's separate reading rules for its index.
std::string written(const Value& value) {
  json document;
  value.toJSON(document);
  return document.dump();
}

TEST(ValueTest, CreateFunctionsWriteTheirTypeAndPrimitive) {
  struct Case {
    const char* name;
    std::shared_ptr<Value> value;
    const char* json;
  };
  // The "c text" row guards overload choice: a `const char*` converts to bool more readily than to
  // `std::string`, so without its own overload "x" would be stored as true. The "json with code"
  // row shows that a type given by the caller is kept as it is, here OR for an array.
  const std::vector<Case> cases = {
      {"int", Value::create(-3),
       R"({"_s11n_class_":"Value","orvaneType":"","primVal":-3,"type":"I"})"},
      {"unsigned", Value::create(3u),
       R"({"_s11n_class_":"Value","orvaneType":"","primVal":3,"type":"U"})"},
      {"double", Value::create(2.5),
       R"({"_s11n_class_":"Value","orvaneType":"","primVal":2.5,"type":"D"})"},
      {"float", Value::create(0.5f),
       R"({"_s11n_class_":"Value","orvaneType":"","primVal":0.5,"type":"F"})"},
      {"bool", Value::create(true),
       R"({"_s11n_class_":"Value","orvaneType":"","primVal":true,"type":"B"})"},
      {"c text", Value::create("x"),
       R"({"_s11n_class_":"Value","orvaneType":"","primVal":"x","type":"S"})"},
      {"text", Value::create(std::string("y")),
       R"({"_s11n_class_":"Value","orvaneType":"","primVal":"y","type":"S"})"},
      {"json with code", Value::create(json::array({1}), OV::ParameterType::ObjectRef),
       R"({"_s11n_class_":"Value","orvaneType":"","primVal":[1],"type":"OR"})"},
      {"default", std::make_shared<Value>(),
       R"({"_s11n_class_":"Value","orvaneType":"","primVal":null,"type":"J"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(written(*c.value), c.json);
    // Each expected text is also read back and written again, so a row fails if the reader and the
    // writer disagree about its type code.
    const auto back = Value::create(json::parse(c.json));
    EXPECT_EQ(written(*back), c.json);
  }
}

TEST(ValueTest, FloatIsWidenedExactlyAndReadsBackAsTheSameFloat) {
  const auto value = Value::create(0.1f);
  // 0.1f is not 0.1 but about 0.100000001490116. Widening to double keeps exactly that number, so
  // narrowing it later returns the original float.
  EXPECT_EQ(value->getJSON().get<double>(), static_cast<double>(0.1f));
  json document;
  value->toJSON(document);
  // Goes through real text, not just the json object, so the printed digits must also be enough to
  // restore the number.
  const auto back = Value::create(json::parse(document.dump()));
  EXPECT_EQ(back->get<float>(), 0.1f);
}

TEST(ValueTest, TypedGettersUseTheLibraryConversions) {
  EXPECT_EQ(Value::create(true)->get<int>(), 1);
  EXPECT_EQ(Value::create(true)->get<float>(), 1.0f);
  // Booleans convert to int and float but not to double: double is the json library's native
  // floating type and is read from numbers only.
  EXPECT_THROW(Value::create(true)->get<double>(), json::type_error);
  EXPECT_EQ(Value::create(2)->get<double>(), 2.0);
  // Fractions are cut off towards zero, not rounded.
  EXPECT_EQ(Value::create(2.9)->get<int>(), 2);
  EXPECT_EQ(Value::create("t")->get<std::string>(), "t");
  try {
    Value::create("t")->get<int>();
    FAIL();
  } catch (const json::type_error& e) {
    EXPECT_STREQ(e.what(), "[json.exception.type_error.302] type must be number, but is string");
  }
  try {
    Value::create(1)->get<std::string>();
    FAIL();
  } catch (const json::type_error& e) {
    EXPECT_STREQ(e.what(), "[json.exception.type_error.302] type must be string, but is number");
  }
}

TEST(ValueTest, NumbersOutOfTheTargetRangeAreRefused) {
  struct Case {
    const char* name;
    json primitive;
    bool asInt;  // else unsigned
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The bounds are those of a 32-bit int and unsigned: 2147483648 is one above the largest int and
  // 4294967296 one above the largest unsigned. NaN needs its own row because it compares neither
  // below nor above any bound, so a check written as "too small or too large" would let it pass.
  const std::vector<Case> cases = {
      {"1e300 as int", 1e300, true},
      {"-1e300 as int", -1e300, true},
      {"NaN as int", nan, true},
      {"2^31 as int", 2147483648.0, true},
      {"int64 max as int", std::numeric_limits<std::int64_t>::max(), true},
      {"uint64 max as int", std::numeric_limits<std::uint64_t>::max(), true},
      {"-1 as unsigned", -1, false},
      {"-1.5 as unsigned", -1.5, false},
      {"2^32 as unsigned", 4294967296.0, false},
      {"huge unsigned", std::numeric_limits<std::uint64_t>::max(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row gets the same type code, even the integer ones, so the outcome depends on the
    // stored primitive alone.
    const auto value = Value::create(c.primitive, OV::ParameterType::Double);
    if (c.asInt) {
      EXPECT_THROW(value->get<int>(), json::out_of_range);
    } else {
      EXPECT_THROW(value->get<unsigned int>(), json::out_of_range);
    }
  }
  // A double can hold 1e300, but the largest float is about 3.4e38.
  EXPECT_THROW(Value::create(1e300)->get<float>(), json::out_of_range);
  // The range applies to the number after its fraction is cut off: -2147483648.5 becomes
  // -2147483648, which still fits. In the same way -0.5 becomes 0 and is accepted as unsigned,
  // while -1.5 in the table becomes -1 and is refused.
  EXPECT_EQ(Value::create(-2147483648.5)->get<int>(), std::numeric_limits<int>::min());
  EXPECT_EQ(Value::create(-0.5)->get<unsigned int>(), 0u);
  EXPECT_EQ(Value::create(4294967295.0)->get<unsigned int>(), 4294967295u);
}

TEST(ValueTest, ReaderFallsBackOnUnknownTypeTextsAndRequiresItsKeys) {
  // An unknown type text is not an error: "X" reads as Int here and the primitive 3 is kept.
  const auto unknown = Value::create(json::parse(R"({"type":"X","orvaneType":"","primVal":3})"));
  EXPECT_EQ(unknown->getType(), OV::ParameterType::Int);
  EXPECT_EQ(unknown->getJSON(), json(3));

  // OR is not treated as a held object although it begins with the same letter as O: its content
  // is looked up under "primVal", where null is allowed.
  const auto reference =
      Value::create(json::parse(R"({"type":"OR","orvaneType":"","primVal":null})"));
  EXPECT_EQ(reference->getType(), OV::ParameterType::ObjectRef);

  struct Case {
    const char* document;
    const char* message;
  };
  // The type decides which key must be present: "obj" for O, "primVal" for the others shown. The
  // last row is not an object at all, so the first key lookup fails with a type error instead of a
  // missing key.
  const std::vector<Case> cases = {
      {R"({"type":"O","orvaneType":""})", "[json.exception.out_of_range.403] key 'obj' not found"},
      {R"({"type":"I","orvaneType":""})",
       "[json.exception.out_of_range.403] key 'primVal' not found"},
      {R"({"orvaneType":"","primVal":1})",
       "[json.exception.out_of_range.403] key 'type' not found"},
      {R"({"type":"I","orvaneType":5,"primVal":1})",
       "[json.exception.type_error.302] type must be string, but is number"},
      {R"({"type":"O","orvaneType":"","obj":5})",
       "[json.exception.type_error.302] type must be string, but is number"},
      {R"([1])", "[json.exception.type_error.304] cannot use at() with array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    try {
      Value::create(json::parse(c.document));
      FAIL();
    } catch (const json::exception& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(ValueTest, ThroughTheRegistryAValueDocumentGivesAValue) {
  json document;
  Value::create(5)->toJSON(document);
  const auto read = JsonSerializable::fromJSON(document);
  ASSERT_NE(std::dynamic_pointer_cast<Value>(read), nullptr);
  // `fromJSON` returns a base pointer, so the typed getter can be reached only after the cast.
  EXPECT_EQ(std::dynamic_pointer_cast<Value>(read)->get<int>(), 5);
}

// `builder` is constructed from `root`, so `root` has to be declared first; it is then also
// destroyed last.
class ValueObjectTest : public ::testing::Test {
 protected:
  OV::Orvane root;
  OV::Builder builder{root};
};

TEST_F(ValueObjectTest, HoldsItsOwnCopyAndDestroysItOnce) {
  const OV::Node material = builder.object("Isotropic").param("yieldStress", 250.0, "MPa");
  // Counted after the source object exists, so that any difference from here on comes from the
  // Value.
  const auto live = root.counters().live;
  {
    const auto value = Value::create(material.object());
    EXPECT_EQ(value->getType(), OV::ParameterType::Object);
    EXPECT_EQ(value->getOrvaneType(), "Isotropic");
    const OV::OrvaneObject held = value->get<OV::OrvaneObject>();
    // A different handle means the Value holds a copy, which accounts for the one extra live
    // object expected below.
    EXPECT_NE(held, material.object());
    EXPECT_TRUE(held.exists());
    EXPECT_EQ(root.counters().live, live + 1);

    // Moving passes the handle on: the source is left with `kNoHandle` and `moved` has the same
    // object. Both go out of scope at the closing brace, yet only one object may be destroyed.
    Value moved(std::move(*value));
    EXPECT_TRUE(value->get<OV::OrvaneObject>().getHandle() == OV::kNoHandle);
    EXPECT_EQ(moved.get<OV::OrvaneObject>(), held);
  }
  // Back to the starting count: one more would mean that the copy leaked, and the source object
  // below must have survived its copy.
  EXPECT_EQ(root.counters().live, live);
  EXPECT_TRUE(material.object().exists());
}

TEST_F(ValueObjectTest, ObjectTextRoundTripsAndRebuildsAnObject) {
  const OV::Node material = builder.object("Isotropic").param("yieldStress", 250.0, "MPa");
  const auto value = Value::create(material.object());
  json document;
  value->toJSON(document);
  // A held object is written as text under "obj", and "primVal" is left out entirely, unlike in
  // the other kinds of Value.
  EXPECT_TRUE(document.at("obj").is_string());
  EXPECT_EQ(document.at("type"), "O");
  EXPECT_FALSE(document.contains("primVal"));

  const auto back = Value::create(json::parse(document.dump()));
  // Reading the text builds a second object in its own right, so the handles differ even though
  // both write identical text.
  EXPECT_NE(back->get<OV::OrvaneObject>(), value->get<OV::OrvaneObject>());
  json again;
  back->toJSON(again);
  EXPECT_EQ(again.at("obj"), document.at("obj"));
  EXPECT_EQ(again.dump(), document.dump());
}

TEST_F(ValueObjectTest, ResolvedCopyDependsOnTheReferenceMode) {
  const OV::Node material = builder.object("Isotropic").param("yieldStress", 250.0, "MPa");
  const auto value = Value::create(material.object());
  const OV::Spec spec = builder.makeSpec();
  // The checks are the same in both modes: the result is a live object other than the one the
  // Value holds.
  for (const bool refs : {false, true}) {
    SCOPED_TRACE(refs);
    root.setUsesObjectRefs(refs);
    const OV::OrvaneObject copy = value->getResolvedRefObj(spec);
    EXPECT_TRUE(copy.exists());
    EXPECT_NE(copy, value->get<OV::OrvaneObject>());
    // The returned copy is the caller's to destroy; the Value does not keep track of it.
    copy.destroy();
  }
  // A Value that holds no object answers with an empty handle and does not throw.
  EXPECT_EQ(std::make_shared<Value>()->getResolvedRefObj(spec).getHandle(), OV::kNoHandle);
}

TEST(ValueLocTest, JsonFormAndIndexReading) {
  EXPECT_EQ(json(ValueLoc("p")).dump(), R"({"index":0,"name":"p"})");
  EXPECT_EQ(json(ValueLoc("p", 7)).dump(), R"({"index":7,"name":"p"})");
  struct Case {
    const char* document;
    unsigned long long index;
  };
  // Integers are converted without a range check, so -1 wraps round to the largest 64-bit unsigned
  // number, 18446744073709551615. A floating index loses its fraction: 3.9 becomes 3.
  const std::vector<Case> good = {
      {R"({"name":"p","index":-1})", std::numeric_limits<unsigned long long>::max()},
      {R"({"name":"p","index":18446744073709551615})",
       std::numeric_limits<unsigned long long>::max()},
      {R"({"name":"p","index":3.9})", 3},
  };
  for (const Case& c : good) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(json::parse(c.document).get<ValueLoc>().index, c.index);
  }
  try {
    json::parse(R"({"name":"p","index":"1"})").get<ValueLoc>();
    FAIL();
  } catch (const json::type_error& e) {
    EXPECT_STREQ(e.what(), "[json.exception.type_error.302] type must be number, but is string");
  }
  // Floating numbers are range-checked, unlike integers: -1.0 is refused where -1 wraps round, and
  // 1e30 lies far above the 64-bit limit of about 1.8e19.
  for (const char* bad : {R"({"name":"p","index":-1.0})", R"({"name":"p","index":1e30})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(json::parse(bad).get<ValueLoc>(), json::out_of_range);
  }
  // The name is required: leaving it out raises the library's missing-key error, which is also an
  // `out_of_range`.
  EXPECT_THROW(json::parse(R"({"index":1})").get<ValueLoc>(), json::out_of_range);
}

TEST(ValueLocTest, ConversionsAndMoves) {
  // Only the name and the last number are carried over, so the index is 4; the leading 1 has no
  // counterpart. A ParamLoc has no index to give, so the result below has 0.
  const ValueLoc fromValueLoc(orv3_1::ValueLoc(1, "a", 4));
  EXPECT_EQ(fromValueLoc.name, "a");
  EXPECT_EQ(fromValueLoc.index, 4u);
  const ValueLoc fromParamLoc(orv3_1::ParamLoc(1, "b"));
  EXPECT_EQ(fromParamLoc.index, 0u);
  ValueLoc source("n", 9);
  ValueLoc target(std::move(source));
  // The name is moved out and must be left empty, while the index is a plain number that a move
  // merely copies, so the source still has 9.
  EXPECT_EQ(source.name, "");  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(source.index, 9u);
}

}  // namespace
}  // namespace Brevant
