/*
 * Joins display texts and the variation interface in one type; both bases are virtual, so a class
 * that reaches them along several paths holds one of each.
 */
#pragma once

#include <brevant/Export.h>
#include <brevant/foundation/Visible.h>
#include <brevant/variations/StudyVariation.h>

namespace Brevant {

/// A variation with display texts.
class BREVANT_API VisibleStudyVariation : public virtual Visible, public virtual StudyVariation {
 public:
  VisibleStudyVariation(const VisibleStudyVariation&) = default;
  VisibleStudyVariation& operator=(const VisibleStudyVariation&) = default;

 protected:
  VisibleStudyVariation() = default;
  ~VisibleStudyVariation() override = default;
};

}  // namespace Brevant
