// The stream functions of the results: single local generation details and
// lists of load-case results and of local generation details.
#include <gtest/gtest.h>

#include <sstream>

#include <brevant/results/LoadCaseResult.h>
#include <brevant/results/LocalGenerationDetails.h>
#include <brevant/results/Message.h>
#include <brevant/results/Streams.h>

#include "results/ResultFixtures.h"
#include "studies/ModelFixtures.h"

namespace Brevant {
namespace {

using Testing::describe;
using Testing::thrown;
using Testing::written;

// The iteration count is the one value that differs between instances; the configuration is null
// and the variation list empty, which the document shows as null and [].
std::shared_ptr<LocalGenerationDetails> details(const std::string& iterations) {
  OVTaskRunInfo info;
  info.actualIterations = iterations;
  return LocalGenerationDetails::create(nullptr, info, {});
}

// Pins the written text exactly, including key order and the four-space indent, then reads that
// same text back.
TEST(ResultStreamsTest, LocalGenerationDetailsAsAnIndentedDocument) {
  std::ostringstream out;
  Impl::serialize(out, details("7"));
  EXPECT_EQ(out.str(), R"({
    "_s11n_class_": "LocalGenerationDetails",
    "clientConfiguration": null,
    "ovTaskRunInfo": {
        "actualIterations": "7",
        "duration": 0.0,
        "genericFields": {},
        "gpuUsed": false,
        "message": "",
        "success": false,
        "threadsUsed": 0
    },
    "variationDetails": []
})");
  std::istringstream in(out.str());
  std::shared_ptr<LocalGenerationDetails> read;
  Impl::deserialize(in, read);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getOVTaskRunInfo().actualIterations, "7");

  // The target still holds the details read above, so the null result shows that a document of
  // another class clears the target instead of leaving the old value in it.
  std::istringstream other(written(*Message::create(MessageType::Info, "m")).dump());
  Impl::deserialize(other, read);
  EXPECT_EQ(read, nullptr);
  // A null pointer is refused with an exception and is not written as a JSON null.
  EXPECT_EQ(thrown([] {
              std::ostringstream sink;
              Impl::serialize(sink, std::shared_ptr<LocalGenerationDetails>());
            }),
            "std::invalid_argument: serialize: null entity");
}

TEST(ResultStreamsTest, LoadCaseResultListAppendsAndLeavesOutOtherClasses) {
  // The second name looks like a class of its own, yet both entries must be written with the class
  // LoadCaseResult: the name is plain data.
  const std::vector<std::shared_ptr<LoadCaseResult>> list = {
      LoadCaseResult::create("A", 0, {}), LoadCaseResult::create("CombinedLoadCase", 1, {})};
  std::ostringstream out;
  Impl::serialize(out, list);
  EXPECT_EQ(out.str(), R"({
    "_loadcase_results": [
        {
            "_s11n_class_": "LoadCaseResult",
            "index": 0,
            "name": "A",
            "parameterValues": []
        },
        {
            "_s11n_class_": "LoadCaseResult",
            "index": 1,
            "name": "CombinedLoadCase",
            "parameterValues": []
        }
    ]
})");
  json document = json::parse(out.str());
  // The message goes in front of both results, so a reader that gave up at the first element of
  // another class would lose them and fail the comparison below.
  document["_loadcase_results"].insert(document["_loadcase_results"].begin(),
                                       written(*Message::create(MessageType::Info, "m")));
  std::istringstream in(document.dump());
  // The target starts with one element because reading must append: kept@5 stays first, followed
  // by the two results in document order.
  std::vector<std::shared_ptr<LoadCaseResult>> read = {LoadCaseResult::create("kept", 5, {})};
  Impl::deserialize(in, read);
  EXPECT_EQ(describe(read), (std::vector<std::string>{"kept@5", "A@0", "CombinedLoadCase@1"}));
}

TEST(ResultStreamsTest, LocalGenerationDetailsList) {
  std::ostringstream out;
  Impl::serialize(out,
                  std::vector<std::shared_ptr<LocalGenerationDetails>>{details("1"), details("2")});
  const json document = json::parse(out.str());
  // The list is wrapped in an object with a single key, under which both entries stand.
  ASSERT_EQ(document.size(), 1u);
  EXPECT_EQ(document.at("_local_generation_details").size(), 2u);
  std::istringstream in(out.str());
  std::vector<std::shared_ptr<LocalGenerationDetails>> read;
  Impl::deserialize(in, read);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1]->getOVTaskRunInfo().actualIterations, "2");
}

}  // namespace
}  // namespace Brevant
