/*
 * Translates between solver objects and lists of name and index steps. FindParentValueLoc climbs
 * from an object through its parents to collect the steps that lead to it. getParameterValueLoc
 * goes the other way, down through object parameters to one location, and getParameterUnits asks
 * the object holding that location for the units.
 */
#include "foundation/ParameterPath.h"

#include <stdexcept>

#include <brevant/foundation/Exception.h>
#include <ov/Orvane.h>

namespace Brevant::Impl {

// Steps already in path are kept, behind the new ones.
void FindParentValueLoc(OV::OrvaneObject object, std::vector<ValueLoc>& path) {
  std::vector<ValueLoc> steps;
  OV::OrvaneObject current = object;
  while (current.getHandle() != OV::kNoHandle && current.getRoot() != nullptr) {
    const OV::Handle parent = current.getRoot()->getParentHandle(current.getHandle());
    if (parent != OV::kNoHandle) {
      OV::OrvaneValueLoc loc;
      if (!current.getValueLocInParent(loc)) {
        throw std::logic_error("FindParentValueLoc called on a top object - should not happen");
      }
      steps.emplace_back(loc.getName(), loc.getIndex());
    }
    current = OV::OrvaneObject(current.getRoot(), parent);
  }
  // Collected bottom-up; the path reads from the top.
  path.insert(path.begin(), steps.rbegin(), steps.rend());
}

OV::OrvaneValueLoc getParameterValueLoc(OV::OrvaneObject object, PathStep first, PathStep last) {
  if (first == last) {
    throw std::logic_error("getParameterValueLoc shouldn't be called with empty path");
  }
  OV::OrvaneObject current = object;
  for (PathStep step = first;; ++step) {
    OV::OrvaneValueLoc loc(current.getRoot(), current.getHandle(), step->name, step->index);
    // The last step returns before the type test, so it may lead to a parameter of any type.
    if (std::next(step) == last) return loc;
    if (loc.valueType() != OV::ParameterType::Object) throw Exception();
    current = current.ValueO(step->name, step->index);
  }
}

std::string getParameterUnits(OV::OrvaneObject object, const std::string& name, PathStep first,
                              PathStep last) {
  if (first == last) return std::string(object.ParamUnits(name));
  const OV::OrvaneValueLoc loc = getParameterValueLoc(object, first, last);
  // The object directly holding the last parameter, which after several steps is not the one
  // passed in.
  const OV::OrvaneObject holder(object.getRoot(), loc.getHandle());
  return std::string(holder.ParamUnits(loc.getName()));
}

}  // namespace Brevant::Impl
