// Result messages: their document, reading unknown kinds, and the failures
// of a direct read and of a read through the class registry.
#include <gtest/gtest.h>

#include <brevant/results/impl/Message.h>

#include "studies/ModelFixtures.h"

namespace Brevant {
namespace {

using Testing::thrown;
using Testing::written;

// An empty set of generic fields leaves no key behind. Once "code" is added, the key sorts between
// the class name and the text.
TEST(MessageTest, WritesKindTextAndGenericFields) {
  const auto message = Message::create(MessageType::Warning, "low memory");
  EXPECT_EQ(written(*message).dump(),
            R"({"_s11n_class_":"Message","text":"low memory","type":"Warning"})");
  message->addGenericField("code", 7);
  EXPECT_EQ(written(*message).dump(),
            R"({"_s11n_class_":"Message","genericFields":{"code":7},"text":"low memory",)"
            R"("type":"Warning"})");
  // A kind outside the table writes the table's first text.
  EXPECT_EQ(written(*Message::create(static_cast<MessageType>(9), "")).at("type"), "Info");
}

// A default-constructed message is Info with empty text. That is also what an unknown kind reads
// as, so Info alone does not show that a document said so.
TEST(MessageTest, DefaultAndSetters) {
  Impl::Message message;
  EXPECT_EQ(message.getType(), MessageType::Info);
  EXPECT_EQ(message.getText(), "");
  message.setType(MessageType::Fatal);
  message.setText("disk full");
  EXPECT_EQ(written(message).dump(),
            R"({"_s11n_class_":"Message","text":"disk full","type":"Fatal"})");
}

// Debug is used because it differs from the default: a type that was not read would come back as
// Info and be noticed.
TEST(MessageTest, ReadsBackThroughTheRegistry) {
  const auto original = Message::create(MessageType::Debug, "step 3");
  original->addGenericField("at", json::array({1, 2}));
  const json document = written(*original);
  const auto read = std::dynamic_pointer_cast<Message>(JsonSerializable::fromJSON(document));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getType(), MessageType::Debug);
  EXPECT_EQ(read->getText(), "step 3");
  // The only check on the "at" array, which has to survive the round trip with its structure.
  EXPECT_EQ(written(*read), document);
}

// Reading a kind does not fail on an unknown value, be it other text, a number or null. Matching
// is exact, so "info" in lower case is unknown too and ends up as Info only through the fallback.
// A missing key is different and throws.
TEST(MessageTest, ReadsKindsTheTableLacksAsInfo) {
  // These are raw JSON texts, so the strings bring their own quotes while 3 and null stay bare.
  for (const char* type : {R"("Bogus")", "3", "null", R"("info")"}) {
    SCOPED_TRACE(type);
    const auto read = Message::create(
        json::parse(std::string(R"({"_s11n_class_":"Message","text":"t","type":)") + type + "}"));
    EXPECT_EQ(read->getType(), MessageType::Info);
  }
}

TEST(MessageTest, ReadingFailures) {
  struct Case {
    const char* name;
    const char* document;
    std::string direct;
  };
  // The last document lacks text and type as well, yet the complaint is about genericFields, which
  // shows that this key is read before the other two.
  const std::vector<Case> cases = {
      {"no text", R"({"_s11n_class_":"Message","type":"Error"})",
       "json.out_of_range: [json.exception.out_of_range.403] key 'text' not found"},
      {"no type", R"({"_s11n_class_":"Message","text":"t"})",
       "json.out_of_range: [json.exception.out_of_range.403] key 'type' not found"},
      {"text not a string", R"({"_s11n_class_":"Message","text":1,"type":"Error"})",
       "json.type_error: [json.exception.type_error.302] type must be string, but is number"},
      {"generic fields read first", R"({"_s11n_class_":"Message","genericFields":[]})",
       "json.type_error: [json.exception.type_error.302] type must be object, but is array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json document = json::parse(c.document);
    EXPECT_EQ(thrown([&] { Message::create(document); }), c.direct);
    // Cuts the exception type that the helper puts in front, such as "json.type_error: ", and
    // keeps the library's message from its first bracket on.
    const std::string libraryText = c.direct.substr(c.direct.find('['));
    // Through the registry the same failure becomes exception 13 naming the class, so a caller
    // catching JSON errors sees them only from the direct read.
    EXPECT_EQ(thrown([&] { JsonSerializable::fromJSON(document); }),
              "Exception 13: For Class: Message Error: " + libraryText);
  }
}

}  // namespace
}  // namespace Brevant
