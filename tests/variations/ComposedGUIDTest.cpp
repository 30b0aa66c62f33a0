// The GUID of an option selection: how it is composed from a list and an
// option, and how its readers split it (empty parts dropped, extra parts ignored).
#include <gtest/gtest.h>

#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionList.h>

#include "variations/ComposedGUID.h"

namespace Brevant {
namespace {

// Composition joins the parts as they are, with no escaping. Each separator is written even beside
// an empty part, as in "L1::steel".
TEST(ComposedGUIDTest, JoinsListGUIDListNameAndOptionKeyWithColons) {
  struct Case {
    const char* name;
    std::string listGUID, listName, optionId, optionName;
    std::string guid;
  };
  const std::vector<Case> cases = {
      {"id as key", "L1", "Material", "steel", "Steel", "L1:Material:steel"},
      {"name when the id is empty", "L1", "Material", "", "Steel", "L1:Material:Steel"},
      {"empty key", "L1", "Material", "", "", "L1:Material:"},
      {"empty list name", "L1", "", "steel", "Steel", "L1::steel"},
      {"colons kept as they are", "L:1", "Mat:erial", "st:eel", "", "L:1:Mat:erial:st:eel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto list = VariationOptionList::create(c.listGUID, c.listName, {}, "", "");
    const auto option = VariationOption::create(c.optionId, c.optionName, "", "");
    EXPECT_EQ(Impl::composeOptionSelectionGUID(*list, *option), c.guid);
    // The key is the id, with the name as fallback only when the id is empty.
    EXPECT_EQ(Impl::optionKey(*option), c.optionId.empty() ? c.optionName : c.optionId);
  }
}

// At least three non-empty parts are needed; the first three are used and the rest ignored.
// Reading therefore does not undo every composition: "L1::steel" and "L1:Material:" have only two
// parts left and are no option selections, and in "L1:Mat:erial:steel" the colon in the list name
// shifts the key to "erial".
TEST(ComposedGUIDTest, ReadersSplitAtEveryColonAndDropEmptyParts) {
  struct Case {
    const char* text;
    bool isOptionSelection;
    std::string listGUID, listName, optionKey;
  };
  const std::vector<Case> cases = {
      {"L1:Material:steel", true, "L1", "Material", "steel"},
      {"L1::Material:steel", true, "L1", "Material", "steel"},
      {":L1:Material:steel:", true, "L1", "Material", "steel"},
      {"L1:Material:steel:extra:parts", true, "L1", "Material", "steel"},
      {"L1:Mat:erial:steel", true, "L1", "Mat", "erial"},
      {"a:b", false, "", "", ""},
      {"L1::steel", false, "", "", ""},
      {"L1:Material:", false, "", "", ""},
      {"plain-guid", false, "", "", ""},
      {"", false, "", "", ""},
      {":::", false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parts = Impl::splitOptionSelectionGUID(c.text);
    ASSERT_EQ(parts.has_value(), c.isOptionSelection);
    // Rows that expect no split have no parts to compare, and reading the empty optional would be
    // undefined.
    if (!parts) continue;
    EXPECT_EQ(parts->listGUID, c.listGUID);
    EXPECT_EQ(parts->listName, c.listName);
    EXPECT_EQ(parts->optionKey, c.optionKey);
  }
}

}  // namespace
}  // namespace Brevant
