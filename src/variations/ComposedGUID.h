#pragma once

// The GUID of an option selection: the option list's GUID, a colon, the
// list's name, a colon and the option key, with no escaping. A colon inside
// one of the three texts therefore shifts the parts on reading.

#include <optional>
#include <string>

namespace Brevant {
class VariationOption;
class VariationOptionList;
}  // namespace Brevant

namespace Brevant::Impl {

/// The option's id, or its name when the id is empty.
std::string optionKey(const VariationOption& option);

/// "listGUID:listName:optionKey".
std::string composeOptionSelectionGUID(const VariationOptionList& list,
                                       const VariationOption& option);

struct OptionSelectionGUIDParts {
  std::string listGUID;
  std::string listName;
  std::string optionKey;
};

/// Splits at every colon, drops empty parts and takes the first three; fewer
/// than three parts is not an option-selection GUID.
std::optional<OptionSelectionGUIDParts> splitOptionSelectionGUID(const std::string& guid);

}  // namespace Brevant::Impl
