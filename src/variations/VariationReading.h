#pragma once

// The JSON library's conversion hooks for variation and selection pointers,
// so that whole arrays read with `get<std::vector<std::shared_ptr<T>>>()`.
// Each element is read through the class registry; an element of another
// class gives an empty pointer, a failing read raises `Exception` 13.

#include <memory>

#include <brevant/foundation/Json.h>

namespace Brevant {

class StudyVariation;
class VariationSelection;

void from_json(const json& source, std::shared_ptr<StudyVariation>& target);
void from_json(const json& source, std::shared_ptr<VariationSelection>& target);

}  // namespace Brevant
