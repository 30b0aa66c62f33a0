#include <brevant/studies/BrevantStudyBase.h>

namespace Brevant {

namespace {

struct StateText {
  const char* text;
  StudyState state;
};

// Upper-case texts are the cloud service's status texts, the others the
// state table's own; texts not listed fall to `Created`.
constexpr StateText kStateTexts[] = {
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
};

}  // namespace

// NOLINTNEXTLINE(performance-unnecessary-value-param): the interface takes it by value
StudyState convertStudyState(std::string text) {
  for (const StateText& row : kStateTexts) {
    if (text == row.text) return row.state;
  }
  return StudyState::Created;
}

}  // namespace Brevant
