#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/GenericNamedUniquelyIdentified.h>
#include <brevant/foundation/ParameterValue.h>
#include <brevant/variations/OptionFilter.h>
#include <brevant/variations/VariationOptionDetails.h>
#include <brevant/variations/VariationSelection.h>
#include <ov/Spec.h>

namespace Brevant {

class StudyVariation;

/// One combination of choices from a study's variation tree: a named,
/// GUID-identified list of selections.
class BREVANT_API StudyCase : public virtual GenericNamedUniquelyIdentified {
 public:
  static constexpr const char* JSON_TYPE = "StudyCase";

  StudyCase(const StudyCase&) = default;
  StudyCase& operator=(const StudyCase&) = default;

  /// A copy of the selection list; the selections are shared.
  virtual std::vector<std::shared_ptr<VariationSelection>> getSelections() const = 0;
  /// One record per option selection (and per parameter-value selection), in
  /// pre-order. This walk, and that of the parameter values, raises
  /// `std::logic_error` for a selection among its own dependent selections
  /// and `std::length_error` for one nested deeper than 252 option selections.
  virtual std::vector<std::shared_ptr<VariationOptionDetails>> getVariationOptionDetails()
      const = 0;
  /// The parameter values of the selections in pre-order: an option's own
  /// values before those chosen in its dependent variations.
  virtual std::vector<std::shared_ptr<ParameterValue>> getParameterValues() const;
  /// A clone of `spec` with every parameter value written in order, which the
  /// caller destroys; the given specification is unchanged. The writer's errors
  /// pass (the clone is then released); a selection without a parameter value
  /// raises `std::invalid_argument`.
  virtual OV::Spec applyToSpec(OV::Spec spec) const;

  const char* getJSONType() const override { return JSON_TYPE; }
  /// Raises as `VariationOptionSelection::toJSON` does for its selections;
  /// `target` is then unchanged.
  void toJSON(json& target) const override;

  /// A case holding `selections` in order (empty pointers dropped).
  static std::shared_ptr<StudyCase> create(
      std::string guid, std::string name,
      const std::vector<std::shared_ptr<VariationSelection>>& selections);
  /// As above.
  static std::shared_ptr<StudyCase> create(
      std::string guid, std::string name,
      std::initializer_list<std::shared_ptr<VariationSelection>> selections);
  /// Reads a "StudyCase" document; raises the JSON library's errors.
  static std::shared_ptr<StudyCase> create(const json& document);

  /// Every case of the variations, named "StudyCase_" and the index from 0:
  /// the top-level option alternatives, each a case of its own, then the
  /// combinations of the top-level parameter variations. Each call makes new
  /// case GUIDs; names, order and selection GUIDs stay the same.
  /// A range whose min is not below its max adds nothing, whatever its bounds.
  /// A range gives min, min + step, ... while below max, by repeated addition.
  /// A range whose stepping never ends (a step that is zero, negative or too
  /// small to advance the value; std::invalid_argument) or gives more values
  /// than can be numbered (std::length_error), a variation without its
  /// parameter or range values, a cycle in the tree, a tree nesting more than
  /// 127 option lists (`std::length_error`), or more cases than can be
  /// numbered (`std::length_error`) raise before any value, selection or
  /// case is made: the cases are counted first, without stepping a range.
  static std::vector<std::shared_ptr<StudyCase>> create(
      const std::vector<std::shared_ptr<StudyVariation>>& variations);
  /// The cases whose options the filter admits (by option id).
  static std::vector<std::shared_ptr<StudyCase>> create(
      const std::vector<std::shared_ptr<StudyVariation>>& variations, OptionFilter& filter);

 protected:
  StudyCase() = default;
  ~StudyCase() override = default;

  /// Adds "selections".
  void addToJSON(json& target) const;
  /// Reads the required array "selections", appending; other classes give empty pointers.
  static void fromJSON(const json& document,
                       std::vector<std::shared_ptr<VariationSelection>>& selections);
};

}  // namespace Brevant
