#pragma once

#include <memory>
#include <vector>

#include <brevant/Export.h>
#include <ov/Spec.h>

namespace Brevant {

class ClientModel;
class StudyCase;
class StudyVariation;

/// The content of a study: its variations, design model and solver
/// specification, from which its study cases are made.
class BREVANT_API GenerativeStudy {
 protected:
  virtual ~GenerativeStudy() = default;

 public:
  GenerativeStudy(const GenerativeStudy&) = default;
  GenerativeStudy& operator=(const GenerativeStudy&) = default;

  virtual std::vector<std::shared_ptr<StudyVariation>> getVariations() = 0;
  virtual std::shared_ptr<ClientModel> getModel() = 0;
  virtual OV::Spec getSpec() = 0;
  /// Every case of `getVariations()` (called virtually), every option
  /// accepted, as new cases named "StudyCase_" and the index from 0 (new
  /// case GUIDs each call; names and selection GUIDs stay the same).
  /// Passes on what case generation raises.
  virtual std::vector<std::shared_ptr<StudyCase>> getStudyCases();

 protected:
  GenerativeStudy() = default;
};

}  // namespace Brevant
