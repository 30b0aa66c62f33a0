// Stream functions: the four-fill-character text form, list wrappers, and
// how the list reader treats every kind of document.
#include <gtest/gtest.h>

#include <sstream>

#include <brevant/foundation/Exception.h>
#include <brevant/foundation/ParameterValue.h>
#include <brevant/foundation/Streams.h>

#include "support/LogCapture.h"

namespace Brevant {
namespace {

using List = std::vector<std::shared_ptr<ParameterValue>>;

// Checks `Impl::serialize` and `Impl::deserialize` on string streams. The helpers build one
// ParameterValue, its JSON text, or run the reader and hand back whatever it left in the stream.
// Writer tests compare whole texts, so a change of blank, key or line end shows. Reader tests look
// at the caller's list afterwards, including after a throw, because the reader adds to that list
// and does not replace it.
std::shared_ptr<ParameterValue> parameterValue(const char* name, int value) {
  return ParameterValue::create(name, OV::ParameterType::Int, {ValueLoc("p")},
                                Value::create(value));
}

std::string elementText(const char* name, int value) {
  json document;
  parameterValue(name, value)->toJSON(document);
  return document.dump();
}

// Using the NUL character as the delimiter makes `getline` take everything left, line ends
// included. When `deserialize` throws, the rest is never fetched, but elements already added stay
// visible to the caller through `list`.
std::string read(const std::string& text, List& list) {
  std::istringstream in(text);
  Impl::deserialize(in, list);
  std::string rest;
  std::getline(in, rest, '\0');
  return rest;
}

TEST(StreamsTest, EmptyListIsWrittenWithFourBlanksAndNoLineEnd) {
  std::ostringstream out;
  Impl::serialize(out, List{});
  EXPECT_EQ(out.str(), "{\n    \"_parameter_values\": []\n}");
}

TEST(StreamsTest, ListIsWrittenInTheLibraryFormatWithTheStreamsFill) {
  std::ostringstream out;
  Impl::serialize(out, List{parameterValue("n", 1)});
  EXPECT_EQ(out.str(), R"({
    "_parameter_values": [
        {
            "_s11n_class_": "ParameterValue",
            "name": "n",
            "path": [
                {
                    "index": 0,
                    "name": "p"
                }
            ],
            "type": "I",
            "units": "",
            "value": {
                "_s11n_class_": "Value",
                "orvaneType": "",
                "primVal": 1,
                "type": "I"
            }
        }
    ]
})");
  // The stream's fill character serves as the indent character, four per level: at depth one a
  // fill of '.' gives "....", where the default blank gave four spaces.
  std::ostringstream dotted;
  dotted.fill('.');
  Impl::serialize(dotted, List{});
  EXPECT_EQ(dotted.str(), "{\n....\"_parameter_values\": []\n}");
}

TEST(StreamsTest, WriteThenReadGivesTheSameText) {
  const List list = {parameterValue("a", 1), parameterValue("b", 2)};
  std::ostringstream out;
  Impl::serialize(out, list);
  List back;
  read(out.str(), back);
  ASSERT_EQ(back.size(), 2u);
  std::ostringstream again;
  Impl::serialize(again, back);
  // Reading builds new objects, so the two lists are compared by the text they write and not by
  // their pointers.
  EXPECT_EQ(again.str(), out.str());
}

TEST(StreamsTest, ListReaderAppendsWhatItFinds) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> appended;
  };
  const std::string a = elementText("a", 1);
  const std::string b = elementText("b", 2);
  // A well-formed document of a class other than ParameterValue. In the table below it is passed
  // over without an error and without leaving a null in the list.
  const std::string value = R"({"_s11n_class_":"Value","orvaneType":"","primVal":1,"type":"I"})";
  // In the last row "y" holds a and "x" holds b. A json object keeps its keys sorted, so "x" is
  // visited first and the names arrive as b, a, not in text order.
  const std::vector<Case> cases = {
      {"null", "null", {}},
      {"empty object", "{}", {}},
      {"key holding null", R"({"_parameter_values":null})", {}},
      {"array", R"({"_parameter_values":[)" + a + "," + b + "]}", {"a", "b"}},
      {"other class left out", R"({"_parameter_values":[)" + a + "," + value + "]}", {"a"}},
      {"object walked in key order",
       R"({"_parameter_values":{"y":)" + a + R"(,"x":)" + b + "}}",
       {"b", "a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One element is there beforehand, so a reader that cleared or overwrote the list would fail
    // even the rows that append nothing.
    List list = {parameterValue("kept", 0)};
    read(c.text, list);
    ASSERT_EQ(list.size(), c.appended.size() + 1);
    EXPECT_EQ(list[0]->getName(), "kept");
    for (std::size_t i = 0; i < c.appended.size(); ++i) {
      EXPECT_EQ(list[i + 1]->getName(), c.appended[i]);
    }
  }
}

TEST(StreamsTest, ListReaderFailures) {
  Testing::LogLevelOff off;
  List list;
  try {
    read("[]", list);
    FAIL();
  } catch (const json::type_error& e) {
    EXPECT_STREQ(e.what(),
                 "[json.exception.type_error.305] cannot use operator[] with a string argument "
                 "with array");
  }
  try {
    // A bare number fails with the same missing-class error as the null element further down, not
    // with a json type error.
    read(R"({"_parameter_values":5})", list);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Missing _s11n_class_field_ field");
  }
  // The same list serves every step of this test, so it has to be empty here for the later counts
  // of one to mean anything.
  EXPECT_TRUE(list.empty());

  // Elements read before a failing one stay.
  try {
    read(R"({"_parameter_values":[)" + elementText("a", 1) + ",null]}", list);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Missing _s11n_class_field_ field");
  }
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->getName(), "a");

  // The cut-off text fails while being parsed, before any element is added, so the size stays at
  // the one left by the step above.
  EXPECT_THROW(read("{\"_parameter_values\": [", list), json::parse_error);
  EXPECT_EQ(list.size(), 1u);
}

TEST(StreamsTest, ReaderTakesTheFirstDocumentAndLeavesTheRest) {
  List list;
  const std::string rest = read(R"({"_parameter_values":[]} trailing {"x":1})", list);
  EXPECT_TRUE(list.empty());
  // Only the presence of the word is checked, so the exact position where the reader stops, such
  // as before or after the blank, is left open.
  EXPECT_NE(rest.find("trailing"), std::string::npos);
}

TEST(StreamsTest, AFailingWriteLeavesTheStreamUntouched) {
  std::ostringstream out;
  out << "before";
  // The byte 0xff never occurs in valid UTF-8, and the json library refuses to dump such a string
  // with error 316. Since "before" is still the only content, the text must be complete before its
  // first character goes out.
  const List list = {
      ParameterValue::create("bad\xff", OV::ParameterType::Int, {ValueLoc("p")}, Value::create(1))};
  try {
    Impl::serialize(out, list);
    FAIL();
  } catch (const json::type_error& e) {
    EXPECT_EQ(e.id, 316);
  }
  EXPECT_EQ(out.str(), "before");
}

TEST(StreamsTest, NullElementsAreRefusedBeforeAnythingIsWritten) {
  std::ostringstream out;
  // The null comes second on purpose: a writer that emitted elements one at a time would already
  // have sent the first.
  EXPECT_THROW(Impl::serialize(out, List{parameterValue("a", 1), nullptr}), std::invalid_argument);
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace Brevant
