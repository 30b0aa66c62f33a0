// Hostile documents for the variation, selection and case readers: nesting
// far deeper than the stack allows, and every key missing or of each JSON kind.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <brevant/variations/ParameterValueSelection.h>
#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/ParameterVariationRange.h>
#include <brevant/variations/Streams.h>
#include <brevant/variations/StudyCase.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionDetails.h>
#include <brevant/variations/VariationOptionList.h>
#include <brevant/variations/VariationOptionSelection.h>

#include "support/HostileDocuments.h"
#include "support/LogCapture.h"
#include "variations/VariationFixtures.h"

namespace Brevant {
namespace {

using Testing::ClassDocument;
using Testing::Key;
using Testing::KeyKind;
using Testing::outermostAndInnermost;
using Testing::readStream;
using Testing::streamed;
using Testing::thrown;

// Splices JSON texts together and feeds them to the variation, selection and case readers by up to
// three ways in: a class's own create, the registry behind JsonSerializable::fromJSON, and the
// streams. Two chain builders make readable trees of a chosen depth, and two hostile ones reuse
// their keys for trees far past any bound. The first test runs the hostile trees, the second walks
// the depths around both bounds, and the third hands one whole document per class to
// expectEveryKeyChecked. At this depth a selection chain passes 199,000 JSON levels, as each
// selection takes two.
constexpr int kHostileDepth = 100000;

// The innermost building block: kParameterValue wraps it, kValueSelection wraps that in turn, and
// the list and range documents hold it directly. A key changed here changes all of those
// documents.
const std::string kValue = R"({"_s11n_class_":"Value","orvaneType":"","primVal":1,"type":"I"})";
const std::string kParameter =
    R"({"_s11n_class_":"StudyParameter","name":"T","path":[],"type":"D","units":"mm"})";
const std::string kParameterValue =
    R"({"_s11n_class_":"ParameterValue","name":"D","path":[],"type":"I","units":"","value":)" +
    kValue + "}";
const std::string kValueSelection =
    R"({"_s11n_class_":"ParameterValueSelection","genericFields":{},"guid":"P","name":"p",)"
    R"("parameterValue":)" +
    kParameterValue + "}";

// Readers raise this text in two forms. A class's own create puts "json.out_of_range: " before it,
// while the registry and the streams put "Exception 13: For Class: ... Error: " with the outermost
// entity's class.
const std::string kTooDeep =
    "[json.exception.out_of_range.408] value nested deeper than 512 levels";

/// `depth` levels: `open` repeated, `innermost`, then each level closed with
/// `close`.
std::string nested(int depth, const std::string& open, const std::string& innermost,
                   const std::string& close) {
  // Both loops start at 1 because the innermost text counts as a level: depth 3 with "[", "1" and
  // "]" gives "[[1]]", and depth 1 gives the innermost text alone. The reserve allows for one
  // level more than is written, so the appends never reallocate a text of several MB.
  std::string text;
  text.reserve(static_cast<std::size_t>(depth) * (open.size() + close.size()) + innermost.size());
  for (int i = 1; i < depth; ++i) text += open;
  text += innermost;
  for (int i = 1; i < depth; ++i) text += close;
  return text;
}

// No braces, so that callers can append the nesting key before closing the object. The round trip
// below compares whole documents, so these must be just the keys a writer emits for such a
// selection: an empty parameterValues is written, an absent genericFields is not.
const std::string kSelectionKeys =
    R"("_s11n_class_":"VariationOptionSelection","guid":"g","name":"n","parameterValues":[])";

/// Selections each holding the next among its dependent selections.
std::string selectionChain(int depth) {
  // The innermost selection has an empty dependentSelections rather than none, again to match what
  // is written back. A depth of 2 gives one selection whose array holds a second one with an empty
  // array.
  return nested(depth, "{" + kSelectionKeys + R"(,"dependentSelections":[)",
                "{" + kSelectionKeys + R"(,"dependentSelections":[]})", "]}");
}

/// The same, whole selections at the top two levels (the class's own
/// reader reads the top one and hands the next to the registry) and below
/// them only the key that nests: nothing reads that deep, and the text stays
/// a few MB.
std::string hostileSelectionChain() {
  const std::string open = "{" + kSelectionKeys + R"(,"dependentSelections":[)";
  // Each nested level costs 26 characters here, about 2.6 MB in all. The last "]}]}" closes the
  // two whole selections opened in front; nested closes only its own levels.
  return open + open + nested(kHostileDepth, R"({"dependentSelections":[)", "{}", "]}") + "]}]}";
}

const std::string kListKeys = R"("_s11n_class_":"VariationOptionList","guid":"L","name":"l")";
// Options are identified by id where lists and selections have a guid. The optional texts and
// genericFields are left out, which the readers accept and the writers repeat.
const std::string kOptionKeys =
    R"("_s11n_class_":"VariationOption","id":"o","name":"o","paramValues":[])";

/// Option lists and options in turn: a list's option holds the next list.
std::string optionChain(int depth) {
  // One step opens four levels: the list, its options array, the option and its variations array,
  // and "]}]}" closes them in reverse. A depth of n gives n lists but n - 1 options, since the
  // deepest list has no options.
  return nested(depth, "{" + kListKeys + R"(,"options":[{)" + kOptionKeys + R"(,"variations":[)",
                "{" + kListKeys + R"(,"options":[]})", "]}]}");
}

// One whole list and one whole option stand on top, so that a reader entering at either finds the
// keys it needs before the bare levels begin.
std::string hostileOptionChain() {
  return "{" + kListKeys + R"(,"options":[{)" + kOptionKeys + R"(,"variations":[)" +
         nested(kHostileDepth, R"({"options":[{"variations":[)", "{}", "]}]}") + "]}]}";
}

using Selections = std::vector<std::shared_ptr<VariationSelection>>;
using Variations = std::vector<std::shared_ptr<StudyVariation>>;

// Each row must end in an exception with an exact text. A reader that recursed into the tree
// before checking its nesting would overflow the stack and take the whole test program down, not
// just fail a row.
TEST(HostileVariationInputTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  Testing::LogLevelOff off;
  // Each text is parsed once: the chains are read in place inside their holders.
  const std::string selectionText = hostileSelectionChain();
  // Parsing is no danger in itself: json::parse tracks open arrays and objects on the heap instead
  // of recursing.
  const json inCase = json::parse(R"({"_s11n_class_":"StudyCase","guid":"C","name":"c",)"
                                  R"("selections":[)" +
                                  selectionText + "]}");
  // This has to stay a reference. Copying a json value recurses through its children, so a copy of
  // this chain could exhaust the stack before any reader ran.
  const json& selections = inCase.at("selections").at(0);
  const std::string optionText = hostileOptionChain();
  // The outer option is whole, so VariationOption::create can be given it directly, while the list
  // inside serves the two list rows.
  const json inOption = json::parse("{" + kOptionKeys + R"(,"variations":[)" + optionText + "]}");
  // A reference for the same reason as the selections above; inOption has to outlive it.
  const json& options = inOption.at("variations").at(0);
  struct Case {
    const char* name;
    std::function<void()> run;
    // The complete text, prefix included, so a row also pins which layer reported the refusal.
    std::string error;
  };
  // The lambdas capture by reference and run further down in this same scope, so neither the
  // documents nor the texts are copied. The stream rows build their own text around the chain
  // because a stream is read from characters, not from a parsed document.
  const std::vector<Case> cases = {
      {"dependent selections through the registry", [&] { JsonSerializable::fromJSON(selections); },
       "Exception 13: For Class: VariationOptionSelection Error: " + kTooDeep},
      {"dependent selections through VariationOptionSelection::create",
       [&] { VariationOptionSelection::create(selections); }, "json.out_of_range: " + kTooDeep},
      {"dependent selections in a selection stream",
       [&] { readStream<Selections>(R"({"_variation_selections":[)" + selectionText + "]}"); },
       "Exception 13: For Class: VariationOptionSelection Error: " + kTooDeep},
      {"selections of a case through the registry", [&] { JsonSerializable::fromJSON(inCase); },
       "Exception 13: For Class: StudyCase Error: " + kTooDeep},
      {"selections through StudyCase::create", [&] { StudyCase::create(inCase); },
       "json.out_of_range: " + kTooDeep},
      {"options and variations through the registry", [&] { JsonSerializable::fromJSON(options); },
       "Exception 13: For Class: VariationOptionList Error: " + kTooDeep},
      {"options through VariationOptionList::create", [&] { VariationOptionList::create(options); },
       "json.out_of_range: " + kTooDeep},
      {"variations through VariationOption::create", [&] { VariationOption::create(inOption); },
       "json.out_of_range: " + kTooDeep},
      {"options and variations in a variation stream",
       [&] { readStream<Variations>(R"({"_study_variations":[)" + optionText + "]}"); },
       "Exception 13: For Class: VariationOptionList Error: " + kTooDeep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // thrown gives "none" when nothing was raised, so a reader that takes the document fails here
    // too.
    EXPECT_EQ(thrown(c.run), c.error);
  }
}

// Two bounds meet here. Up to the writers' bound a tree reads and writes back; a little deeper the
// document still fits 512 levels but the tree is refused by its count of entities; deeper still
// the JSON nesting is refused first.
TEST(HostileVariationInputTest, NestingUpToTheBoundReadsAndWritesBack) {
  Testing::LogLevelOff off;
  // A selection takes two levels (its object and the array holding the next):
  // 256 selections nest 511 levels deep, 257 one level too many. The readers
  // take no tree deeper than the writers write, though its document would fit.
  const std::string writable = R"({"_variation_selections":[)" + selectionChain(252) + "]}";
  // The hand-written text may order its keys differently from the writer, so it is compared only
  // as parsed JSON. The writer's own text must come back character for character.
  const std::string text = streamed(readStream<Selections>(writable));
  EXPECT_EQ(streamed(readStream<Selections>(text)), text);
  EXPECT_EQ(json::parse(text), json::parse(writable));
  // 253 is the first depth past the writers' bound and 256 the last within the JSON bound. The
  // stream's own object and array do not count: with them 256 selections would stand at 513 levels
  // and get the other message.
  for (const int depth : {253, 256}) {
    SCOPED_TRACE(depth);
    // This refusal is wrapped again by the entities it passes on its way out, so only the
    // outermost wrapper and the innermost message are compared, joined by "...".
    EXPECT_EQ(
        outermostAndInnermost(thrown([depth] {
          readStream<Selections>(R"({"_variation_selections":[)" + selectionChain(depth) + "]}");
        })),
        "Exception 13: For Class: VariationOptionSelection Error: ...selection tree nested "
        "deeper than 252 option selections");
  }
  // 256 selections around the deepest take 512 levels and its own object makes 513. The tree is
  // past both bounds, and the single wrapper shows that nesting is checked before any inner
  // selection is read.
  EXPECT_EQ(thrown([] {
              readStream<Selections>(R"({"_variation_selections":[)" + selectionChain(257) + "]}");
            }),
            "Exception 13: For Class: VariationOptionSelection Error: " + kTooDeep);

  // A list and its option take four levels: 128 lists fit when the deepest is empty.
  const std::string writableLists = R"({"_study_variations":[)" + optionChain(127) + "]}";
  EXPECT_EQ(json::parse(streamed(readStream<Variations>(writableLists))),
            json::parse(writableLists));
  // 127 lists with their options take 508 levels and the deepest list's object makes 509, so the
  // JSON bound lets this through and the count of lists refuses it.
  EXPECT_EQ(outermostAndInnermost(thrown([] {
              readStream<Variations>(R"({"_study_variations":[)" + optionChain(128) + "]}");
            })),
            "Exception 13: For Class: VariationOptionList Error: ...variation tree nested deeper "
            "than 127 option lists");
  // One list more gives 4 * 128 + 1 = 513 levels, past the JSON bound.
  EXPECT_EQ(
      thrown([] { readStream<Variations>(R"({"_study_variations":[)" + optionChain(129) + "]}"); }),
      "Exception 13: For Class: VariationOptionList Error: " + kTooDeep);
}

// Each row joins a class's own reader, one document with every listed key present, and the kind of
// value each key takes. A key that a reader gains has to be added to both the document and the
// list to be covered.
TEST(HostileVariationInputTest, EveryKeyMissingOrOfEachKind) {
  Testing::LogLevelOff off;
  // Keys are written as JSON pointers from the document's root. VariationOption does not use this
  // set, as it has an id in place of a guid.
  const std::vector<Key> identity = {{"/name", KeyKind::Text},
                                     {"/guid", KeyKind::Text},
                                     {"/genericFields", KeyKind::GenericFields}};
  // Puts the shared keys before the class's own: given "/selections" alone it returns name, guid,
  // genericFields and selections. It takes its argument by value, so identity itself stays
  // unchanged from row to row.
  auto with = [&identity](std::vector<Key> own) {
    own.insert(own.begin(), identity.begin(), identity.end());
    return own;
  };
  const std::vector<ClassDocument> classes = {
      {"ParameterVariationList", [](const json& d) { return ParameterVariationList::create(d); },
       R"({"_s11n_class_":"ParameterVariationList","genericFields":{"f":1},"guid":"P","name":"p",)"
       R"("parameter":)" +
           kParameter + R"(,"values":[)" + kValue + "]}",
       with({{"/parameter", KeyKind::Entity}, {"/values", KeyKind::Entities}})},
      {"ParameterVariationRange", [](const json& d) { return ParameterVariationRange::create(d); },
       R"({"_s11n_class_":"ParameterVariationRange","genericFields":{},"guid":"R","name":"r",)"
       R"("parameter":)" +
           kParameter + R"(,"min":)" + kValue + R"(,"max":)" + kValue + R"(,"step":)" + kValue +
           "}",
       with({{"/parameter", KeyKind::Entity},
             {"/min", KeyKind::Entity},
             {"/max", KeyKind::Entity},
             {"/step", KeyKind::Entity}})},
      {"VariationOption",
       [](const json& d) { return VariationOption::create(d); },
       R"({"_s11n_class_":"VariationOption","genericFields":{},"iconResource":"i","id":"o",)"
       R"("name":"O","nameI18NToken":"t","paramValues":[)" +
           kParameterValue +
           R"(],"variations":[{"_s11n_class_":"VariationOptionList","guid":"L","name":"l",)"
           R"("options":[]}]})",
       {{"/id", KeyKind::Text},
        {"/name", KeyKind::Text},
        {"/nameI18NToken", KeyKind::OptionalText},
        {"/iconResource", KeyKind::OptionalText},
        {"/genericFields", KeyKind::GenericFields},
        {"/paramValues", KeyKind::Entities},
        {"/variations", KeyKind::Entities}}},
      {"VariationOptionList", [](const json& d) { return VariationOptionList::create(d); },
       R"({"_s11n_class_":"VariationOptionList","genericFields":{},"guid":"L","iconResource":"i",)"
       R"("name":"l","nameI18NToken":"t","options":[{"_s11n_class_":"VariationOption","id":"o",)"
       R"("name":"O","paramValues":[],"variations":[]}]})",
       with({{"/nameI18NToken", KeyKind::OptionalText},
             {"/iconResource", KeyKind::OptionalText},
             {"/options", KeyKind::Entities}})},
      {"ParameterValueSelection", [](const json& d) { return ParameterValueSelection::create(d); },
       kValueSelection, with({{"/parameterValue", KeyKind::Entity}})},
      {"VariationOptionSelection",
       [](const json& d) { return VariationOptionSelection::create(d); },
       R"({"_s11n_class_":"VariationOptionSelection","dependentSelections":[)" + kValueSelection +
           R"(],"genericFields":{},"guid":"L:l:o","name":"O","parameterValues":[)" +
           kParameterValue + "]}",
       with(
           {{"/parameterValues", KeyKind::Entities}, {"/dependentSelections", KeyKind::Entities}})},
      {"StudyCase", [](const json& d) { return StudyCase::create(d); },
       R"({"_s11n_class_":"StudyCase","genericFields":{},"guid":"C","name":"c","selections":[)" +
           kValueSelection + "]}",
       with({{"/selections", KeyKind::Entities}})},
      {"VariationOptionDetails", [](const json& d) { return VariationOptionDetails::create(d); },
       R"({"_s11n_class_":"VariationOptionDetails","genericFields":{},"guid":"L","id":"o",)"
       R"("name":"O","nodeType":"l","parentNode":""})",
       with(
           {{"/id", KeyKind::Text}, {"/nodeType", KeyKind::Text}, {"/parentNode", KeyKind::Text}})},
  };
  for (const ClassDocument& cls : classes) Testing::expectEveryKeyChecked(cls);
}

}  // namespace
}  // namespace Brevant
