/*
 * Writes one study value into a solver specification. The parameter's path is walked from the
 * specification's own object, each step but the last going to a child object, and the last step
 * names the slot to set. The parameter's type then picks the setter; objects go through
 * writeObject, which stores a copy. The arguments and the path are checked before the first write.
 */
#include <brevant/foundation/ParameterWriter.h>

#include <stdexcept>
#include <string>

#include <ov/Orvane.h>

namespace Brevant::Impl {

namespace {

std::string describe(const ValueLoc& step) {
  return "'" + step.name + "' [" + std::to_string(step.index) + "]";
}

// A path read from outside must not lead out of the specification being written.
bool isInside(const OV::Orvane& root, OV::Handle object, OV::Handle top) {
  // An object equal to top counts as inside; running out of parents means it is outside.
  for (OV::Handle current = object; current != OV::kNoHandle;
       current = root.getParentHandle(current)) {
    if (current == top) return true;
  }
  return false;
}

void writeObject(OV::Spec& spec, OV::Orvane& root, const orv3_1::ValueLoc& target,
                 const Value& value) {
  const OV::OrvaneObject held = value.get<OV::OrvaneObject>();
  if (held.getHandle() == OV::kNoHandle || held.getRoot() == nullptr) {
    throw std::invalid_argument("applyParameterValueToSpec: the value holds no solver object");
  }
  if (held.getRoot() != &root) {
    throw std::invalid_argument(
        "applyParameterValueToSpec: the value's object belongs to another solver library");
  }
  const bool wholeParameter = target.index == OV::kWholeParam;
  // An indexed slot that already holds an object is left as it is. The test comes before the copy
  // is made, so there is nothing to destroy on this way out.
  if (!wholeParameter && root.getObjectAt(target) != OV::kNoHandle) return;
  const OV::OrvaneObject copy = value.getResolvedRefObj(spec);
  try {
    if (wholeParameter) {
      root.setObjectParam(target.param, copy.getHandle());
    } else {
      root.setObjectAt(target, copy.getHandle());
    }
  } catch (...) {
    copy.destroy();  // not stored: the copy would be left behind in the library
    throw;
  }
}

}  // namespace

// NOLINTBEGIN(performance-unnecessary-value-param): the interface takes both by value
void applyParameterValueToSpec(OV::Spec& spec, std::shared_ptr<StudyParameter> parameter,
                               std::shared_ptr<Value> value) {
  if (!parameter) throw std::invalid_argument("applyParameterValueToSpec: null parameter");
  if (!value) throw std::invalid_argument("applyParameterValueToSpec: null value");
  if (spec.getRoot() == nullptr || spec.getHandle() == OV::kNoHandle) {
    throw std::invalid_argument("applyParameterValueToSpec: no specification");
  }
  const std::vector<ValueLoc> path = parameter->getPath();
  // Must come before path.back() below, which is undefined on an empty vector.
  if (path.empty()) {
    throw std::logic_error("applyParameterValueToSpec: the parameter '" + parameter->getName() +
                           "' has an empty path");
  }

  OV::Orvane& root = *spec.getRoot();
  OV::Handle current = spec.getHandle();
  // With the steps a, b, c the loop follows a and b and leaves c as the target. With a single step
  // it does not run, and the target lies in the specification object itself.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const OV::Handle next =
        root.getObjectAt(orv3_1::ValueLoc(current, path[i].name, path[i].index));
    if (next == OV::kNoHandle || !isInside(root, next, spec.getHandle())) {
      throw std::out_of_range("applyParameterValueToSpec: the step " + describe(path[i]) + " of '" +
                              parameter->getName() + "' leads to no object of the specification");
    }
    current = next;
  }
  const orv3_1::ValueLoc target(current, path.back().name, path.back().index);

  using P = OV::ParameterType;
  // The parameter's type, not the value's own, decides both the setter and the C++ type asked of
  // the value.
  switch (parameter->getType()) {
    case P::Int:
    case P::IntE:
      root.setIntAt(target, value->get<int>());
      break;
    case P::Unsigned:
    case P::UnsignedE:
      root.setUnsignedAt(target, value->get<unsigned int>());
      break;
    case P::Double:
    case P::DoubleE:
      root.setDoubleAt(target, value->get<double>());
      break;
    case P::Float:
    case P::FloatE:
      root.setFloatAt(target, value->get<float>());
      break;
    case P::Bool:
    case P::BoolE:
      root.setBoolAt(target, value->get<bool>());
      break;
    case P::Object:
    case P::ObjectRef:
      writeObject(spec, root, target, *value);
      break;
    case P::String:
    case P::Enum:
      root.setStringAt(target, value->get<std::string>().c_str());
      break;
    // Json and types without a case write nothing and raise nothing.
    case P::Json:
    default:
      break;
  }
}
// NOLINTEND(performance-unnecessary-value-param)

}  // namespace Brevant::Impl
