// The stream functions for client models: the exact indented text, reading
// back through the class registry, and what a reader does with documents it
// cannot use.
#include <gtest/gtest.h>

#include <sstream>

#include <brevant/foundation/Value.h>
#include <brevant/studies/Streams.h>
#include <brevant/studies/impl/ClientModel.h>

#include "studies/ModelFixtures.h"

namespace Brevant {
namespace {

using Testing::link;
using Testing::makeModel;
using Testing::thrown;

// Writes a client model to a stream as indented JSON and reads it back into a shared pointer. What
// happens to that pointer on reading is part of the contract: a failure leaves it as it was, while
// a readable document of another class sets it to null.
TEST(ClientModelStreamsTest, WritesTheFullDocumentIndentedByFourWithoutALineEnd) {
  const auto a = makeModel("ga", "a.prt", "sa");
  link(a, makeModel("gb", "b.prt"));
  std::ostringstream out;
  Impl::serialize(out, a);
  EXPECT_EQ(out.str(), R"({
    "_s11n_class_": "ClientModel",
    "compatibilityTags": {},
    "dependencies": {
        "b.prt": {
            "_s11n_class_": "ClientModel",
            "compatibilityTags": {},
            "dependencyNames": [],
            "filename": "b.prt",
            "guid": "gb",
            "name": "gb",
            "stateGUID": ""
        }
    },
    "dependencyNames": [
        "b.prt"
    ],
    "filename": "a.prt",
    "guid": "ga",
    "name": "ga",
    "stateGUID": "sa"
})");

  // Reading stops at the end of the JSON value, so text after it does no harm.
  std::istringstream in(out.str() + " trailing text");
  std::shared_ptr<ClientModel> read;
  Impl::deserialize(in, read);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getDependencies().at("b.prt")->getModel()->getGUID(), "gb");
  EXPECT_TRUE(read->sameStructureAs(a));
}

TEST(ClientModelStreamsTest, ReadersKeepOrReplaceTheTargetAsTheDocumentAllows) {
  json value;
  // A valid document of a registered class that is not a client model.
  Value::create(5)->toJSON(value);
  struct Case {
    const char* name;
    std::string text;
    std::string error;
    bool targetKept;
  };
  const std::vector<Case> cases = {
      {"another class gives an empty pointer", value.dump(), "none", false},
      {"malformed text", "{\"_s11n_class_\": ", "json.exception: ", true},
      {"unknown class", R"({"_s11n_class_":"StudyUpdate"})",
       "Exception 13: Unknown class: StudyUpdate", true},
      {"failing model", R"({"_s11n_class_":"ClientModel"})",
       "Exception 13: For Class: ClientModel Error: [json.exception.out_of_range.403] key 'name' "
       "not found",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto previous = makeModel("p", "p.prt");
    std::shared_ptr<ClientModel> target = previous;
    std::istringstream in(c.text);
    const std::string error = thrown([&] { Impl::deserialize(in, target); });
    // Compares just the start, so the malformed case need not fix the parser's full message.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    // Pointer equality: the target must still be the very same object, not an equal one.
    EXPECT_EQ(target == previous, c.targetKept);
  }
  std::ostringstream out;
  // A null model is refused before anything reaches the stream, which stays empty.
  EXPECT_EQ(thrown([&] { Impl::serialize(out, std::shared_ptr<ClientModel>()); }),
            "std::invalid_argument: serialize: null entity");
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace Brevant
