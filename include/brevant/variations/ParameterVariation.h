#pragma once

#include <memory>

#include <brevant/Export.h>
#include <brevant/foundation/StudyParameter.h>
#include <brevant/variations/StudyVariation.h>

namespace Brevant {

/// A variation of one study parameter.
class BREVANT_API ParameterVariation : public virtual StudyVariation {
 public:
  ParameterVariation(const ParameterVariation&) = default;
  ParameterVariation& operator=(const ParameterVariation&) = default;

  /// The varied parameter; may be empty.
  virtual std::shared_ptr<StudyParameter> getParameter() const = 0;

 protected:
  ParameterVariation() = default;
  ~ParameterVariation() override = default;

  /// Adds "name", "guid" and "parameter" (null for an empty parameter).
  void addToJSON(json& target) const;
  /// Reads the required "parameter"; another class, or null, gives an empty pointer.
  static void fromJSON(const json& document, std::shared_ptr<StudyParameter>& parameter);
};

}  // namespace Brevant
