// Enum-text tables: every row both ways, and the fallbacks of each table.
#include <gtest/gtest.h>

#include "foundation/EnumTables.h"

namespace Brevant {
namespace {

// Checks the tables that pair enum values with their JSON texts. The two helpers convert in one
// direction each and work on plain numbers, so rows for different enums can share one list and a
// test can pass numbers that no table holds. The tests cover the listed pairs in both directions,
// then tables checked for writing only, then the fallback to the first row, and finally the row
// search, findEnumRow, called directly.
template <class E>
json textOf(int value) {
  return json(static_cast<E>(value));
}

template <class E>
int valueOf(const json& text) {
  return static_cast<int>(text.get<E>());
}

struct Row {
  const char* table;
  int value;
  const char* text;
};

TEST(EnumTablesTest, EveryRowTravelsBothWays) {
  const std::vector<Row> rows = {
      {"MessageType", 0, "Info"},
      {"MessageType", 1, "Warning"},
      {"MessageType", 2, "Error"},
      {"MessageType", 3, "Debug"},
      {"MessageType", 4, "Fatal"},
      {"ResultState", 0, "Created"},
      {"ResultState", 1, "Running"},
      {"ResultState", 2, "Succeeded"},
      {"ResultState", 3, "Failed"},
      {"StudyUnitsSystem", 0, "NONE_UNITS"},
      {"StudyUnitsSystem", 1, "OV_UNITS"},
      {"StudyUnitsSystem", 2, "SI_UNITS"},
      {"StudyUnitsSystem", 3, "IMPERIAL_UNITS"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.table) + " " + r.text);
    // A std::string makes == compare characters; comparing the const char* members would compare
    // addresses.
    const std::string table = r.table;
    if (table == "MessageType") {
      EXPECT_EQ(textOf<MessageType>(r.value), r.text);
      EXPECT_EQ(valueOf<MessageType>(r.text), r.value);
    } else if (table == "ResultState") {
      EXPECT_EQ(textOf<ResultState>(r.value), r.text);
      EXPECT_EQ(valueOf<ResultState>(r.text), r.value);
    } else {
      // Any other table name ends up here, so rows for a further enum need a branch of their own
      // above.
      EXPECT_EQ(textOf<StudyUnitsSystem>(r.value), r.text);
      EXPECT_EQ(valueOf<StudyUnitsSystem>(r.text), r.value);
    }
  }
  // The position in this array is the expected number: "I" is 0, "D" is 4 and "J" is 14. Inserting
  // a text in the middle would shift all later ones.
  const char* const parameterTypes[] = {"I", "IE", "U", "UE", "D", "DE", "F", "FE",
                                        "B", "BE", "O", "OR", "S", "E",  "J"};
  for (int code = 0; code < 15; ++code) {
    EXPECT_EQ(textOf<OV::ParameterType>(code), parameterTypes[code]);
    EXPECT_EQ(valueOf<OV::ParameterType>(parameterTypes[code]), code);
  }
}

TEST(EnumTablesTest, WrittenOnlyTablesUseTheirValuesNotTheirRowPositions) {
  // These values have gaps, such as 11 to 13 here and 19 to 21 below, so a lookup that took the
  // value as a row index would give a wrong text.
  const std::vector<std::pair<int, const char*>> changes = {
      {0, "OVVersionChange"},          {7, "EditDesignCriteriaChange"},
      {8, "EditMaterialChange"},       {9, "RemoveDesignCriteriaChange"},
      {10, "AddDesignCriteriaChange"}, {11, "AddMaterialChange"},
      {13, "MiscellaneousChange"},
  };
  for (const auto& [value, text] : changes) EXPECT_EQ(textOf<StudyChangeType>(value), text);
  const std::vector<std::pair<int, const char*>> states = {
      {0, "Unknown"},     {8, "Partial_Stopped"}, {19, "Estimating"}, {21, "Estimation_Failed"},
      {24, "InProgress"}, {26, "Deleted"},
  };
  for (const auto& [value, text] : states) EXPECT_EQ(textOf<StudyState>(value), text);
}

TEST(EnumTablesTest, MissingValuesWriteTheFirstTextAndMissingTextsReadAsTheFirstValue) {
  EXPECT_EQ(textOf<MessageType>(7), "Info");
  // Values just outside the listed range are tried, -1 here and 4 in the next line, where 3 is the
  // last one listed.
  EXPECT_EQ(textOf<ResultState>(-1), "Created");
  EXPECT_EQ(textOf<StudyUnitsSystem>(4), "NONE_UNITS");
  EXPECT_EQ(textOf<StudyChangeType>(14), "OVVersionChange");
  EXPECT_EQ(textOf<StudyState>(20), "Unknown");
  EXPECT_EQ(textOf<OV::ParameterType>(99), "I");

  EXPECT_EQ(valueOf<MessageType>("warning"), 0);
  EXPECT_EQ(valueOf<ResultState>(" Running"), 0);
  EXPECT_EQ(valueOf<StudyUnitsSystem>(json()), 0);
  // 4 is the value of "D", yet as a JSON number it matches no text and reads as 0.
  EXPECT_EQ(valueOf<OV::ParameterType>(4), 0);
  EXPECT_EQ(valueOf<OV::ParameterType>(json::object()), 0);
}

TEST(EnumTablesTest, FindEnumRowGivesTheFirstRowWhenNothingMatches) {
  // The predicate refuses every row, and the result is still a valid reference to the first one. A
  // caller therefore cannot tell a failed search from a match on that row.
  const auto& row = Impl::findEnumRow<StudyChangeType>(
      [](const Impl::EnumRow<StudyChangeType>&) { return false; });
  EXPECT_EQ(row.value, StudyChangeType::OVVersionChange);
  const auto& edit = Impl::findEnumRow<StudyChangeType>(
      Impl::enumEntryHasJson<StudyChangeType>("EditMaterialChange"));
  EXPECT_EQ(edit.value, StudyChangeType::EditMaterialChange);
}

}  // namespace
}  // namespace Brevant
