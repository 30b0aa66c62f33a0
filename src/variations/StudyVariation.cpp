// The abstract variation implementations: moves that take each held piece once.
#include <brevant/variations/impl/StudyVariation.h>
#include <brevant/variations/impl/VisibleStudyVariation.h>

namespace Brevant::Impl {

StudyVariation& StudyVariation::operator=(StudyVariation&& other) noexcept {
  if (this != &other) {
    Impl::GenericEntity::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    Impl::NamedUniquelyIdentified::operator=(std::move(other));
  }
  return *this;
}

VisibleStudyVariation& VisibleStudyVariation::operator=(VisibleStudyVariation&& other) noexcept {
  if (this != &other) {
    Impl::GenericEntity::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    Impl::UniquelyIdentified::operator=(std::move(other));
    // Takes the name together with the display texts.
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    Impl::Visible::operator=(std::move(other));
  }
  return *this;
}

}  // namespace Brevant::Impl
