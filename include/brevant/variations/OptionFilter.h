#pragma once

#include <set>
#include <string>
#include <unordered_map>

namespace Brevant {

/// Option texts admitted per option list, keyed by the list's GUID. Case
/// generation compares an option's id with the set, the flat selection
/// listing its name. A list without an entry admits no option by the filter.
using OptionFilter = std::unordered_map<std::string, std::set<std::string>>;

}  // namespace Brevant
