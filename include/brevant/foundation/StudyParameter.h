#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/Enums.h>
#include <brevant/foundation/JsonSerializable.h>
#include <brevant/foundation/Named.h>
#include <brevant/foundation/ValueLoc.h>
#include <ov/OrvaneObject.h>
#include <ov/ParameterType.h>

namespace Brevant {

/// A parameter of the solver specification: a name, the solver parameter
/// type, a units text and the path from the specification down to it.
class BREVANT_API StudyParameter : public virtual Named, public virtual JsonSerializable {
 public:
  static constexpr const char* JSON_TYPE = "StudyParameter";

  StudyParameter(const StudyParameter&) = default;
  StudyParameter& operator=(const StudyParameter&) = default;

  /// The solver library's type code of the parameter.
  virtual OV::ParameterType getType() const = 0;
  /// The steps from the specification's top object down to the parameter.
  virtual std::vector<ValueLoc> getPath() const = 0;
  /// The units text; may be empty.
  virtual std::string getUnits() const = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  void toJSON(json& target) const override;

  /// Reads a "StudyParameter" document; raises the JSON library's errors.
  static std::shared_ptr<StudyParameter> create(const json& document);
  /// A parameter holding exactly the given name, type, units and path.
  static std::shared_ptr<StudyParameter> create(std::string name, OV::ParameterType type,
                                                std::string units,
                                                const std::vector<ValueLoc>& path);
  static std::shared_ptr<StudyParameter> create(std::string name, OV::ParameterType type,
                                                std::string units,
                                                std::initializer_list<ValueLoc> path);
  /// \name Derived from a solver object
  ///@{
  /// Derived from a solver object: the path is the object's place under the
  /// top object followed by `path`; type and units are those of the parameter
  /// the steps lead to (type "O" and the object's own units without steps).
  /// A step before the last that is not an object parameter raises the default `Exception`.
  static std::shared_ptr<StudyParameter> create(std::string name, OV::OrvaneObject object,
                                                const std::vector<ValueLoc>& path);
  static std::shared_ptr<StudyParameter> create(std::string name, OV::OrvaneObject object,
                                                std::initializer_list<ValueLoc> path);
  static std::shared_ptr<StudyParameter> create(std::string name, OV::OrvaneObject object,
                                                const ValueLoc& step);
  static std::shared_ptr<StudyParameter> create(std::string name, OV::OrvaneObject object,
                                                std::string parameterName,
                                                unsigned long long index);
  ///@}

 protected:
  StudyParameter() = default;
  ~StudyParameter() override = default;

  /// Adds "name", "type", "path" and "units".
  void addToJSON(json& target) const;
  /// Reads "type", "path" and "units".
  static void fromJSON(const json& document, OV::ParameterType& type, std::string& units,
                       std::vector<ValueLoc>& path);
};

}  // namespace Brevant
