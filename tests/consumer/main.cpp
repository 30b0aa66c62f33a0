// Writes a parameter value holding a value, reads it back and compares.

// The package hands on the JSON settings the library was built with (the JSON
// header forgets the macro at its end, so look before including it).
#if JSON_DISABLE_ENUM_SERIALIZATION != 1
#error "enum serialisation must be off as in the library"
#endif

#include <brevant/brevant.h>

#include <iostream>
#include <sstream>
#include <string>

namespace {

int fail(const std::string& what) {
  std::cerr << "brevant_consumer: " << what << '\n';
  return 1;
}

}  // namespace

int main() {
  using namespace Brevant;

  const std::shared_ptr<Value> value = Value::create(2.5);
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
  if (out.str() != expected) return fail("unexpected text:\n" + out.str());

  std::istringstream in(out.str());
  std::vector<std::shared_ptr<ParameterValue>> read;
  Impl::deserialize(in, read);
  if (read.size() != 1 || !read[0]) return fail("read back no parameter value");
  const ParameterValue& back = *read[0];
  if (back.getName() != "thickness" || back.getUnits() != "mm") return fail("name or units");
  if (back.getPath().size() != 2 || back.getPath()[0].name != "Parts" ||
      back.getPath()[0].index != 1 || back.getPath()[1].name != "Thickness") {
    return fail("path");
  }
  if (!back.getValue() || back.getValue()->get<double>() != 2.5) return fail("value");

  std::ostringstream again;
  Impl::serialize(again, read);
  if (again.str() != expected) return fail("written again differently:\n" + again.str());
  return 0;
}
