/*
 * Fetches the result's spec on the first request and keeps it, together with a flag that
 * assignment carries along.
 */
#include <brevant/results/impl/CloudStudyResult.h>

namespace Brevant::Impl {

CloudStudyResult& CloudStudyResult::operator=(const CloudStudyResult& other) {
  if (this != &other) {
    Impl::StudyResult::operator=(other);
    resultSpecFetched = other.resultSpecFetched;
    resultSpec = other.resultSpec;
  }
  return *this;
}

CloudStudyResult& CloudStudyResult::operator=(CloudStudyResult&& other) noexcept {
  if (this != &other) {
    Impl::StudyResult::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    resultSpecFetched = other.resultSpecFetched;
    resultSpec = other.resultSpec;
  }
  return *this;
}

OV::Spec CloudStudyResult::getResultSpec() {
  if (!resultSpecFetched) {
    // get() waits for the fetch. The flag is set last, so a fetch that throws leaves it unset and
    // the next call tries again.
    OV::Spec fetched = fetchResultSpec().get();
    resultSpec = fetched;
    resultSpecFetched = true;
  }
  return resultSpec;
}

}  // namespace Brevant::Impl
