#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/Enums.h>
#include <brevant/results/LoadCaseResult.h>
#include <brevant/results/Message.h>
#include <brevant/variations/StudyCase.h>
#include <ov/Spec.h>

namespace Brevant {

/// A study case together with the state of its run and the run's messages.
class BREVANT_API StudyResult : public virtual StudyCase {
 public:
  static constexpr const char* JSON_TYPE = "StudyResult";

  StudyResult(const StudyResult&) = default;
  StudyResult& operator=(const StudyResult&) = default;

  using JsonSerializable::fromJSON;

  virtual ResultState getState() const = 0;
  virtual std::vector<std::shared_ptr<Message>> getMessages() const = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  /// The study case's keys, "state" and "messages".
  void toJSON(json& target) const override;

  /// Selections and messages added in order, empty pointers dropped.
  static std::shared_ptr<StudyResult> create(
      std::string guid, std::string name, ResultState state,
      const std::vector<std::shared_ptr<VariationSelection>>& selections,
      const std::vector<std::shared_ptr<Message>>& messages);
  static std::shared_ptr<StudyResult> create(
      std::string guid, std::string name, ResultState state,
      std::initializer_list<std::shared_ptr<VariationSelection>> selections,
      std::initializer_list<std::shared_ptr<Message>> messages);
  /// Reads a "StudyResult" document; raises the JSON library's errors.
  /// Selections and messages of another class are left out.
  static std::shared_ptr<StudyResult> create(const json& document);
  /// Reads the required "state" (any value the table lacks is Created) and
  /// the required array "messages", appending; another class gives an empty pointer.
  static void fromJSON(const json& document, ResultState& state,
                       std::vector<std::shared_ptr<Message>>& messages);

  /// The named result values of a solved specification: for every designed
  /// part one entry per result object in walk order, then one
  /// "CombinedLoadCase" entry holding each value name's extreme (names in the
  /// order first met). A result whose load case has no index raises
  /// `std::out_of_range`, a result that fails its type cast `std::bad_cast`,
  /// a mode shape of an unsupported type the default `Exception`. A
  /// specification without an object gives an empty list.
  static std::vector<std::shared_ptr<LoadCaseResult>> getResultParameters(OV::Spec spec);

 protected:
  StudyResult() = default;
  ~StudyResult() override = default;
};

}  // namespace Brevant
