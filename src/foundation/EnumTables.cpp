/*
 * Holds the text tables of six enums and the JSON conversions built on them. Each enumTable
 * specialisation keeps its rows in a function-local static, built once on first use, and hands out
 * a pointer to its first row or past its last. The to_json and from_json hooks pass a value or a
 * text to enumText or enumFromText, which scan those rows in order. The first row doubles as the
 * fallback, so putting another row first changes what unmatched input turns into.
 */
#include "foundation/EnumTables.h"

#include <array>

namespace Brevant::Impl {

namespace {

// Gives one end of the half-open range of rows. The array is taken by reference because the
// pointer has to outlive this call, which holds only for arrays that do so themselves, like the
// static ones below.
template <class E, std::size_t N>
const EnumRow<E>* edge(const std::array<EnumRow<E>, N>& rows, bool begin) {
  return begin ? rows.data() : rows.data() + rows.size();
}

// Makes an enum value from its number, for rows keyed by number; the cast does not check that the
// enum names that number.
template <class E>
constexpr E code(int value) {
  return static_cast<E>(value);
}

}  // namespace

// Info leads and is the fallback: the text "Trace" reads as Info, and so does a JSON null or
// number, since neither equals a row's text.
template <>
const EnumRow<MessageType>* enumTable<MessageType>(bool begin) {
  // Static, so that the separate calls for begin and end point into the same array and the
  // pointers stay valid after the return.
  static const std::array<EnumRow<MessageType>, 5> rows{{
      {MessageType::Info, "Info"},
      {MessageType::Warning, "Warning"},
      {MessageType::Error, "Error"},
      {MessageType::Debug, "Debug"},
      {MessageType::Fatal, "Fatal"},
  }};
  return edge(rows, begin);
}

// A text without a row, such as "Paused", reads as Created and raises no error.
template <>
const EnumRow<ResultState>* enumTable<ResultState>(bool begin) {
  static const std::array<EnumRow<ResultState>, 4> rows{{
      {ResultState::Created, "Created"},
      {ResultState::Running, "Running"},
      {ResultState::Succeeded, "Succeeded"},
      {ResultState::Failed, "Failed"},
  }};
  return edge(rows, begin);
}

// NONE_UNITS is the fallback. Texts are compared exactly, so "si_units" matches no row and reads
// as NONE_UNITS.
template <>
const EnumRow<StudyUnitsSystem>* enumTable<StudyUnitsSystem>(bool begin) {
  static const std::array<EnumRow<StudyUnitsSystem>, 4> rows{{
      {StudyUnitsSystem::NONE_UNITS, "NONE_UNITS"},
      {StudyUnitsSystem::OV_UNITS, "OV_UNITS"},
      {StudyUnitsSystem::SI_UNITS, "SI_UNITS"},
      {StudyUnitsSystem::IMPERIAL_UNITS, "IMPERIAL_UNITS"},
  }};
  return edge(rows, begin);
}

template <>
const EnumRow<StudyChangeType>* enumTable<StudyChangeType>(bool begin) {
  // The row order is the service's; only the fallback depends on it.
  static const std::array<EnumRow<StudyChangeType>, 14> rows{{
      {StudyChangeType::OVVersionChange, "OVVersionChange"},
      {StudyChangeType::GeometryChange, "GeometryChange"},
      {StudyChangeType::DesignSpaceChange, "DesignSpaceChange"},
      {StudyChangeType::LoadcaseChange, "LoadcaseChange"},
      {StudyChangeType::ContactSetupChange, "ContactSetupChange"},
      {StudyChangeType::DefaultElemSizeChange, "DefaultElemSizeChange"},
      {StudyChangeType::MaterialForUndesignatedChange, "MaterialForUndesignatedChange"},
      {StudyChangeType::EditDesignCriteriaChange, "EditDesignCriteriaChange"},
      {StudyChangeType::RemoveDesignCriteriaChange, "RemoveDesignCriteriaChange"},
      {StudyChangeType::AddDesignCriteriaChange, "AddDesignCriteriaChange"},
      {StudyChangeType::EditMaterialChange, "EditMaterialChange"},
      {StudyChangeType::AddMaterialChange, "AddMaterialChange"},
      {StudyChangeType::RemoveMaterialChange, "RemoveMaterialChange"},
      {StudyChangeType::MiscellaneousChange, "MiscellaneousChange"},
  }};
  return edge(rows, begin);
}

// Unknown has to stay first: a state without a row is written with the first row's text.
template <>
const EnumRow<StudyState>* enumTable<StudyState>(bool begin) {
  static const std::array<EnumRow<StudyState>, 26> rows{{
      {StudyState::Unknown, "Unknown"},
      {StudyState::Prepared, "Prepared"},
      {StudyState::Created, "Created"},
      {StudyState::Queued, "Queued"},
      {StudyState::Submitting, "Submitting"},
      {StudyState::Started, "Started"},
      {StudyState::Running, "Running"},
      {StudyState::Stopping, "Stopping"},
      {StudyState::Partial_Stopped, "Partial_Stopped"},
      {StudyState::Stopped, "Stopped"},
      {StudyState::Finished, "Finished"},
      {StudyState::Partial_Finished, "Partial_Finished"},
      {StudyState::Cancelling, "Cancelling"},
      {StudyState::Cancelled, "Cancelled"},
      {StudyState::Failed, "Failed"},
      {StudyState::Partial_Failed, "Partial_Failed"},
      {StudyState::Retrying, "Retrying"},
      {StudyState::Updating, "Updating"},
      {StudyState::Updated, "Updated"},
      {StudyState::Estimating, "Estimating"},
      {StudyState::Estimation_Failed, "Estimation_Failed"},
      {StudyState::Submitted, "Submitted"},
      {StudyState::Pending, "Pending"},
      {StudyState::InProgress, "InProgress"},
      {StudyState::Completed, "Completed"},
      {StudyState::Deleted, "Deleted"},
  }};
  return edge(rows, begin);
}

// Pairs the numbers 0 to 14 with short texts: 4 is written as "D", and "D" reads back as 4. A
// number without a row, such as 15, is written as "I", and an unlisted text reads as 0.
template <>
const EnumRow<OV::ParameterType>* enumTable<OV::ParameterType>(bool begin) {
  using P = OV::ParameterType;
  static const std::array<EnumRow<P>, 15> rows{{
      {code<P>(0), "I"},
      {code<P>(1), "IE"},
      {code<P>(2), "U"},
      {code<P>(3), "UE"},
      {code<P>(4), "D"},
      {code<P>(5), "DE"},
      {code<P>(6), "F"},
      {code<P>(7), "FE"},
      {code<P>(8), "B"},
      {code<P>(9), "BE"},
      {code<P>(10), "O"},
      {code<P>(11), "OR"},
      {code<P>(12), "S"},
      {code<P>(13), "E"},
      {code<P>(14), "J"},
  }};
  return edge(rows, begin);
}

}  // namespace Brevant::Impl

namespace Brevant {

// enumText returns a reference into the static table; the assignment copies the text and leaves
// the table as it is.
void to_json(json& target, const MessageType& value) { target = Impl::enumText(value); }
// The value is overwritten even when no row matches, so a caller that must tell a fallback from a
// real match has to look at the text itself.
void from_json(const json& source, MessageType& value) {
  value = Impl::enumFromText<MessageType>(source);
}
void to_json(json& target, const ResultState& value) { target = Impl::enumText(value); }
void from_json(const json& source, ResultState& value) {
  value = Impl::enumFromText<ResultState>(source);
}
void to_json(json& target, const StudyUnitsSystem& value) { target = Impl::enumText(value); }
void from_json(const json& source, StudyUnitsSystem& value) {
  value = Impl::enumFromText<StudyUnitsSystem>(source);
}
void to_json(json& target, const StudyChangeType& value) { target = Impl::enumText(value); }
void to_json(json& target, const StudyState& value) { target = Impl::enumText(value); }

}  // namespace Brevant

namespace OV {

// Defined in namespace OV because the JSON library finds these hooks by argument-dependent lookup,
// in the namespace of ParameterType.
void to_json(Brevant::json& target, const ParameterType& value) {
  target = Brevant::Impl::enumText(value);
}
void from_json(const Brevant::json& source, ParameterType& value) {
  value = Brevant::Impl::enumFromText<ParameterType>(source);
}

}  // namespace OV
