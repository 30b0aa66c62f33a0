/*
 * Turns a study's variations into study cases and gives two implementing study classes their move
 * assignment. Both assignments leave the whole work to GenerativeStudyBase, so a member added to
 * either class would have to be moved here as well.
 */
#include <brevant/studies/impl/GenerativeClientStudy.h>
#include <brevant/studies/impl/GenerativeStudy.h>

#include <brevant/variations/StudyCase.h>

namespace Brevant {

std::vector<std::shared_ptr<StudyCase>> GenerativeStudy::getStudyCases() {
  // Nothing is kept here: a later call asks getVariations again.
  return StudyCase::create(getVariations());
}

namespace Impl {

// NOLINTBEGIN(performance-unnecessary-value-param): the interface takes these by value
GenerativeStudy::GenerativeStudy(std::string, std::string, std::string, const OV::VersionInfo&,
                                 const ClientVersionInfo&,
                                 const std::map<std::string, std::string>&,
                                 const std::vector<std::string>&, StudyUnitsSystem) {}

GenerativeStudy& GenerativeStudy::operator=(GenerativeStudy&& other) noexcept {
  // The base assignment makes the check for self-assignment.
  Impl::GenerativeStudyBase::operator=(std::move(other));
  return *this;
}
// NOLINTEND(performance-unnecessary-value-param)

GenerativeClientStudy& GenerativeClientStudy::operator=(GenerativeClientStudy&& other) noexcept {
  Impl::GenerativeStudyBase::operator=(std::move(other));
  return *this;
}

}  // namespace Impl
}  // namespace Brevant
