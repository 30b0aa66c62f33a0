/*
 * Implements the library's exception: an error code, the cloud operation concerned and a message
 * that what() returns. A move empties the source's message but leaves its two codes in place.
 */
#include <brevant/foundation/Exception.h>

#include <utility>

namespace Brevant {

Exception::Exception() noexcept : errorCode(CloudErrorCode::None), cloudOp(CloudOperation::None) {}

// Any copy of the text is made while the caller builds the argument; the move in here cannot
// throw, as noexcept demands.
Exception::Exception(CloudErrorCode code, CloudOperation op, std::string text) noexcept
    : errorCode(code), cloudOp(op), message(std::move(text)) {}

Exception::Exception(const Exception& other) = default;

Exception::Exception(Exception&& other) noexcept
    : std::exception(std::move(other)),
      errorCode(other.errorCode),
      cloudOp(other.cloudOp),
      message(std::move(other.message)) {
  // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
  other.message.clear();  // a moved-from string is unspecified; this one is empty
}

Exception& Exception::operator=(const Exception& other) = default;

Exception& Exception::operator=(Exception&& other) noexcept {
  // Without this check a self-move would end in clear() and lose the message.
  if (this != &other) {
    std::exception::operator=(other);
    errorCode = other.errorCode;
    cloudOp = other.cloudOp;
    message = std::move(other.message);
    other.message.clear();
  }
  return *this;
}

Exception::~Exception() = default;

const char* Exception::what() const noexcept { return message.c_str(); }

CloudErrorCode Exception::getErrorCode() const noexcept { return errorCode; }

CloudOperation Exception::getCloudOp() const noexcept { return cloudOp; }

}  // namespace Brevant
