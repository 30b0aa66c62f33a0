#pragma once

#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/impl/GenericNamedUniquelyIdentified.h>
#include <brevant/variations/OptionFilter.h>
#include <brevant/variations/StudyCase.h>

namespace Brevant::Impl {

/// Holds a study case; copies share the selections.
class BREVANT_API StudyCase : public virtual Impl::GenericNamedUniquelyIdentified,
                              public virtual Brevant::StudyCase {
 public:
  /// Empty name, a new GUID, no selections.
  StudyCase() = default;
  StudyCase(std::string guid, std::string name);
  /// The selections appended in order (empty pointers dropped).
  StudyCase(std::string guid, std::string name,
            std::vector<std::shared_ptr<Brevant::VariationSelection>> selections);
  StudyCase(const StudyCase&) = default;
  StudyCase(StudyCase&&) = default;
  StudyCase& operator=(const StudyCase& other);
  StudyCase& operator=(StudyCase&& other) noexcept;
  ~StudyCase() override = default;

  /// Appends a non-empty selection; an empty pointer is ignored.
  void addSelection(std::shared_ptr<Brevant::VariationSelection> selection);

  std::vector<std::shared_ptr<Brevant::VariationSelection>> getSelections() const override {
    return selections;
  }
  std::vector<std::shared_ptr<Brevant::VariationOptionDetails>> getVariationOptionDetails()
      const override;

  /// Appends to `out` one case per combination of the variations that the
  /// filter (or `acceptAll`) admits; `out` is unchanged when this raises.
  static void create(std::vector<std::shared_ptr<Brevant::StudyVariation>> variations,
                     OptionFilter& filter, bool acceptAll,
                     std::vector<std::shared_ptr<Brevant::StudyCase>>& out);

 protected:
  std::vector<std::shared_ptr<Brevant::VariationSelection>> selections;
};

/// Appends to `out` every selection that one variation offers, without
/// combining anything: options are admitted by name, or when they have any
/// dependent selection. Raises as case generation does for a cycle or a tree
/// nesting more than 127 option lists, leaving `out` unchanged.
BREVANT_API void createVariationSelections(
    std::shared_ptr<Brevant::StudyVariation> variation, OptionFilter& filter, bool acceptAll,
    std::vector<std::shared_ptr<Brevant::VariationSelection>>& out);

}  // namespace Brevant::Impl
