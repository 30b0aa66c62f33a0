#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include <brevant/Export.h>

namespace Brevant {

/// Error codes carried by `Exception`.
enum class CloudErrorCode : std::int32_t {
  None = 0,         ///< the default object: no factory accepts, unsupported input
  ReadFailed = 13,  ///< a class-registry read failed
};

/// Cloud operation during which an `Exception` arose.
enum class CloudOperation : std::int32_t {
  None = 0,
};

/// The library's own exception: an error code, a cloud operation and a message.
/// The `std::exception` base carries no text; `what()` gives the message.
/// Code 0 has an empty `what()` by design: catch `Exception` before
/// `std::exception` and read `getErrorCode()`.
class BREVANT_API Exception : public std::exception {
 public:
  /// The default object: code 0, operation 0, an empty message.
  Exception() noexcept;
  Exception(CloudErrorCode code, CloudOperation op, std::string message) noexcept;
  Exception(const Exception& other);
  Exception(Exception&& other) noexcept;
  Exception& operator=(const Exception& other);
  Exception& operator=(Exception&& other) noexcept;
  ~Exception() override;

  /// The message.
  const char* what() const noexcept override;

  CloudErrorCode getErrorCode() const noexcept;
  CloudOperation getCloudOp() const noexcept;

 private:
  CloudErrorCode errorCode;
  CloudOperation cloudOp;
  std::string message;
};

}  // namespace Brevant
