// Hostile input to the document readers: deep nesting, extreme numbers, texts
// that are not UTF-8 or hold NUL bytes, duplicate keys, and every key missing
// or of the wrong JSON kind. Each is refused with a clear error or read so
// that writing, reading and writing again gives the same text.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <brevant/foundation/Exception.h>
#include <brevant/foundation/ParameterValue.h>
#include <brevant/foundation/Streams.h>
#include <brevant/foundation/StudyParameter.h>
#include <brevant/foundation/Value.h>

#include "cloud/AppDataFixture.h"
#include "cloud/UserAppData.h"
#include "foundation/JsonReading.h"
#include "support/LogCapture.h"

namespace Brevant {
namespace {

using List = std::vector<std::shared_ptr<ParameterValue>>;
using Reader = std::function<std::shared_ptr<JsonSerializable>(const json&)>;

// Far beyond the 512-level bound. The json library's parser keeps its own stack on the heap, so
// json::parse can still build such a document, whereas code that spends a call frame on each level
// risks running out of stack.
constexpr int kHostileDepth = 100000;

// Builds the brackets as text: nestedArrays(3) gives "[[[]]]", three levels with an empty
// innermost array. The depth must be at least 1, since 0 gives an empty text, which is not JSON,
// and a negative number would turn into a huge size in the cast.
std::string nestedArrays(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') +
         std::string(static_cast<std::size_t>(depth), ']');
}

// `primitive` is spliced in as raw JSON, so a caller passes a text with its quotes and may pass
// something that is not JSON at all. The keys stand in sorted order without spaces, the form
// dump() gives.
std::string valueDocument(const std::string& primitive, const char* type = "J") {
  return R"({"_s11n_class_":"Value","orvaneType":"","primVal":)" + primitive + R"(,"type":")" +
         type + R"("})";
}

// `index` is text rather than an integer, so that a case can ask for 2^64 or 0.5, which no 64-bit
// integer holds.
std::string parameterValueDocument(const std::string& value, const std::string& index = "0") {
  return R"({"_s11n_class_":"ParameterValue","name":"n","path":[{"index":)" + index +
         R"(,"name":"p"}],"type":"D","units":"mm","value":)" + value + "}";
}

// Several elements would have to come with their commas, as the text goes between the brackets
// unchanged.
std::string listDocument(const std::string& elements) {
  return R"({"_parameter_values":[)" + elements + "]}";
}

// Compact text with sorted keys, so two entities can be compared by comparing strings. dump()
// raises type_error 316 for a string that is not UTF-8.
std::string written(const JsonSerializable& entity) {
  json document;
  entity.toJSON(document);
  return document.dump();
}

std::string writtenList(const List& list) {
  std::ostringstream out;
  Impl::serialize(out, list);
  return out.str();
}

// An error from deserialize passes to the caller and the local list is lost; a test that checks
// what a list keeps after a failed read has to call Impl::deserialize itself.
List readList(const std::string& text) {
  List list;
  std::istringstream in(text);
  Impl::deserialize(in, list);
  return list;
}

/// The message of whatever `run` raises; empty when it returns.
std::string errorOf(const std::function<void()>& run) {
  // Catching std::exception covers the json library's errors as well as the project's own. As an
  // empty result stands for success, tests compare the whole message and not just whether there
  // was one.
  try {
    run();
  } catch (const std::exception& error) {
    // what() is a C string, so the copy ends at the first NUL byte of a message.
    return error.what();
  }
  return {};
}

/// Reads, writes, reads the written text and writes again: both texts agree.
void expectStableRoundTrip(const Reader& read, const json& document) {
  const auto first = read(document);
  // A fatal assertion leaves only this helper; the loop that called it goes on with its next
  // sample.
  ASSERT_NE(first, nullptr);
  // The first written text is the reference, not the input, because reading may normalise: an
  // index of 0.5 is written as 0, and from then on the text must no longer change.
  const std::string text = written(*first);
  const auto second = read(json::parse(text));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(written(*second), text);
}

// Reads through the registry, which picks the class from "_s11n_class_". Errors raised while
// reading a known class come back as "For Class: <name> Error: <message>", while the create
// functions give the bare message.
const Reader kFromJSON = [](const json& d) { return JsonSerializable::fromJSON(d); };

// The shared part of the message; cases that go through the registry put their class prefix in
// front of it.
const std::string kTooDeep =
    "[json.exception.out_of_range.408] value nested deeper than 512 levels";

TEST(HostileInputTest, DeepNestingIsRefusedBeforeAnythingRecursesOverIt) {
  Testing::LogLevelOff off;
  const std::string deep = nestedArrays(kHostileDepth);
  struct Case {
    const char* name;
    std::function<void()> run;
    std::string error;
  };
  // The expected text tells which check came first. Where the depth check does, the message is
  // kTooDeep, with a prefix if the registry ran it. In the last two cases the element itself is an
  // array without a class field, so it is refused for that before its depth matters.
  const std::vector<Case> cases = {
      {"primVal through the registry", [&] { kFromJSON(json::parse(valueDocument(deep))); },
       "For Class: Value Error: " + kTooDeep},
      {"primVal through Value::create", [&] { Value::create(json::parse(valueDocument(deep))); },
       kTooDeep},
      {"value made by the host", [&] { Value::create(json::parse(deep), OV::ParameterType::Json); },
       kTooDeep},
      {"value of a parameter value through the registry",
       [&] { kFromJSON(json::parse(parameterValueDocument(valueDocument(deep)))); },
       "For Class: ParameterValue Error: " + kTooDeep},
      {"value of a parameter value through ParameterValue::create",
       [&] { ParameterValue::create(json::parse(parameterValueDocument(valueDocument(deep)))); },
       kTooDeep},
      {"a key no reader looks at",
       [&] {
         // "extra" is no key of the class, yet the document is refused, so the check has to cover
         // the whole document and not only the keys that are read.
         kFromJSON(json::parse(R"({"_s11n_class_":"StudyParameter","extra":)" + deep +
                               R"(,"name":"n","path":[],"type":"I","units":""})"));
       },
       "For Class: StudyParameter Error: " + kTooDeep},
      {"generic fields",
       [&] {
         // Calls the field helper directly, without a class reader or the registry around it, so
         // the helper must apply the bound itself.
         std::map<std::string, json> fields;
         Impl::getOptionalField(json::parse(R"({"genericFields":{"f":)" + deep + "}}"),
                                "genericFields", fields);
       },
       kTooDeep},
      {"element of a stream list",
       [&] { readList(listDocument(parameterValueDocument(valueDocument(deep)))); },
       "For Class: ParameterValue Error: " + kTooDeep},
      {"arrays in place of a stream list's elements", [&] { readList(listDocument(deep)); },
       "Missing _s11n_class_field_ field"},
      {"arrays in place of a stream list",
       [&] { readList(R"({"_parameter_values":)" + deep + "}"); },
       "Missing _s11n_class_field_ field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(errorOf(c.run), c.error);
  }
}

TEST(HostileInputTest, NestingUpToTheBoundIsReadAndWritten) {
  Testing::LogLevelOff off;
  // The registry bounds the whole document, whose own object is one level.
  const json inBound = json::parse(valueDocument(nestedArrays(511)));
  // 511 arrays plus the enclosing object make exactly 512 levels, the deepest document accepted.
  // One more array makes 513 and is refused below.
  expectStableRoundTrip(kFromJSON, inBound);
  EXPECT_EQ(errorOf([] { kFromJSON(json::parse(valueDocument(nestedArrays(512)))); }),
            "For Class: Value Error: " + kTooDeep);

  // The class's own reader and every writer draw the same line.
  const Reader create = [](const json& d) { return Value::create(d); };
  expectStableRoundTrip(create, inBound);
  EXPECT_EQ(errorOf([] { Value::create(json::parse(valueDocument(nestedArrays(512)))); }),
            kTooDeep);
  // Here the 512 arrays are the whole value, so create accepts them. Writing puts them under
  // "primVal" of an object, which makes 513 levels, so the same value is refused in toJSON.
  const auto madeByHost = Value::create(json::parse(nestedArrays(512)), OV::ParameterType::Json);
  // A recognisable start value shows that toJSON raises before it changes its target.
  json target = "untouched";
  EXPECT_EQ(errorOf([&] { madeByHost->toJSON(target); }), kTooDeep);
  EXPECT_EQ(target, "untouched");

  // A key no reader looks at counts as the registry counts it.
  EXPECT_EQ(errorOf([] {
              Value::create(json::parse(R"({"extra":)" + nestedArrays(kHostileDepth) +
                                        R"(,"orvaneType":"","primVal":1,"type":"I"})"));
            }),
            kTooDeep);
}

TEST(HostileInputTest, ExtremeNumbers) {
  Testing::LogLevelOff off;
  struct Case {
    const char* name;
    // Raw JSON texts for the two numbers, spliced into the document by the helpers above.
    std::string index;
    std::string primitive;
    const char* type;
    // The written "path" index and "primVal", or the error.
    std::string writtenIndex;
    std::string writtenPrimitive;
    std::string error;
  };
  // An integer literal outside the 64-bit ranges is parsed as a double. That is why the index 2^64
  // is reported as 1.8446744073709552e+19, while 1e19 lies below 2^64 and becomes an integer
  // index. -1 is parsed as a signed integer and wraps to 2^64-1. In the NaN and Infinity rows
  // column 181 follows from the helpers' layout: 22 characters of list, 108 of parameter value and
  // 50 of value come before the literal, so a change to any key or name there moves it.
  const std::vector<Case> cases = {
      {"1e400 as text", "0", "1e400", "D", "", "",
       "[json.exception.out_of_range.406] number overflow parsing '1e400'"},
      {"-1e400 as text", "0", "-1e400", "D", "", "",
       "[json.exception.out_of_range.406] number overflow parsing '-1e400'"},
      {"1e-400 becomes zero", "0", "1e-400", "D", "0", "0.0", ""},
      {"integer -0", "0", "-0", "I", "0", "0", ""},
      {"floating -0", "0", "-0.0", "D", "0", "-0.0", ""},
      {"index 2^64", "18446744073709551616", "1", "I", "", "",
       "For Class: ParameterValue Error: [json.exception.out_of_range.406] number "
       "1.8446744073709552e+19 does not fit into an index"},
      {"index 2^64-1", "18446744073709551615", "1", "I", "18446744073709551615", "1", ""},
      {"index -1 keeps its 64 bits", "-1", "1", "I", "18446744073709551615", "1", ""},
      {"index -2^63-1", "-9223372036854775809", "1", "I", "", "",
       "For Class: ParameterValue Error: [json.exception.out_of_range.406] number "
       "-9.223372036854776e+18 does not fit into an index"},
      {"index 1e19 as a float", "1e19", "1", "I", "10000000000000000000", "1", ""},
      {"index 0.5 truncated", "0.5", "1", "I", "0", "1", ""},
      {"primVal 2^64 kept as a float", "0", "18446744073709551616", "J", "0",
       "1.8446744073709552e+19", ""},
      {"NaN is not JSON", "0", "NaN", "D", "", "",
       "[json.exception.parse_error.101] parse error at line 1, column 181: syntax error while "
       "parsing value - invalid literal; last read: '\"primVal\":N'"},
      {"Infinity is not JSON", "0", "Infinity", "D", "", "",
       "[json.exception.parse_error.101] parse error at line 1, column 181: syntax error while "
       "parsing value - invalid literal; last read: '\"primVal\":I'"},
      {"\"nan\" is a text", "0", R"("nan")", "D", "0", R"("nan")", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text =
        listDocument(parameterValueDocument(valueDocument(c.primitive, c.type), c.index));
    List list;
    // The assignment happens only if readList returns, so on an error `list` stays empty.
    const std::string error = errorOf([&] { list = readList(text); });
    EXPECT_EQ(error, c.error);
    // Rows with an error leave both written columns empty, as there is nothing to write.
    if (!error.empty()) continue;
    ASSERT_EQ(list.size(), 1u);
    const json document = json::parse(writtenList(list));
    const json& element = document.at("_parameter_values").at(0);
    // Comparing dumped text keeps apart what a numeric comparison would treat as equal, such as 0,
    // 0.0 and -0.0.
    EXPECT_EQ(element.at("path").at(0).at("index").dump(), c.writtenIndex);
    EXPECT_EQ(element.at("value").at("primVal").dump(), c.writtenPrimitive);
    EXPECT_EQ(writtenList(readList(writtenList(list))), writtenList(list));
  }

  // Typed getters refuse what does not fit instead of casting.
  const auto text = Value::create(json::parse(valueDocument(R"("nan")", "D")));
  // The value was created although its type is "D" and its content a text; the mismatch shows only
  // when a number is asked for.
  EXPECT_EQ(errorOf([&] { text->get<double>(); }),
            "[json.exception.type_error.302] type must be number, but is string");
  const auto huge = Value::create(json::parse(valueDocument("1e300", "F")));
  // 1e300 is a valid double but far above the largest float, about 3.4e38, and also outside int,
  // where a plain cast would be undefined.
  EXPECT_EQ(errorOf([&] { huge->get<float>(); }),
            "[json.exception.out_of_range.406] number 1e+300 does not fit into float");
  EXPECT_EQ(errorOf([&] { huge->get<int>(); }),
            "[json.exception.out_of_range.406] number 1e+300 does not fit into int");
}

TEST(HostileInputTest, NulBytesInTextsAreReadAndWrittenBack) {
  const std::string document =
      R"({"_s11n_class_":"ParameterValue","name":"a\u0000b","path":[{"index":0,"name":"p\u0000"}],)"
      R"("type":"S","units":"\u0000","value":{"_s11n_class_":"Value","orvaneType":"T\u0000",)"
      R"("primVal":{"k\u0000":"v\u0000"},"type":"J"}})";
  const List list = readList(listDocument(document));
  ASSERT_EQ(list.size(), 1u);
  // The explicit lengths are needed: built from the literal alone, the expected string would end
  // at the first NUL and be just "a".
  EXPECT_EQ(list[0]->getName(), std::string("a\0b", 3));
  EXPECT_EQ(list[0]->getUnits(), std::string("\0", 1));
  EXPECT_EQ(list[0]->getValue()->getOrvaneType(), std::string("T\0", 2));
  EXPECT_EQ(written(*list[0]), document);
  EXPECT_EQ(writtenList(readList(writtenList(list))), writtenList(list));
}

TEST(HostileInputTest, TextsThatAreNotUtf8) {
  Testing::LogLevelOff off;
  // The parser refuses them, and the list keeps what it held.
  struct ReadCase {
    const char* name;
    std::string text;
    std::string error;
  };
  const std::vector<ReadCase> reads = {
      {"a byte 0xff", "{\"_parameter_values\":[{\"name\":\"\xff\"}]}",
       "[json.exception.parse_error.101] parse error at line 1, column 32: syntax error while "
       "parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\xff'"},
      {"a lone surrogate escape", R"({"_parameter_values":[{"name":"\ud800"}]})",
       "[json.exception.parse_error.101] parse error at line 1, column 38: syntax error while "
       "parsing value - invalid string: surrogate U+D800..U+DBFF must be followed by "
       "U+DC00..U+DFFF; last read: '\"\\ud800\"'"},
      {"an overlong encoding", "{\"_parameter_values\":[{\"name\":\"\xc0\xaf\"}]}",
       "[json.exception.parse_error.101] parse error at line 1, column 32: syntax error while "
       "parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\xc0'"},
  };
  for (const ReadCase& c : reads) {
    SCOPED_TRACE(c.name);
    // Starts with one element, since an empty list would look the same whether it was kept or
    // cleared.
    List list = readList(listDocument(parameterValueDocument(valueDocument("1"))));
    const std::string error = errorOf([&] {
      std::istringstream in(c.text);
      Impl::deserialize(in, list);
    });
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(list.size(), 1u);
  }

  // Documents built in code may hold such bytes: reading takes them, and
  // writing raises type_error 316 with the stream untouched.
  struct WriteCase {
    const char* name;
    const char* pointer;
  };
  // JSON pointers to the string values of a parameter value and of the value nested in it.
  const std::vector<WriteCase> writes = {
      {"name", "/name"},
      {"units", "/units"},
      {"path step name", "/path/0/name"},
      {"orvaneType", "/value/orvaneType"},
      {"primVal text", "/value/primVal"},
  };
  for (const WriteCase& c : writes) {
    SCOPED_TRACE(c.name);
    json document = json::parse(parameterValueDocument(valueDocument("1")));
    // Assigning to a json object does not check the encoding; the library looks at the bytes only
    // when it dumps them.
    document[json::json_pointer(c.pointer)] = "bad\xff";
    const List list = {ParameterValue::create(document)};
    std::ostringstream out;
    // Earlier content makes both kinds of damage visible, a partly written document as well as a
    // stream that was reset.
    out << "before";
    try {
      Impl::serialize(out, list);
      ADD_FAILURE() << "written";
    } catch (const json::type_error& e) {
      EXPECT_EQ(e.id, 316);
    }
    EXPECT_EQ(out.str(), "before");
  }
  // The bad byte now sits in an object key instead of a value. "primVal" starts as {} so that a
  // key can be added to it.
  json keyed = json::parse(parameterValueDocument(valueDocument("{}")));
  keyed["value"]["primVal"]["bad\xff"] = 1;
  std::ostringstream out;
  EXPECT_THROW(Impl::serialize(out, List{ParameterValue::create(keyed)}), json::type_error);
  EXPECT_EQ(out.str(), "");
}

TEST(HostileInputTest, FailingReadsLogOnlyPrintableText) {
  // Has to exist before the read, or the entry would be missed.
  Testing::LogCapture capture;
  const std::string error =
      errorOf([] { kFromJSON(json::parse(R"({"_s11n_class_":"A\u0000\u001b[2J\u00ff\n"})")); });
  // The message is cut at the NUL for callers of what(); the log shows it all.
  EXPECT_EQ(error, "Unknown class: A");
  EXPECT_EQ(capture.entries(),
            std::vector<std::string>{"JsonSerializable::fromJSON :Unknown class: "
                                     "A\\x00\\x1b[2J\\xc3\\xbf\\x0a"});
}

TEST(HostileInputTest, DuplicateKeysTakeTheLastValue) {
  struct Case {
    const char* name;
    std::string text;
    std::string written;
  };
  // The json library lets a later duplicate replace the earlier one while parsing, so the readers
  // see one key. In the class field row the last name also decides which class is built.
  const std::vector<Case> cases = {
      {"type of a value",
       R"({"_s11n_class_":"Value","type":"I","orvaneType":"","primVal":1,"type":"S"})",
       R"({"_s11n_class_":"Value","orvaneType":"","primVal":1,"type":"S"})"},
      {"class field",
       R"({"_s11n_class_":"ParameterValue","_s11n_class_":"Value","orvaneType":"","primVal":1,)"
       R"("type":"I"})",
       R"({"_s11n_class_":"Value","orvaneType":"","primVal":1,"type":"I"})"},
      {"name of a parameter",
       R"({"_s11n_class_":"StudyParameter","name":"a","name":"b","path":[],"type":"I",)"
       R"("units":""})",
       R"({"_s11n_class_":"StudyParameter","name":"b","path":[],"type":"I","units":""})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = kFromJSON(json::parse(c.text));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(written(*read), c.written);
  }
  // The element of the first array has no class field and would raise an error if it were read, so
  // an empty list without an error shows that only the second array counts.
  const List list = readList(R"({"_parameter_values":[{"name":"x"}],"_parameter_values":[]})");
  EXPECT_TRUE(list.empty());
}

// Every key of every class, missing and then holding each wrong JSON kind.
TEST(HostileInputTest, EveryKeyMissingOrOfTheWrongKind) {
  Testing::LogLevelOff off;
  // Groups keys by what their reader accepts, not by class; expectedError below turns a kind and a
  // sample into the expected message.
  enum class Kind { Text, ObjectText, Code, Steps, Index, Any, Entity };
  struct Key {
    const char* pointer;
    Kind kind;
  };
  struct Class {
    // Must equal the "_s11n_class_" in `document`, because it also forms the expected "For Class:"
    // prefix.
    const char* name;
    Reader create;
    std::string document;
    std::vector<Key> keys;
  };
  const std::vector<Key> parameterKeys = {
      {"/name", Kind::Text},  {"/type", Kind::Code},        {"/units", Kind::Text},
      {"/path", Kind::Steps}, {"/path/0/name", Kind::Text}, {"/path/0/index", Kind::Index},
  };
  std::vector<Key> parameterValueKeys = parameterKeys;
  parameterValueKeys.push_back({"/value", Kind::Entity});
  // Value appears twice because a document of type "O" carries its content in "obj" in place of
  // "primVal", and one base document cannot cover both keys.
  const std::vector<Class> classes = {
      {"Value",
       [](const json& d) { return Value::create(d); },
       valueDocument("1", "I"),
       {{"/type", Kind::Code}, {"/orvaneType", Kind::Text}, {"/primVal", Kind::Any}}},
      {"Value",
       [](const json& d) { return Value::create(d); },
       R"({"_s11n_class_":"Value","obj":"null","orvaneType":"","type":"O"})",
       {{"/obj", Kind::ObjectText}}},
      {"StudyParameter", [](const json& d) { return StudyParameter::create(d); },
       R"({"_s11n_class_":"StudyParameter","name":"n","path":[{"index":0,"name":"p"}],)"
       R"("type":"D","units":"mm"})",
       parameterKeys},
      {"ParameterValue", [](const json& d) { return ParameterValue::create(d); },
       parameterValueDocument(valueDocument("1")), parameterValueKeys},
  };
  // Includes empty and filled arrays and objects, since an empty array is a valid "path" while [1]
  // is not.
  const std::vector<json> samples = {
      nullptr,        true,          7, -7, 2.5, "x", json::array(), json::array({1}),
      json::object(), json{{"a", 1}}};
  // What reading raises for a wrong kind; empty when it reads.
  auto expectedError = [](Kind kind, const json& sample) -> std::string {
    const std::string is = std::string(", but is ") + sample.type_name();
    switch (kind) {
      case Kind::Text:
        return sample.is_string() ? "" : "[json.exception.type_error.302] type must be string" + is;
      // The sample "x" has the right kind, but its content is parsed in turn as JSON and fails
      // there.
      case Kind::ObjectText:
        // The solver library's own error passes unchanged.
        return sample.is_string() ? "OV: cannot read object text: [json.exception.parse_error.101] "
                                    "parse error at line 1, column 1: syntax error while parsing "
                                    "value - invalid literal; last read: 'x'"
                                  : "[json.exception.type_error.302] type must be string" + is;
      // Neither key is refused for its kind: each sample must be read, and then also survive the
      // round trip.
      case Kind::Code:
      case Kind::Any:
        return "";
      // Negative and fractional numbers pass too; 2.5 is cut to 2. A boolean does not count as a
      // number.
      case Kind::Index:
        return sample.is_number() ? "" : "[json.exception.type_error.302] type must be number" + is;
      // An empty array means no steps and is fine. For [1] the array is accepted, but its element
      // is a number, in which no key can be looked up.
      case Kind::Steps:
        if (!sample.is_array()) return "[json.exception.type_error.302] type must be array" + is;
        return sample.empty() ? "" : "[json.exception.type_error.304] cannot use at() with number";
      // Null is read as having no value. The other samples, objects included, lack the class field
      // that the nested read needs.
      case Kind::Entity:
        return sample.is_null() ? "" : "Missing _s11n_class_field_ field";
    }
    // Reached by no listed kind. The text matches no real message, so a kind added without a case
    // here makes the test fail.
    return "?";
  };

  for (const Class& cls : classes) {
    // Each key and sample works on a copy of this, so changes do not add up.
    const json base = json::parse(cls.document);
    for (const Key& key : cls.keys) {
      const json::json_pointer at(key.pointer);
      SCOPED_TRACE(std::string(cls.name) + " " + key.pointer);
      json missing = base;
      // For "/path/0/index" this erases "index" from the object at "/path/0"; for "/name" the
      // parent is the document itself. Erasing by name works on objects only, so no pointer in the
      // tables may end in an array position.
      missing[at.parent_pointer()].erase(at.back());
      const std::string notFound =
          "[json.exception.out_of_range.403] key '" + at.back() + "' not found";
      EXPECT_EQ(errorOf([&] { cls.create(missing); }), notFound);
      EXPECT_EQ(errorOf([&] { kFromJSON(missing); }),
                std::string("For Class: ") + cls.name + " Error: " + notFound);

      for (const json& sample : samples) {
        SCOPED_TRACE(sample.dump());
        json changed = base;
        changed[at] = sample;
        const std::string error = expectedError(key.kind, sample);
        EXPECT_EQ(errorOf([&] { cls.create(changed); }), error);
        // The prefix names the outer class even if the error arose in the nested value, as in "For
        // Class: ParameterValue Error: Missing _s11n_class_field_ field".
        EXPECT_EQ(errorOf([&] { kFromJSON(changed); }),
                  error.empty() ? "" : std::string("For Class: ") + cls.name + " Error: " + error);
        if (error.empty()) {
          expectStableRoundTrip(cls.create, changed);
          expectStableRoundTrip(kFromJSON, changed);
        }
      }
    }
  }

  // The class field itself.
  for (const json& sample : samples) {
    SCOPED_TRACE(sample.dump());
    json changed = json::parse(valueDocument("1"));
    changed["_s11n_class_"] = sample;
    // No prefix here, as the failure comes before a class is known. A class field that is present
    // but not a string is reported like an absent one.
    EXPECT_EQ(errorOf([&] { kFromJSON(changed); }),
              sample.is_string() ? "Unknown class: x" : "Missing _s11n_class_field_ field");
  }
}

// The stores compare a lookup value with each stored one; the comparison
// descends only as deep as the stored values, which reading bounds.
class HostileAppDataLookupTest : public Testing::AppDataTest {};

TEST_F(HostileAppDataLookupTest, ADeepLookupValueIsComparedWithoutExhaustingTheStack) {
  const json deepest = json::parse(nestedArrays(Impl::kMaxAppDataNesting - 1));
  const json hostile = json::parse(nestedArrays(kHostileDepth));
  for (const Testing::StoreOps* store : Testing::kBothStores) {
    SCOPED_TRACE(store->name);
    // Stored before the lookups, so that the comparison has a deep value to descend into.
    store->set("deep", deepest);
    // Both values hold one element on each level until the stored one ends in an empty array, so
    // the difference shows only at its full depth, the longest descent this stored value allows.
    EXPECT_TRUE(store->keysByValue(hostile).empty());
    // Shows that the empty result above comes from the values differing and not from a lookup that
    // finds nothing this deep.
    EXPECT_EQ(store->keysByValue(deepest), std::vector<std::string>{"deep"});
  }
}

}  // namespace
}  // namespace Brevant
