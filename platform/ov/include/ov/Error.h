#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace OV {

/// The one exception type of the library. Setters, strict readers and the
/// text reader throw it; lenient queries (getObjectAt, getParentHandle,
/// ParamUnits, forEachChild ...) answer "none" instead.
class Error : public std::runtime_error {
 public:
  enum class Code : std::uint32_t {
    NoObject = 1,     ///< handle 0, destroyed or never made
    NoParameter,      ///< the object has no parameter of that name
    IndexOutOfRange,  ///< index beyond the end of the value list
    WrongKind,        ///< operation does not fit the parameter's type
    BadValue,         ///< value does not fit (range, null text, empty name ...)
    NotDetached,      ///< object to attach already has an owner
    Cycle,            ///< attaching would make an object its own ancestor
    WrongRoot,        ///< objects of two different roots mixed
    DuplicateName,    ///< parameter or type name already taken
    UnknownType,      ///< type index or base type not in the type table
    Format,           ///< object text cannot be read
    NoRoot,           ///< no live root to read an object text into
  };

  Error(Code code, const std::string& message);

  Code code() const noexcept { return code_; }

 private:
  Code code_;
};

}  // namespace OV
