#pragma once

// Enums travel as fixed texts through one (value, text) table each. A value
// missing from its table writes the first row's text; a text missing from it
// reads as the first row's value. Neither is an error. The JSON hooks of
// <brevant/foundation/Enums.h> go through these tables.

#include <functional>
#include <utility>

#include <brevant/foundation/Enums.h>
#include <brevant/foundation/Json.h>
#include <ov/ParameterType.h>

namespace Brevant::Impl {

template <class E>
struct EnumRow {
  E value;
  json text;
};

/// The begin of the table's rows when `begin` is set, else their end; built
/// on first use.
template <class E>
const EnumRow<E>* enumTable(bool begin);

/// The first row the predicate accepts, or the table's first row.
template <class E>
const EnumRow<E>& findEnumRow(const std::function<bool(const EnumRow<E>&)>& predicate) {
  const EnumRow<E>* const first = enumTable<E>(true);
  const EnumRow<E>* const last = enumTable<E>(false);
  for (const EnumRow<E>* row = first; row != last; ++row) {
    if (predicate(*row)) return *row;
  }
  return *first;
}

template <class E>
auto enumEntryHasValue(E value) {
  return [value](const EnumRow<E>& row) { return row.value == value; };
}

template <class E>
auto enumEntryHasJson(json text) {
  return [text = std::move(text)](const EnumRow<E>& row) { return row.text == text; };
}

template <class E>
const json& enumText(E value) {
  // The same scan and fallback as findEnumRow with enumEntryHasValue, without
  // a std::function call per row: every written enum comes through here.
  const EnumRow<E>* const first = enumTable<E>(true);
  const EnumRow<E>* const last = enumTable<E>(false);
  for (const EnumRow<E>* row = first; row != last; ++row) {
    if (row->value == value) return row->text;
  }
  return first->text;
}

template <class E>
E enumFromText(const json& text) {
  // Compared without copying: a non-string never equals a row's text.
  const EnumRow<E>* const first = enumTable<E>(true);
  const EnumRow<E>* const last = enumTable<E>(false);
  for (const EnumRow<E>* row = first; row != last; ++row) {
    if (row->text == text) return row->value;
  }
  return first->value;
}

template <>
const EnumRow<MessageType>* enumTable<MessageType>(bool begin);
template <>
const EnumRow<ResultState>* enumTable<ResultState>(bool begin);
template <>
const EnumRow<StudyUnitsSystem>* enumTable<StudyUnitsSystem>(bool begin);
template <>
const EnumRow<StudyChangeType>* enumTable<StudyChangeType>(bool begin);
template <>
const EnumRow<StudyState>* enumTable<StudyState>(bool begin);
template <>
const EnumRow<OV::ParameterType>* enumTable<OV::ParameterType>(bool begin);

}  // namespace Brevant::Impl
