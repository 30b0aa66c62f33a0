// Cloud results: the host's specification is fetched once and cached, a
// failed fetch is asked again, and the result is written as a study result.
#include <gtest/gtest.h>

#include <deque>

#include <brevant/foundation/Exception.h>
#include <brevant/results/impl/CloudStudyResult.h>
#include <ov/ResultBuilder.h>

#include "studies/ModelFixtures.h"

namespace Brevant {
namespace {

using Testing::written;

// The host's result: each fetch answers with the next scripted outcome.
class HostResult : public Impl::CloudStudyResult {
 public:
  // The base that holds identity and state is a virtual one, so this most derived class has to
  // initialize it directly. The state given here appears as "Succeeded" in the written document.
  HostResult(std::string guid, std::string name)
      : Impl::StudyResult(guid, name, ResultState::Succeeded) {}

  // Each entry receives the resolve and reject callbacks and calls one of them, which decides how
  // that fetch ends.
  std::deque<std::function<void(const std::function<void(const OV::Spec&)>&,
                                const std::function<void(std::exception&)>&)>>
      answers;
  int fetches = 0;

  // Every fetch uses up one answer, so a test must queue at least as many as the fetches it
  // causes; taking from an empty queue is undefined. The answer is copied before it is popped, and
  // the lambda holds its own copy.
  hxl::subscription<OV::Spec> fetchResultSpec() override {
    ++fetches;
    auto answer = answers.front();
    answers.pop_front();
    return hxl::subscription<OV::Spec>(
        [answer](auto resolve, auto reject) { answer(resolve, reject); });
  }
};

TEST(CloudStudyResultTest, FetchesOnceAndKeepsTheSpecification) {
  OV::Orvane root;
  const OV::Spec spec = OV::ResultBuilder(root).spec();
  HostResult result("g", "Case");
  // Only one answer is queued, so the second read must come from the cache.
  result.answers.push_back([spec](auto resolve, auto) { resolve(spec); });
  EXPECT_EQ(result.getResultSpec(), spec);
  EXPECT_EQ(result.getResultSpec(), spec);
  EXPECT_EQ(result.fetches, 1);

  // The counter is copied along with the cache, so a value still at 1 means that the copy fetched
  // nothing itself.
  HostResult copy(result);
  EXPECT_EQ(copy.getResultSpec(), spec);
  EXPECT_EQ(copy.fetches, 1);  // the copy keeps the cache
}

TEST(CloudStudyResultTest, AFailedFetchKeepsNothingAndIsAskedAgain) {
  OV::Orvane root;
  const OV::Spec spec = OV::ResultBuilder(root).spec();
  HostResult result("g", "Case");
  result.answers.push_back([](auto, auto reject) {
    // The callback takes a non-const reference, so the error needs to be a named object and not a
    // temporary.
    Exception error(CloudErrorCode(7), CloudOperation(3), "offline");
    reject(error);
  });
  result.answers.push_back([spec](auto resolve, auto) { resolve(spec); });
  // The more specific handler has to come first, or the general one would catch the host's
  // Exception too. The caller must get some standard exception, but not the host's own type.
  try {
    result.getResultSpec();
    ADD_FAILURE() << "no error";
  } catch (const Exception&) {
    ADD_FAILURE() << "the host's Exception reached the caller";
  } catch (const std::exception&) {
  }
  EXPECT_EQ(result.getResultSpec(), spec);
  EXPECT_EQ(result.fetches, 2);
}

TEST(CloudStudyResultTest, WritesAStudyResultDocumentThatReadsBackAsOne) {
  HostResult result("g", "Case");
  result.addMessage(Message::create(MessageType::Info, "from the service"));
  const json document = written(result);
  // The document carries the general class name, which is why reading it back gives a StudyResult
  // that is no longer a CloudStudyResult.
  EXPECT_EQ(document.dump(),
            R"({"_s11n_class_":"StudyResult","guid":"g","messages":[{"_s11n_class_":"Message",)"
            R"("text":"from the service","type":"Info"}],"name":"Case","selections":[],)"
            R"("state":"Succeeded"})");
  const auto read = JsonSerializable::fromJSON(document);
  EXPECT_NE(std::dynamic_pointer_cast<StudyResult>(read), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<CloudStudyResult>(read), nullptr);
}

}  // namespace
}  // namespace Brevant
