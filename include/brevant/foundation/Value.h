#pragma once

#include <memory>
#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/Enums.h>
#include <brevant/foundation/JsonSerializable.h>
#include <ov/OrvaneObject.h>
#include <ov/ParameterType.h>

namespace Brevant {

/// A typed value: a primitive JSON value, or a solver object that the value
/// owns (type "O"). Not copyable; shared through `std::shared_ptr<Value>`.
/// The object is a plain handle into its solver root, which must outlive the
/// value (and everything sharing it): dropping the value destroys the object.
class BREVANT_API Value : public JsonSerializable {
 public:
  static constexpr const char* JSON_TYPE = "Value";

  /// No object, a null primitive value and type "J" until a create function sets one.
  Value();
  /// Type "O" holding a copy of `object` made by the solver library.
  explicit Value(const OV::OrvaneObject& object);
  /// Takes the held object over; the source is left holding none.
  Value(Value&& other) noexcept;
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;
  Value& operator=(Value&&) = delete;
  /// Destroys the held object when it still exists.
  ~Value() override;

  /// Type "I".
  static std::shared_ptr<Value> create(int value);
  /// Type "U".
  static std::shared_ptr<Value> create(unsigned int value);
  /// Type "D".
  static std::shared_ptr<Value> create(double value);
  /// Type "F", stored as a double.
  static std::shared_ptr<Value> create(float value);
  /// Type "B".
  static std::shared_ptr<Value> create(bool value);
  /// Type "S".
  static std::shared_ptr<Value> create(const char* value);
  /// Type "S".
  static std::shared_ptr<Value> create(std::string value);
  /// A copy of `value` under the given type code. A value nested deeper than
  /// 512 levels of arrays and objects raises out_of_range 408: it could not
  /// be copied or written without exhausting the stack.
  static std::shared_ptr<Value> create(const json& value, OV::ParameterType type);
  /// Type "O" holding a copy of `object`.
  static std::shared_ptr<Value> create(const OV::OrvaneObject& object);
  /// Reads a "Value" document; raises the JSON library's errors on bad input,
  /// out_of_range 408 for a "primVal" nested deeper than 512 levels.
  static std::shared_ptr<Value> create(const json& document);

  const char* getJSONType() const override { return JSON_TYPE; }
  void toJSON(json& target) const override;

  /// The solver library's type code of the value.
  OV::ParameterType getType() const { return type; }
  /// The solver type name of a held object ("orvaneType"); empty for values
  /// made from primitives.
  std::string getOrvaneType() const { return orvaneType; }
  /// The stored primitive value (the one getter that does not copy).
  const json& getJSON() const { return primVal; }

  /// The primitive value converted by the JSON library, for int, unsigned int,
  /// float, double, bool, std::string and json; `OV::OrvaneObject` gives the
  /// held object without ownership. A value of the wrong kind raises
  /// type_error 302; a number out of the target's range raises out_of_range.
  template <class T>
  T get() const;

  /// A new object the caller owns: the held object with its references
  /// resolved against `root` in object-reference mode, else a clone. No
  /// object when none is held.
  OV::OrvaneObject getResolvedRefObj(OV::OrvaneObject root) const;

 private:
  void setType(OV::ParameterType code) { type = code; }
  void setOrvaneType(std::string name) { orvaneType = std::move(name); }
  void setPrimitiveValue(json value) { primVal = std::move(value); }
  void setSerializedValue(std::string text);
  static std::shared_ptr<Value> setEnum(std::string text);
  OV::OrvaneObject getObject() const { return obj; }

  OV::ParameterType type;
  std::string orvaneType;
  OV::OrvaneObject obj;
  json primVal;
};

template <>
BREVANT_API int Value::get<int>() const;
template <>
BREVANT_API unsigned int Value::get<unsigned int>() const;
template <>
BREVANT_API float Value::get<float>() const;
template <>
BREVANT_API double Value::get<double>() const;
template <>
BREVANT_API bool Value::get<bool>() const;
template <>
BREVANT_API std::string Value::get<std::string>() const;
template <>
BREVANT_API json Value::get<json>() const;
template <>
BREVANT_API OV::OrvaneObject Value::get<OV::OrvaneObject>() const;

/// The JSON library's hook for `get<std::shared_ptr<Value>>()` and whole
/// arrays: the document read through the class registry replaces the target;
/// another class gives an empty pointer. A failing read raises `Exception` 13
/// and leaves the target as it was.
BREVANT_API void from_json(const json& source, std::shared_ptr<Value>& target);

}  // namespace Brevant
