// Turning cloud status texts and state texts into study states.
#include <gtest/gtest.h>

#include <brevant/studies/BrevantStudyBase.h>

namespace Brevant {
namespace {

TEST(ConvertStudyStateTest, EveryTextGivesItsStateAndOthersGiveCreated) {
  struct Case {
    // A std::string instead of a character pointer, so that a row can hold an embedded zero byte.
    // The row of seven bytes would otherwise end after six and match "FAILED".
    std::string text;
    StudyState state;
  };
  // Spelling decides the result: "CANCELLED" gives Stopped while "Cancelled" gives Cancelled. The
  // empty text gives Unknown, but the word "Unknown" is not recognised and falls back to Created,
  // as does "Running", although "RUNNING" gives InProgress. Folding case or trimming blanks would
  // therefore change results.
  const std::vector<Case> cases = {
      {"", StudyState::Unknown},
      {"QUEUED", StudyState::Submitted},
      {"SUBMITTING", StudyState::Submitted},
      {"Submitted", StudyState::Submitted},
      {"RUNNING", StudyState::InProgress},
      {"RETRYING", StudyState::InProgress},
      {"STOPPING", StudyState::InProgress},
      {"CANCELLING", StudyState::InProgress},
      {"InProgress", StudyState::InProgress},
      {"PARTIAL_FAILED", StudyState::Partial_Failed},
      {"PARTIAL_FINISHED", StudyState::Partial_Failed},
      {"Partial_Failed", StudyState::Partial_Failed},
      {"FAILED", StudyState::Failed},
      {"Failed", StudyState::Failed},
      {"STOPPED", StudyState::Stopped},
      {"CANCELLED", StudyState::Stopped},
      {"Stopped", StudyState::Stopped},
      {"Cancelled", StudyState::Cancelled},
      {"FINISHED", StudyState::Completed},
      {"Completed", StudyState::Completed},
      {"DELETED", StudyState::Deleted},
      {"Deleted", StudyState::Deleted},
      // Exact comparison: case, blanks and embedded bytes count.
      {"queued", StudyState::Created},
      {" FAILED", StudyState::Created},
      {"FAILED ", StudyState::Created},
      {std::string("FAILED\0", 7), StudyState::Created},
      {"Running", StudyState::Created},
      {"Created", StudyState::Created},
      {"Queued", StudyState::Created},
      {"Finished", StudyState::Created},
      {"Unknown", StudyState::Created},
      {"Partial_Finished", StudyState::Created},
      {" ", StudyState::Created},
  };
  for (const Case& c : cases) {
    // The quotes make leading and trailing blanks visible, and tell the empty text from a single
    // blank.
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(convertStudyState(c.text), c.state);
  }
}

}  // namespace
}  // namespace Brevant
