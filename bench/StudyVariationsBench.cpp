// Writing and reading the variation list of a large client study through
// the stream functions, against the JSON library building and parsing the
// same document on its own. The study's own document holds only its base,
// so the variations are the large part: parameter lists and ranges, and
// option lists three levels deep, many with generic fields.

#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <brevant/foundation/Json.h>
#include <brevant/foundation/ParameterValue.h>
#include <brevant/foundation/StudyParameter.h>
#include <brevant/foundation/UniquelyIdentified.h>
#include <brevant/foundation/Value.h>
#include <brevant/studies/impl/ClientStudy.h>
#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/ParameterVariationRange.h>
#include <brevant/variations/Streams.h>
#include <brevant/variations/StudyVariation.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionList.h>

#include "BenchTable.h"
#include "TextStreams.h"

namespace Brevant::Bench {

namespace {

// Measures writing and reading a list of 1000 study variations against the JSON library alone.
// plainStudy() makes plain structs; variationOf() turns them into library objects and
// writeVariation() into a JSON document, so both sides come from one source. checkedText()
// requires the two texts to be equal and supplies the input of both readers. It also builds the
// fixture on first use, which is why each benchmark calls it before creating its OperationCounter.
// One operation is the whole list.
constexpr int kVariations = 1000;
// With two options per list, one option tree of three levels holds 1 + 2 + 4 = 7 option lists and
// 14 options. Each further level roughly doubles the tree.
constexpr int kOptionLevels = 3;
constexpr int kOptionsPerList = 2;

using Variations = std::vector<std::shared_ptr<StudyVariation>>;
using Fields = std::map<std::string, json>;

// The study's content as plain data, for the floor; the study is built from it.
struct PlainValue {
  // The enum is for building library values, the letter for the floor's text; the two have to name
  // the same type.
  OV::ParameterType type;
  const char* typeText;
  json primVal;
};

struct PlainParameter {
  std::string name;
  OV::ParameterType type;
  const char* typeText;
  std::string units;
  std::vector<ValueLoc> path;
};

struct PlainParameterValue {
  PlainParameter parameter;
  PlainValue value;
};

// Options hold variations and variations hold options. A vector may be declared over a type that
// is still incomplete, so this declaration breaks the circle.
struct PlainVariation;

struct PlainOption {
  std::string id;
  std::string name;
  std::string token;
  std::string icon;
  Fields fields;
  std::vector<PlainParameterValue> values;
  std::vector<PlainVariation> variations;
};

struct PlainVariation {
  // Decides which members carry data: value lists and ranges use parameter and values, option
  // lists use token, icon and options. GUID, name and fields serve all three.
  enum class Kind { ValueList, Range, OptionList } kind = Kind::ValueList;
  std::string guid;
  std::string name;
  std::string token;
  std::string icon;
  Fields fields;
  PlainParameter parameter;
  std::vector<PlainValue> values;  // a range: minimum, maximum, step
  std::vector<PlainOption> options;
};

Fields fieldsFor(const std::string& owner, int seed) {
  // Odd seeds get no fields, so entries with and without them both occur. Seed 2 gives rank 2,
  // weights 1.5, 2.5, 2 and enabled false; seed 4 gives enabled true.
  if (seed % 2 == 1) return {};
  Fields fields;
  fields.emplace("colour", "colour_of_" + owner);
  fields.emplace("rank", seed);
  // The braces decide the shape: pairs that begin with a string form an object, the three numbers
  // an array.
  fields.emplace("extra", json{{"weights", {1.5, 2.5, seed}}, {"enabled", seed % 4 == 0}});
  return fields;
}

PlainValue doubleValue(double value) { return {OV::ParameterType::Double, "D", json(value)}; }

PlainParameter parameterFor(const std::string& name, OV::ParameterType type, const char* typeText,
                            std::string units, int seed) {
  PlainParameter made{name, type, typeText, std::move(units), {}};
  // Seed 7 gives the path indexes 2 and 1. The casts assume a seed that is not negative.
  made.path = {ValueLoc("designStep", static_cast<unsigned long long>(seed % 5)),
               ValueLoc("p_" + name, static_cast<unsigned long long>(seed % 3))};
  return made;
}

PlainVariation valueList(const std::string& name, int seed) {
  PlainVariation made;
  made.guid = UniquelyIdentified::generateGUID();
  made.name = name;
  made.fields = fieldsFor(name, seed);
  made.parameter = parameterFor(name, OV::ParameterType::Double, "D", "mm", seed);
  // Five values half a unit apart, starting at half the seed: seed 4 gives 2.0, 2.5, 3.0, 3.5 and
  // 4.0.
  for (int v = 0; v < 5; ++v) made.values.push_back(doubleValue(0.5 * (seed + v)));
  return made;
}

PlainVariation range(const std::string& name, int seed) {
  // Reuses a value list for GUID, name and parameter, then replaces kind and values. plainStudy()
  // passes even seeds, so the odd seed + 1 leaves these ranges without generic fields.
  PlainVariation made = valueList(name, seed + 1);
  made.kind = PlainVariation::Kind::Range;
  // The order minimum, maximum, step is relied on by variationOf() and writeVariation(), which
  // read them by position. Seed 2 gives 1.0 to 12.0 in steps of 0.25.
  made.values = {doubleValue(1.0), doubleValue(10.0 + seed), doubleValue(0.25)};
  return made;
}

// Builds a list with two options and calls itself for each option until the last level. Names grow
// along the way, as in variation_3_o1_l_o0, so ids stay distinct within the tree, and the seed
// grows with the option number, which varies fields, icons and paths between branches.
PlainVariation optionList(const std::string& name, int level, int seed) {
  PlainVariation made;
  made.kind = PlainVariation::Kind::OptionList;
  made.guid = UniquelyIdentified::generateGUID();
  made.name = name;
  made.token = "token_" + name;
  if (seed % 3 == 0) made.icon = "icons/" + name + ".png";
  made.fields = fieldsFor(name, seed + level);
  for (int o = 0; o < kOptionsPerList; ++o) {
    PlainOption option;
    option.id = name + "_o" + std::to_string(o);
    option.name = "Option " + std::to_string(o) + " of " + name;
    // Only the first option has a token, so the text covers both a written and a left-out key.
    if (o == 0) option.token = "token_" + option.id;
    option.fields = fieldsFor(option.id, seed + o);
    option.values.push_back(
        {parameterFor("count_" + option.id, OV::ParameterType::Int, "I", "", seed + o),
         {OV::ParameterType::Int, "I", json(seed * 10 + o)}});
    option.values.push_back(
        {parameterFor("label_" + option.id, OV::ParameterType::String, "S", "", seed + o),
         {OV::ParameterType::String, "S", json("label " + option.id)}});
    if (level < kOptionLevels) {
      option.variations.push_back(optionList(option.id + "_l", level + 1, seed + o));
      if (o == 1) option.variations.push_back(valueList(option.id + "_v", seed + o));
    }
    made.options.push_back(std::move(option));
  }
  return made;
}

std::vector<PlainVariation> plainStudy() {
  std::vector<PlainVariation> variations;
  variations.reserve(kVariations);
  for (int i = 0; i < kVariations; ++i) {
    const std::string name = "variation_" + std::to_string(i);
    // Of every four, two are value lists, one is a range and one an option list: 500, 250 and 250
    // in all. Indexes 3, 7, 11 and so on start a tree at level 1, the first of kOptionLevels.
    switch (i % 4) {
      case 0:
      case 1:
        variations.push_back(valueList(name, i));
        break;
      case 2:
        variations.push_back(range(name, i));
        break;
      default:
        variations.push_back(optionList(name, 1, i));
        break;
    }
  }
  return variations;
}

// --- the study, built from the plain data ------------------------------------

template <class Entity>
void addFields(Entity& entity, const Fields& fields) {
  for (const auto& [name, value] : fields) entity.addGenericField(name, value);
}

std::shared_ptr<Value> valueOf(const PlainValue& plain) {
  return Value::create(plain.primVal, plain.type);
}

std::shared_ptr<StudyParameter> parameterOf(const PlainParameter& plain) {
  return StudyParameter::create(plain.name, plain.type, plain.units, plain.path);
}

// Builds the library object for one plain variation, calling itself for the variations below an
// option. GUIDs are taken over from the plain data rather than generated, or the two texts would
// differ.
std::shared_ptr<StudyVariation> variationOf(const PlainVariation& plain) {
  std::shared_ptr<StudyVariation> made;
  switch (plain.kind) {
    case PlainVariation::Kind::ValueList: {
      std::vector<std::shared_ptr<Value>> values;
      for (const PlainValue& value : plain.values) values.push_back(valueOf(value));
      made = ParameterVariationList::create(plain.guid, plain.name, parameterOf(plain.parameter),
                                            values);
      break;
    }
    case PlainVariation::Kind::Range:
      made = ParameterVariationRange::create(plain.guid, plain.name, parameterOf(plain.parameter),
                                             valueOf(plain.values[0]), valueOf(plain.values[1]),
                                             valueOf(plain.values[2]));
      break;
    case PlainVariation::Kind::OptionList: {
      std::vector<std::shared_ptr<VariationOption>> options;
      for (const PlainOption& plainOption : plain.options) {
        std::vector<std::shared_ptr<ParameterValue>> values;
        for (const PlainParameterValue& value : plainOption.values) {
          const PlainParameter& parameter = value.parameter;
          values.push_back(ParameterValue::create(parameter.name, parameter.type, parameter.units,
                                                  parameter.path, valueOf(value.value)));
        }
        Variations dependent;
        for (const PlainVariation& variation : plainOption.variations) {
          dependent.push_back(variationOf(variation));
        }
        auto option = VariationOption::create(plainOption.id, plainOption.name, values, dependent,
                                              plainOption.token, plainOption.icon);
        // Must come before the move below, which leaves option empty.
        addFields(*option, plainOption.fields);
        options.push_back(std::move(option));
      }
      made = VariationOptionList::create(plain.guid, plain.name, options, plain.token, plain.icon);
      break;
    }
  }
  // Fields are added in one place for all kinds, so each case above has to set made.
  addFields(*made, plain.fields);
  return made;
}

struct Fixture {
  std::vector<PlainVariation> plain;
  std::shared_ptr<Impl::ClientStudy> study;
};

const Fixture& fixture() {
  static const Fixture built = [] {
    Fixture made;
    made.plain = plainStudy();
    made.study = std::make_shared<Impl::ClientStudy>();
    made.study->setName("Large study");
    for (const PlainVariation& plain : made.plain) made.study->addVariation(variationOf(plain));
    return made;
  }();
  return built;
}

// --- the floor: the same document from the JSON library alone ----------------

void writeFields(json& target, const Fields& fields) {
  // No fields means no key at all, not an empty object, as the comparison with the library's text
  // demands.
  if (fields.empty()) return;
  json& object = target["genericFields"];
  object = json::object();
  for (const auto& [name, value] : fields) object.emplace(name, value);
}

void writeValue(json& target, const PlainValue& value) {
  target = json::object();
  target["_s11n_class_"] = "Value";
  target["type"] = value.typeText;
  target["orvaneType"] = "";
  target["primVal"] = value.primVal;
}

void writeParameterKeys(json& target, const PlainParameter& parameter) {
  // Adds keys to an object the caller has started and does not reset it, since both ParameterValue
  // and StudyParameter entries have their class name in place already.
  target["name"] = parameter.name;
  target["type"] = parameter.typeText;
  json& path = target["path"];
  path = json::array();
  auto& steps = path.get_ref<json::array_t&>();
  steps.reserve(parameter.path.size());
  for (const ValueLoc& step : parameter.path) {
    json& written = steps.emplace_back(json::object());
    written["name"] = step.name;
    written["index"] = step.index;
  }
  target["units"] = parameter.units;
}

// Declared ahead because options and variations write each other. The recursion ends at options
// without variations.
void writeVariation(json& target, const PlainVariation& variation);

void writeOption(json& target, const PlainOption& option) {
  target = json::object();
  target["_s11n_class_"] = "VariationOption";
  target["id"] = option.id;
  target["name"] = option.name;
  if (!option.token.empty()) target["nameI18NToken"] = option.token;
  if (!option.icon.empty()) target["iconResource"] = option.icon;
  writeFields(target, option.fields);
  json& values = target["paramValues"];
  values = json::array();
  for (const PlainParameterValue& value : option.values) {
    // The reference is valid until the next emplace_back(), which may move the elements, so each
    // entry is finished before another is added.
    json& written = values.emplace_back(json::object());
    written["_s11n_class_"] = "ParameterValue";
    writeParameterKeys(written, value.parameter);
    writeValue(written["value"], value.value);
  }
  json& variations = target["variations"];
  variations = json::array();
  for (const PlainVariation& variation : option.variations) {
    writeVariation(variations.emplace_back(), variation);
  }
}

void writeVariation(json& target, const PlainVariation& variation) {
  target = json::object();
  target["guid"] = variation.guid;
  target["name"] = variation.name;
  writeFields(target, variation.fields);
  switch (variation.kind) {
    case PlainVariation::Kind::ValueList:
    case PlainVariation::Kind::Range: {
      // Lists and ranges share the parameter block and differ in class name and in how the values
      // are stored: an array, or the keys min, max and step.
      const bool isList = variation.kind == PlainVariation::Kind::ValueList;
      target["_s11n_class_"] = isList ? "ParameterVariationList" : "ParameterVariationRange";
      json& parameter = target["parameter"];
      parameter = json::object();
      parameter["_s11n_class_"] = "StudyParameter";
      writeParameterKeys(parameter, variation.parameter);
      if (isList) {
        json& values = target["values"];
        values = json::array();
        for (const PlainValue& value : variation.values) writeValue(values.emplace_back(), value);
      } else {
        writeValue(target["min"], variation.values[0]);
        writeValue(target["max"], variation.values[1]);
        writeValue(target["step"], variation.values[2]);
      }
      break;
    }
    case PlainVariation::Kind::OptionList: {
      target["_s11n_class_"] = "VariationOptionList";
      if (!variation.token.empty()) target["nameI18NToken"] = variation.token;
      if (!variation.icon.empty()) target["iconResource"] = variation.icon;
      json& options = target["options"];
      options = json::array();
      for (const PlainOption& option : variation.options) {
        writeOption(options.emplace_back(), option);
      }
      break;
    }
  }
}

json buildDirectly(const std::vector<PlainVariation>& plain) {
  json root = json::object();
  json& elements = root["_study_variations"];
  elements = json::array();
  elements.get_ref<json::array_t&>().reserve(plain.size());
  for (const PlainVariation& variation : plain) writeVariation(elements.emplace_back(), variation);
  return root;
}

const std::string& checkedText() {
  static const std::string text = [] {
    std::ostringstream out;
    Impl::serialize(out, fixture().study->getVariations());
    std::string written = out.str();
    // Guards the comparison: if the library writes another key or layout, the floor has to follow
    // before a ratio means something.
    requireSameText("study variation list", written, buildDirectly(fixture().plain).dump(4));
    return written;
  }();
  return text;
}

void BM_WriteStudyVariations(benchmark::State& state) {
  (void)checkedText();
  const std::shared_ptr<Impl::ClientStudy>& study = fixture().study;
  DiscardingBuffer buffer;
  std::ostream out(&buffer);
  OperationCounter counter;
  for (auto _ : state) {
    // getVariations() is called inside the loop, so its cost belongs to the measured side.
    Impl::serialize(out, study->getVariations());
    benchmark::ClobberMemory();
  }
  counter.finish(state, 1.0);
}

void BM_WriteStudyVariationsFloor(benchmark::State& state) {
  (void)checkedText();
  const std::vector<PlainVariation>& plain = fixture().plain;
  OperationCounter counter;
  for (auto _ : state) {
    std::string text = buildDirectly(plain).dump(4);
    benchmark::DoNotOptimize(text.data());
  }
  counter.finish(state, 1.0);
}

void BM_ReadStudyVariations(benchmark::State& state) {
  const std::string& text = checkedText();
  {
    TextBuffer buffer(text);
    std::istream in(&buffer);
    Variations back;
    Impl::deserialize(in, back);
    std::ostringstream out;
    Impl::serialize(out, back);
    // Compares the full text instead of a count, so a lost field or option deep in a tree is
    // noticed too.
    if (out.str() != text) {
      state.SkipWithError("the variations read back write another text");
      return;
    }
  }
  OperationCounter counter;
  for (auto _ : state) {
    TextBuffer buffer(text);
    std::istream in(&buffer);
    Variations back;
    Impl::deserialize(in, back);
    benchmark::DoNotOptimize(back.data());
  }
  counter.finish(state, 1.0);
}

void BM_ReadStudyVariationsFloor(benchmark::State& state) {
  const std::string& text = checkedText();
  OperationCounter counter;
  for (auto _ : state) {
    json document = json::parse(text);
    benchmark::DoNotOptimize(document);
  }
  counter.finish(state, 1.0);
}

// The names must match those in the rows, or a row is left out or loses its ratio and a note goes
// to stderr. The unit does not affect the table, which computes nanoseconds itself.
BENCHMARK(BM_WriteStudyVariations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteStudyVariationsFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStudyVariations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStudyVariationsFloor)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace Brevant::Bench
