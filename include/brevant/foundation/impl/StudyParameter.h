/*
 * Describes a parameter by name, type code, units and a path of steps. The name lives in the
 * shared virtual base, while the other three are held here. The path grows one step at a time and
 * is handed out as a copy.
 */
#pragma once

#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/StudyParameter.h>
#include <brevant/foundation/impl/Named.h>

namespace Brevant::Impl {

/// Holds a study parameter.
class BREVANT_API StudyParameter : public virtual Impl::Named,
                                   public virtual Brevant::StudyParameter {
 public:
  /// Empty name, units and path, type "J".
  StudyParameter() = default;
  StudyParameter(std::string name, OV::ParameterType type);
  StudyParameter(std::string name, OV::ParameterType type, std::string units);
  StudyParameter(const StudyParameter&) = default;
  StudyParameter(StudyParameter&& other) noexcept;
  StudyParameter& operator=(const StudyParameter& other);
  StudyParameter& operator=(StudyParameter&& other) noexcept;
  ~StudyParameter() override = default;

  /// Appends one step at the end of the path.
  virtual void appendToPath(ValueLoc step);

  OV::ParameterType getType() const override { return type; }
  // Changing the returned vector leaves the parameter as it was; extend the path through
  // appendToPath.
  std::vector<ValueLoc> getPath() const override { return path; }
  std::string getUnits() const override { return units; }
  // Changes the code alone; units and path stay as they were.
  void setType(OV::ParameterType code) { type = code; }
  void setUnits(std::string text) { units = std::move(text); }

 protected:
  OV::ParameterType type = OV::ParameterType::Json;
  std::string units;
  std::vector<ValueLoc> path;
};

}  // namespace Brevant::Impl
