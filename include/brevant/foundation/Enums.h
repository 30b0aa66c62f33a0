#pragma once

// The enumerations that travel in documents as fixed texts, never as numbers,
// and their JSON hooks: `json j = StudyState::Running;` gives "Running",
// `json("SI_UNITS").get<StudyUnitsSystem>()` gives `SI_UNITS`. A value missing
// from its table writes the first row's text ("Info", "Created",
// "NONE_UNITS", "OVVersionChange", "Unknown", "I"); a text missing from it,
// or a JSON value that is not a string, reads as the first row's value.

#include <cstdint>

#include <brevant/Export.h>
#include <brevant/foundation/Json.h>
#include <ov/ParameterType.h>

namespace Brevant {

/// Kind of a result message; written as "Info", "Warning", "Error", "Debug", "Fatal".
enum class MessageType : std::int32_t { Info = 0, Warning = 1, Error = 2, Debug = 3, Fatal = 4 };

/// State of a study result; written as "Created", "Running", "Succeeded", "Failed".
enum class ResultState : std::int32_t { Created = 0, Running = 1, Succeeded = 2, Failed = 3 };

/// Units system of a study; `OV_UNITS` is the solver library's own.
enum class StudyUnitsSystem : std::int32_t {
  NONE_UNITS = 0,
  OV_UNITS = 1,
  SI_UNITS = 2,
  IMPERIAL_UNITS = 3,
};

/// Kind of change a study update records; values below 9 are fundamental.
enum class StudyChangeType : std::int32_t {
  OVVersionChange = 0,
  GeometryChange = 1,
  DesignSpaceChange = 2,
  LoadcaseChange = 3,
  ContactSetupChange = 4,
  DefaultElemSizeChange = 5,
  MaterialForUndesignatedChange = 6,
  EditDesignCriteriaChange = 7,
  EditMaterialChange = 8,
  RemoveDesignCriteriaChange = 9,
  AddDesignCriteriaChange = 10,
  AddMaterialChange = 11,
  RemoveMaterialChange = 12,
  MiscellaneousChange = 13,
};

/// State of a study kept by the cloud service (there is no value 20).
enum class StudyState : std::int32_t {
  Unknown = 0,
  Prepared = 1,
  Created = 2,
  Queued = 3,
  Submitting = 4,
  Started = 5,
  Running = 6,
  Stopping = 7,
  Partial_Stopped = 8,
  Stopped = 9,
  Finished = 10,
  Partial_Finished = 11,
  Cancelling = 12,
  Cancelled = 13,
  Failed = 14,
  Partial_Failed = 15,
  Retrying = 16,
  Updating = 17,
  Updated = 18,
  Estimating = 19,
  Estimation_Failed = 21,
  Submitted = 22,
  Pending = 23,
  InProgress = 24,
  Completed = 25,
  Deleted = 26,
};

BREVANT_API void to_json(json& target, const MessageType& value);
BREVANT_API void from_json(const json& source, MessageType& value);
BREVANT_API void to_json(json& target, const ResultState& value);
BREVANT_API void from_json(const json& source, ResultState& value);
BREVANT_API void to_json(json& target, const StudyUnitsSystem& value);
BREVANT_API void from_json(const json& source, StudyUnitsSystem& value);
BREVANT_API void to_json(json& target, const StudyChangeType& value);
BREVANT_API void to_json(json& target, const StudyState& value);
/// \name Written only
/// A change type is never read back, and a study state text is read with
/// `convertStudyState`; deleted so that neither is read as a number.
///@{
void from_json(const json& source, StudyChangeType& value) = delete;
void from_json(const json& source, StudyState& value) = delete;
///@}

}  // namespace Brevant

namespace OV {

// Beside the solver library's enum, found by the JSON library through it.
BREVANT_API void to_json(Brevant::json& target, const ParameterType& value);
BREVANT_API void from_json(const Brevant::json& source, ParameterType& value);

}  // namespace OV
