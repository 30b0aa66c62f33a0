// The PLM details of a client model: a document without generic fields, its
// required keys and its registry row.
#include <gtest/gtest.h>

#include <brevant/studies/impl/ClientModelPLMDetails.h>

#include "studies/ModelFixtures.h"

namespace Brevant {
namespace {

using Testing::thrown;
using Testing::written;

// Checks PLM details on their own, with kDocument serving both as the text expected from writing
// and as the base of the documents read. Generic fields live on the object and follow it through
// copies and moves, but JSON carries them in neither direction. Broken documents are read directly
// and through the registry, which must report the same cause under Exception 13.
constexpr const char* kDocument =
    R"({"_s11n_class_":"ClientModelPLMDetails","iterationId":"i","modifiedLocally":true,)"
    R"("name":"n","revisionId":"r"})";

TEST(ClientModelPLMDetailsTest, WritesItsFourKeysAndNeverItsGenericFields) {
  const auto details = ClientModelPLMDetails::create("n", "r", "i", true);
  EXPECT_EQ(written(*details).dump(), kDocument);
  // The field is added between two writes of the same object, so the unchanged text shows that it
  // is dropped silently and not refused.
  details->addGenericField("lost", 1);
  EXPECT_EQ(written(*details).dump(), kDocument);
}

TEST(ClientModelPLMDetailsTest, ReadsBackThroughTheRegistryWithoutGenericFields) {
  json document = json::parse(kDocument);
  // A "genericFields" member in the input is ignored, not treated as an error.
  document["genericFields"] = {{"lost", 1}};
  const auto read =
      std::dynamic_pointer_cast<ClientModelPLMDetails>(JsonSerializable::fromJSON(document));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getName(), "n");
  EXPECT_EQ(read->getRevisionId(), "r");
  EXPECT_EQ(read->getIterationId(), "i");
  EXPECT_TRUE(read->getModifiedLocally());
  EXPECT_TRUE(read->getGenericFields().empty());
}

TEST(ClientModelPLMDetailsTest, RequiredKeysAndTheirTypes) {
  struct Case {
    const char* name;
    const char* key;
    // Used when erase is false; the rows that erase a key pass nullptr just to fill the place.
    json replacement;
    bool erase;
    std::string error;
  };
  // Types are not converted: neither the text "true" nor the number 1 is accepted as a boolean.
  const std::vector<Case> cases = {
      {"missing name", "name", nullptr, true,
       "json.out_of_range: [json.exception.out_of_range.403] key 'name' not found"},
      {"missing iteration", "iterationId", nullptr, true,
       "json.out_of_range: [json.exception.out_of_range.403] key 'iterationId' not found"},
      {"revision as number", "revisionId", 3, false,
       "json.type_error: [json.exception.type_error.302] type must be string, but is number"},
      {"modified as text", "modifiedLocally", "true", false,
       "json.type_error: [json.exception.type_error.302] type must be boolean, but is string"},
      {"modified as number", "modifiedLocally", 1, false,
       "json.type_error: [json.exception.type_error.302] type must be boolean, but is number"},
      {"missing modified", "modifiedLocally", nullptr, true,
       "json.out_of_range: [json.exception.out_of_range.403] key 'modifiedLocally' not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json document = json::parse(kDocument);
    if (c.erase) {
      document.erase(c.key);
    } else {
      document[c.key] = c.replacement;
    }
    EXPECT_EQ(thrown([&] { ClientModelPLMDetails::create(document); }), c.error);
    // Cutting at '[' removes the thrown type's name, so "json.type_error: [json..." continues the
    // registry's message as "[json...".
    EXPECT_EQ(thrown([&] { JsonSerializable::fromJSON(document); }),
              "Exception 13: For Class: ClientModelPLMDetails Error: " +
                  c.error.substr(c.error.find('[')));
  }
}

TEST(ClientModelPLMDetailsTest, SettersAndCopies) {
  // Built directly from the Impl class, which gives access to the setters and to copying by value.
  Impl::ClientModelPLMDetails details("n", "r", "i", false);
  details.setName("n2");
  details.setRevisionId("r2");
  details.setIterationId("i2");
  details.setModifiedLocally(true);
  details.addGenericField("g", 1);
  const Impl::ClientModelPLMDetails copy(details);
  EXPECT_EQ(written(copy).dump(),
            R"({"_s11n_class_":"ClientModelPLMDetails","iterationId":"i2","modifiedLocally":true,)"
            R"("name":"n2","revisionId":"r2"})");
  // The written text cannot show generic fields, so the copy's field has to be counted separately.
  EXPECT_EQ(copy.getGenericFields().size(), 1u);
  Impl::ClientModelPLMDetails moved("", "", "", false);
  // The target starts empty, so its name and its one generic field can only have come from the
  // source, which is not used afterwards.
  moved = std::move(details);
  EXPECT_EQ(moved.getName(), "n2");
  EXPECT_EQ(moved.getGenericFields().size(), 1u);
}

}  // namespace
}  // namespace Brevant
