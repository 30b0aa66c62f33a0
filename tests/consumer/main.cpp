// Writes a parameter value holding a value, reads it back and compares; converts
// the library's enums and one of its own to JSON, as a host does.

#include <brevant/brevant.h>

#include <iostream>
#include <sstream>
#include <string>

namespace {

// The result is meant to be returned from main: 1 makes the process exit with a failure status,
// and the text says which check stopped it.
int fail(const std::string& what) {
  std::cerr << "my_host: " << what << '\n';
  return 1;
}

// The host's own enum: the JSON library writes it as its number.
enum class Shade { Light, Dark };

// "" when the enums convert as they should, else what went wrong.
std::string convertEnums() {
  using namespace Brevant;
  // Dark is the second enumerator, so its number is 1.
  const json own = Shade::Dark;
  if (own != 1) return "own enum written as " + own.dump();
  const json state = StudyState::Running;
  if (state != "Running") return "study state written as " + state.dump();
  const json type = Value::create(2.5)->getType();
  if (type != "D") return "parameter type written as " + type.dump();
  if (json("OV_UNITS").get<StudyUnitsSystem>() != StudyUnitsSystem::OV_UNITS) return "units read";
  // A number in place of a text must still yield Created; an exception here would leave main
  // uncaught.
  if (json(2).get<ResultState>() != ResultState::Created) return "a number read as a result state";
  return "";
}

}  // namespace

int main() {
  using namespace Brevant;

  const std::shared_ptr<Value> value = Value::create(2.5);
  // Parts gets an explicit index and Thickness none, which the expected text shows as index 0.
  const std::vector<std::shared_ptr<ParameterValue>> written = {ParameterValue::create(
      "thickness", "mm", {ValueLoc("Parts", 1), ValueLoc("Thickness")}, value)};

  std::ostringstream out;
  Impl::serialize(out, written);
  const std::string expected = R"({
    "_parameter_values": [
        {
            "_s11n_class_": "ParameterValue",
            "name": "thickness",
            "path": [
                {
                    "index": 1,
                    "name": "Parts"
                },
                {
                    "index": 0,
                    "name": "Thickness"
                }
            ],
            "type": "D",
            "units": "mm",
            "value": {
                "_s11n_class_": "Value",
                "orvaneType": "",
                "primVal": 2.5,
                "type": "D"
            }
        }
    ]
})";
  // Compared character by character, so key order, the four-space indentation and the missing
  // newline at the end all count.
  if (out.str() != expected) return fail("unexpected text:\n" + out.str());

  std::istringstream in(out.str());
  std::vector<std::shared_ptr<ParameterValue>> read;
  Impl::deserialize(in, read);
  // The null test comes before the dereference below and stops the run if nothing usable was read.
  if (read.size() != 1 || !read[0]) return fail("read back no parameter value");
  const ParameterValue& back = *read[0];
  if (back.getName() != "thickness" || back.getUnits() != "mm") return fail("name or units");
  // The size is tested first, so the indexing after it stays in range.
  if (back.getPath().size() != 2 || back.getPath()[0].name != "Parts" ||
      back.getPath()[0].index != 1 || back.getPath()[1].name != "Thickness") {
    return fail("path");
  }
  // 2.5 has an exact binary form, so comparing doubles with != is reliable here.
  if (!back.getValue() || back.getValue()->get<double>() != 2.5) return fail("value");

  std::ostringstream again;
  // Writing the read objects again covers what the checks above leave out, such as the type and
  // the index of Thickness.
  Impl::serialize(again, read);
  if (again.str() != expected) return fail("written again differently:\n" + again.str());

  // Reads the same text a second way, through the JSON library's own conversion to shared pointers
  // instead of deserialize.
  const auto pointers = json::parse(out.str())
                            .at("_parameter_values")
                            .get<std::vector<std::shared_ptr<ParameterValue>>>();
  if (pointers.size() != 1 || !pointers[0] || pointers[0]->getName() != "thickness") {
    return fail("parameter values read through get<>()");
  }

  const std::string enums = convertEnums();
  if (!enums.empty()) return fail(enums);
  return 0;
}
