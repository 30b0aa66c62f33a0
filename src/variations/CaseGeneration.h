#pragma once

// Turning a variation tree into study cases. Top-level option alternatives
// come first, each a case of its own; then the product of the top-level
// parameter dimensions, the first dimension varying fastest. Inside an option
// the alternatives of nested option lists are crossed with the nested
// dimensions. Option lists are never crossed with each other.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <brevant/variations/OptionFilter.h>
#include <brevant/variations/StudyVariation.h>
#include <brevant/variations/VariationSelection.h>

namespace Brevant::Impl {

using SelectionList = std::vector<std::shared_ptr<Brevant::VariationSelection>>;

/// Cases are numbered with a signed 32-bit counter.
constexpr std::uint64_t kMaxCases = 2147483647;

/// The cases of a variation list, expanded up to the top-level product,
/// which is enumerated on demand so that a caller wanting one case does not
/// pay for all of them. Every error (ranges, missing values, cycles, depth, counts)
/// is raised by the constructor.
class CaseEnumerator {
 public:
  CaseEnumerator(const std::vector<std::shared_ptr<Brevant::StudyVariation>>& variations,
                 const OptionFilter& filter, bool acceptAll);

  std::uint64_t size() const noexcept { return alternatives_.size() + productSize_; }

  /// Calls `visit` with each case's selections in order until it gives false.
  template <class Visit>
  void forEach(Visit&& visit) const {
    for (const auto& alternative : alternatives_) {
      if (!visit(SelectionList(alternative))) return;
    }
    // Counted up digit by digit, the first dimension fastest: no division per case.
    std::vector<std::size_t> digits(dimensions_.size(), 0);
    for (std::uint64_t i = 0; i < productSize_; ++i) {
      SelectionList combination;
      combination.reserve(dimensions_.size());
      for (std::size_t d = 0; d < dimensions_.size(); ++d) {
        combination.push_back(dimensions_[d][digits[d]]);
      }
      if (!visit(std::move(combination))) return;
      for (std::size_t d = 0; d < digits.size() && ++digits[d] == dimensions_[d].size(); ++d) {
        digits[d] = 0;
      }
    }
  }

 private:
  std::vector<SelectionList> alternatives_;
  std::vector<SelectionList> dimensions_;
  std::uint64_t productSize_ = 0;
};

/// How many cases `CaseEnumerator` gives for these arguments, counted without
/// making a value, a selection or a case; raises what it raises.
std::uint64_t countCases(const std::vector<std::shared_ptr<Brevant::StudyVariation>>& variations,
                         const OptionFilter& filter, bool acceptAll);

/// The selections of the first case `filter` admits, empty when it admits
/// none. Raises what `CaseEnumerator` raises; of a top-level parameter
/// variation only the selection of its first value is made.
SelectionList firstCaseSelections(
    const std::vector<std::shared_ptr<Brevant::StudyVariation>>& variations,
    const OptionFilter& filter);

/// Appends the selection list of every admitted case to `cases`.
void createCaseSelections(std::vector<std::shared_ptr<Brevant::StudyVariation>> variations,
                          const OptionFilter& filter, bool acceptAll,
                          std::vector<SelectionList>& cases);

}  // namespace Brevant::Impl
