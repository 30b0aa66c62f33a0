/*
 * Joins an option list's GUID and name with an option's key into one colon-separated text, and
 * cuts such a text back into three parts. The round trip holds only while none of the three is
 * empty or contains a colon.
 */
#include "variations/ComposedGUID.h"

#include <array>
#include <cstddef>

#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionList.h>

namespace Brevant::Impl {

std::string optionKey(const VariationOption& option) {
  std::string id = option.getID();
  return id.empty() ? option.getName() : id;
}

std::string composeOptionSelectionGUID(const VariationOptionList& list,
                                       const VariationOption& option) {
  std::string guid = list.getGUID();
  guid += ':';
  guid += list.getName();
  guid += ':';
  guid += optionKey(option);
  return guid;
}

std::optional<OptionSelectionGUIDParts> splitOptionSelectionGUID(const std::string& guid) {
  std::array<std::string, 3> parts;
  std::size_t found = 0;
  std::size_t start = 0;
  while (found < parts.size() && start <= guid.size()) {
    std::size_t end = guid.find(':', start);
    if (end == std::string::npos) end = guid.size();
    // An empty part has end == start and is not counted, so "L::k" gives only two parts and ends
    // as nullopt.
    if (end > start) parts[found++] = guid.substr(start, end - start);
    start = end + 1;
  }
  if (found < parts.size()) return std::nullopt;
  return OptionSelectionGUIDParts{std::move(parts[0]), std::move(parts[1]), std::move(parts[2])};
}

}  // namespace Brevant::Impl
