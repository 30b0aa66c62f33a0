#pragma once

// The JSON library parses, moves and destroys values of any depth without
// recursing, but copies, compares and writes them recursively: a deep enough
// value exhausts the stack. Readers therefore refuse values nested deeper
// than a bound far above what any document of ours needs.

#include <brevant/foundation/Json.h>

namespace Brevant::Impl {

/// Levels of arrays and objects a read value may have.
constexpr int kMaxJsonNesting = 512;

/// Levels of arrays and objects in `value` (0 for a primitive), counted
/// without recursion; counting stops once `limit` is passed.
int jsonNesting(const json& value, int limit = kMaxJsonNesting);

/// Raises the JSON library's out_of_range 408 when `value`, placed
/// `levelsAbove` levels deep in a document, nests that document deeper than
/// kMaxJsonNesting levels: the readers' guard, which the writers apply to what
/// they make too, so that they write nothing the readers refuse.
void requireBoundedNesting(const json& value, int levelsAbove = 0);

}  // namespace Brevant::Impl
