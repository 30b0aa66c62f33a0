// Writing and reading a list of parameter values through the stream
// functions, against the JSON library doing the same work on its own.

#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <brevant/foundation/Json.h>
#include <brevant/foundation/ParameterValue.h>
#include <brevant/foundation/Streams.h>
#include <brevant/foundation/Value.h>

#include "BenchTable.h"
#include "TextStreams.h"

namespace Brevant::Bench {

namespace {

// Builds 100000 parameter values twice, as library objects and as plain data, and times writing
// and reading them through the stream functions and through the JSON library alone. checkedText()
// writes both forms once and compares them; its text is then what both readers parse. Each
// benchmark calls it before its OperationCounter exists, so the one-time building and checking is
// neither timed nor counted. The reported operation is one list element on all sides.
constexpr std::size_t kElements = 100000;

using List = std::vector<std::shared_ptr<ParameterValue>>;

// The same content as plain data, for the floor.
struct Plain {
  std::string name;
  const char* type;
  std::string units;
  std::vector<ValueLoc> path;
  json primVal;
};

struct Fixture {
  List list;
  std::vector<Plain> plain;
  std::string text;
};

// A mix of the primitive kinds, two path steps each, some with units.
const Fixture& fixture() {
  static const Fixture built = [] {
    Fixture made;
    made.list.reserve(kElements);
    made.plain.reserve(kElements);
    for (std::size_t i = 0; i < kElements; ++i) {
      const std::string index = std::to_string(i);
      std::vector<ValueLoc> path = {ValueLoc("designStep", i % 7),
                                    ValueLoc("load_" + std::to_string(i % 3), i % 2)};
      std::shared_ptr<Value> value;
      const char* type = nullptr;
      std::string units;
      // The index picks the kind: 5 becomes the double 1.25 with unit mm, 6 the string text_6. The
      // default case takes 3, 7, 11 and so on, true for 3 and 11, false for 7. The type letter
      // must agree with the value, since the floor writes it as it stands.
      switch (i % 4) {
        case 0:
          value = Value::create(static_cast<int>(i));
          type = "I";
          break;
        case 1:
          value = Value::create(static_cast<double>(i) * 0.25);
          type = "D";
          units = "mm";
          break;
        case 2:
          value = Value::create("text_" + index);
          type = "S";
          break;
        default:
          value = Value::create(i % 8 == 3);
          type = "B";
          break;
      }
      // The plain copy takes its primitive from the library value, so both sides start from the
      // same number, text or flag.
      made.plain.push_back({"parameter_" + index, type, units, path, value->getJSON()});
      made.list.push_back(
          ParameterValue::create("parameter_" + index, value->getType(), units, path, value));
    }
    return made;
  }();
  return built;
}

json buildDirectly(const std::vector<Plain>& plain) {
  json root = json::object();
  json& elements = root["_parameter_values"];
  elements = json::array();
  // Reserving on the underlying array keeps regrowth over 100000 elements out of the floor.
  elements.get_ref<json::array_t&>().reserve(plain.size());
  for (const Plain& item : plain) {
    json element = json::object();
    element["_s11n_class_"] = "ParameterValue";
    element["name"] = item.name;
    element["type"] = item.type;
    element["units"] = item.units;
    json& path = element["path"];
    path = json::array();
    for (const ValueLoc& step : item.path) {
      json& written = path.emplace_back(json::object());
      written["index"] = step.index;
      written["name"] = step.name;
    }
    json& value = element["value"];
    value["_s11n_class_"] = "Value";
    value["orvaneType"] = "";
    value["primVal"] = item.primVal;
    value["type"] = item.type;
    // Moved, because a deep copy of each element would make the floor slower and the ratio look
    // better than it is.
    elements.push_back(std::move(element));
  }
  return root;
}

// Both writers must give the same bytes, or the ratio compares different work.
const std::string& checkedText() {
  static const std::string text = [] {
    std::ostringstream out;
    Impl::serialize(out, fixture().list);
    std::string written = out.str();
    const std::string floor = buildDirectly(fixture().plain).dump(4);
    requireSameText("ParameterValue list", written, floor);
    return written;
  }();
  return text;
}

void BM_WriteParameterValues(benchmark::State& state) {
  (void)checkedText();
  const List& list = fixture().list;
  DiscardingBuffer buffer;
  std::ostream out(&buffer);
  OperationCounter counter;
  for (auto _ : state) {
    Impl::serialize(out, list);
    // Makes the compiler treat the written memory as observed, so the work is not dropped.
    benchmark::ClobberMemory();
  }
  counter.finish(state, static_cast<double>(list.size()));
}

void BM_WriteParameterValuesFloor(benchmark::State& state) {
  (void)checkedText();
  const std::vector<Plain>& plain = fixture().plain;
  OperationCounter counter;
  for (auto _ : state) {
    std::string text = buildDirectly(plain).dump(4);
    benchmark::DoNotOptimize(text.data());
  }
  counter.finish(state, static_cast<double>(plain.size()));
}

void BM_ReadParameterValues(benchmark::State& state) {
  const std::string& text = checkedText();
  {
    // A trial read in its own scope, so its list is gone before the measured loop starts.
    TextBuffer buffer(text);
    std::istream in(&buffer);
    List back;
    Impl::deserialize(in, back);
    if (back.size() != kElements) {
      state.SkipWithError("the reader gave another number of elements");
      return;
    }
  }
  OperationCounter counter;
  for (auto _ : state) {
    // Reading uses up the stream, so each iteration needs a new buffer and stream over the same
    // text.
    TextBuffer buffer(text);
    std::istream in(&buffer);
    List back;
    Impl::deserialize(in, back);
    benchmark::DoNotOptimize(back.data());
  }
  counter.finish(state, static_cast<double>(kElements));
}

void BM_ReadParameterValuesFloor(benchmark::State& state) {
  const std::string& text = checkedText();
  OperationCounter counter;
  for (auto _ : state) {
    // The floor stops at the parsed document and makes no ParameterValue objects, so the ratio
    // includes the price of building them.
    json document = json::parse(text);
    benchmark::DoNotOptimize(document);
  }
  counter.finish(state, static_cast<double>(kElements));
}

BENCHMARK(BM_WriteParameterValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteParameterValuesFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadParameterValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadParameterValuesFloor)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace Brevant::Bench
