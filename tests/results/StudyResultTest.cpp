// Study results: creation from selections and messages, their document, the
// state table, and reading messages and selections of other classes.
#include <gtest/gtest.h>

#include <brevant/results/impl/StudyResult.h>
#include <brevant/variations/ParameterValueSelection.h>

#include "studies/ModelFixtures.h"

namespace Brevant {
namespace {

using Testing::thrown;
using Testing::written;

// The int parameter value 3 without units, whose written form is kSelectionDocument; a change to
// either needs the same change to the other.
std::shared_ptr<VariationSelection> selection() {
  return ParameterValueSelection::create(
      "sel-guid", "Thickness",
      ParameterValue::create("Thickness", OV::ParameterType::Int, "", {}, Value::create(3)));
}

// Compact text of selection() with its keys in alphabetical order, as the JSON library dumps
// objects by default. The tests splice it into larger documents, both as expected output and as
// input.
constexpr const char* kSelectionDocument =
    R"({"_s11n_class_":"ParameterValueSelection","guid":"sel-guid","name":"Thickness",)"
    R"("parameterValue":{"_s11n_class_":"ParameterValue","name":"Thickness","path":[],"type":"I",)"
    R"("units":"","value":{"_s11n_class_":"Value","orvaneType":"","primVal":3,"type":"I"}}})";

// The null stands between two real messages, so the test shows both that it is dropped and that
// the order of the others is kept.
TEST(StudyResultTest, CreateDropsEmptyMessagesAndWritesEveryKey) {
  const auto m1 = Message::create(MessageType::Error, "diverged");
  const auto m2 = Message::create(MessageType::Info, "retried");
  const auto result =
      StudyResult::create("r-guid", "StudyCase_4", ResultState::Failed, {}, {m1, nullptr, m2});
  EXPECT_EQ(result->getMessages(), (std::vector<std::shared_ptr<Message>>{m1, m2}));
  // The empty selection list is still written as [], while genericFields is absent because no such
  // field was added.
  EXPECT_EQ(written(*result).dump(),
            R"({"_s11n_class_":"StudyResult","guid":"r-guid","messages":[)"
            R"({"_s11n_class_":"Message","text":"diverged","type":"Error"},)"
            R"({"_s11n_class_":"Message","text":"retried","type":"Info"}],)"
            R"("name":"StudyCase_4","selections":[],"state":"Failed"})");
}

// The null selection is dropped as null messages are, and the empty GUID is kept as given; no new
// one is generated for it. The generic field makes the genericFields key appear.
TEST(StudyResultTest, SelectionsGenericFieldsAndAnEmptyGUIDAreWrittenAndReadBack) {
  const std::vector<std::shared_ptr<VariationSelection>> selections = {nullptr, selection()};
  const auto result = StudyResult::create("", "Case", ResultState::Succeeded, selections, {});
  result->addGenericField("host", "h1");
  EXPECT_EQ(result->getGUID(), "");
  const json document = written(*result);
  EXPECT_EQ(document.dump(),
            std::string(R"({"_s11n_class_":"StudyResult","genericFields":{"host":"h1"},)") +
                R"("guid":"","messages":[],"name":"Case","selections":[)" + kSelectionDocument +
                R"(],"state":"Succeeded"})");
  // Reads without naming the class: fromJSON picks it from _s11n_class_, and the cast checks that
  // a study result came out.
  const auto read = std::dynamic_pointer_cast<StudyResult>(JsonSerializable::fromJSON(document));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getState(), ResultState::Succeeded);
  EXPECT_EQ(written(*read), document);
}

TEST(StudyResultTest, StatesTheTableLacks) {
  // A number outside the enumeration has no text of its own and is written as Created, without an
  // exception.
  EXPECT_EQ(
      written(*StudyResult::create("g", "n", static_cast<ResultState>(7), {}, {})).at("state"),
      "Created");
  // Each entry is a raw JSON fragment spliced in after the state key, so the quotes are part of
  // it: two are texts, one is a number and one is null. The lower-case "failed" shows that the
  // lookup respects case. None of them throws; all read as Created.
  for (const char* state : {R"("Done")", "2", "null", R"("failed")"}) {
    SCOPED_TRACE(state);
    const json document = json::parse(
        std::string(R"({"name":"n","guid":"g","selections":[],"messages":[],"state":)") + state +
        "}");
    EXPECT_EQ(StudyResult::create(document)->getState(), ResultState::Created);
  }
}

// Each list gets one element of a wrong but known class ahead of a right one: a message among the
// selections, a value among the messages. Both are skipped silently and the element after them is
// still read.
TEST(StudyResultTest, ReadingLeavesOutElementsOfOtherClasses) {
  const json document = json::parse(
      std::string(R"({"name":"n","guid":"g","state":"Running","selections":[)") +
      R"({"_s11n_class_":"Message","text":"t","type":"Info"},)" + kSelectionDocument +
      R"(],"messages":[{"_s11n_class_":"Value","orvaneType":"","primVal":1,"type":"I"},)"
      R"({"_s11n_class_":"Message","text":"kept","type":"Warning"}]})");
  const auto read = StudyResult::create(document);
  ASSERT_EQ(read->getSelections().size(), 1u);
  EXPECT_EQ(read->getSelections()[0]->getGUID(), "sel-guid");
  ASSERT_EQ(read->getMessages().size(), 1u);
  EXPECT_EQ(read->getMessages()[0]->getText(), "kept");
  EXPECT_EQ(read->getState(), ResultState::Running);
}

TEST(StudyResultTest, ReadingFailures) {
  struct Case {
    const char* name;
    const char* document;
    std::string error;
  };
  // The first case marks the limit of that tolerance: an element with no class at all throws
  // instead of being skipped. The "guid before the generic fields" case has two defects, a missing
  // guid and a genericFields that is a number; the error names guid, which fixes the order of
  // reading.
  const std::vector<Case> cases = {
      {"message without a class",
       R"({"name":"n","guid":"g","state":"Running","selections":[],"messages":[{}]})",
       "Exception 13: Missing _s11n_class_field_ field"},
      {"no messages", R"({"name":"n","guid":"g","state":"Running","selections":[]})",
       "json.out_of_range: [json.exception.out_of_range.403] key 'messages' not found"},
      {"no state", R"({"name":"n","guid":"g","selections":[],"messages":[]})",
       "json.out_of_range: [json.exception.out_of_range.403] key 'state' not found"},
      {"messages not an array",
       R"({"name":"n","guid":"g","state":"Running","selections":[],"messages":"m"})",
       "json.type_error: [json.exception.type_error.302] type must be array, but is string"},
      {"no selections", R"({"name":"n","guid":"g","state":"Running","messages":[]})",
       "json.out_of_range: [json.exception.out_of_range.403] key 'selections' not found"},
      {"guid before the generic fields", R"({"name":"n","genericFields":1})",
       "json.out_of_range: [json.exception.out_of_range.403] key 'guid' not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(thrown([&] { StudyResult::create(json::parse(c.document)); }), c.error);
  }
}

TEST(StudyResultTest, ConstructorsStateAndMessages) {
  // The default constructor generates a GUID, whereas an empty one passed explicitly, as for the
  // next object, stays empty.
  Impl::StudyResult fresh;
  EXPECT_FALSE(fresh.getGUID().empty());
  EXPECT_EQ(fresh.getState(), ResultState::Created);
  Impl::StudyResult named("", "n");
  EXPECT_EQ(named.getGUID(), "");
  EXPECT_EQ(named.getState(), ResultState::Created);
  Impl::StudyResult running("g", "n", ResultState::Running);
  running.addMessage(nullptr);
  running.addMessage(Message::create(MessageType::Info, "a"));
  running.setState(ResultState::Succeeded);
  running.addSelection(selection());

  // The copy is taken before the move, because the move empties the source and the copy then
  // serves as the reference for the moved values.
  Impl::StudyResult copy(running);
  EXPECT_EQ(copy.getMessages(), running.getMessages());
  Impl::StudyResult moved("x", "y");
  moved = std::move(running);
  EXPECT_EQ(moved.getGUID(), "g");
  EXPECT_EQ(moved.getState(), ResultState::Succeeded);
  // The vectors hold shared pointers, so equality here means the very same message objects: copies
  // share their messages and do not clone them.
  EXPECT_EQ(moved.getMessages(), copy.getMessages());
  EXPECT_EQ(moved.getSelections(), copy.getSelections());
  EXPECT_TRUE(running.getMessages().empty());  // NOLINT(bugprone-use-after-move)
}

}  // namespace
}  // namespace Brevant
