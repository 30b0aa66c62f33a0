#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionList.h>
#include <brevant/variations/impl/VisibleStudyVariation.h>

namespace Brevant::Impl {

/// Holds the options of an option list, in insertion order.
class BREVANT_API VariationOptionList : public virtual Impl::VisibleStudyVariation,
                                        public virtual Brevant::VariationOptionList {
 public:
  /// An empty name, a new GUID, empty display texts and no options.
  VariationOptionList() = default;
  /// Exactly the given GUID, an empty one included.
  VariationOptionList(std::string guid, std::string name, std::string nameI18NToken,
                      std::string iconResource);
  VariationOptionList(const VariationOptionList&) = default;
  VariationOptionList(VariationOptionList&&) noexcept = default;
  VariationOptionList& operator=(const VariationOptionList&) = default;
  VariationOptionList& operator=(VariationOptionList&& other) noexcept;
  ~VariationOptionList() override;

  std::vector<std::shared_ptr<Brevant::VariationOption>> getOptions() const override {
    return options;
  }
  void addOption(std::shared_ptr<Brevant::VariationOption> option) override;
  // With options A, B, C, a match on B and a replacer returning D, the list becomes A, D, C.
  bool replaceOption(std::function<bool(const std::shared_ptr<Brevant::VariationOption>&)> match,
                     std::function<std::shared_ptr<Brevant::VariationOption>(
                         const std::shared_ptr<Brevant::VariationOption>&)>
                         replacer) override;
  // A match that keeps state starts afresh after each removal. One that accepts the second option
  // it sees takes B from A, B, C, then C from A, C, and leaves A.
  bool removeOption(
      std::function<bool(const std::shared_ptr<Brevant::VariationOption>&)> match) override;

 protected:
  std::vector<std::shared_ptr<Brevant::VariationOption>> options;
};

}  // namespace Brevant::Impl
