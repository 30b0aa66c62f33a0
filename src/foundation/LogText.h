#pragma once

#include <string>
#include <string_view>

namespace Brevant::Impl {

/// The longest message text a log entry takes before it is cut.
constexpr std::size_t kMaxLoggedText = 1024;

/// `text` as it may stand in a log entry: bytes outside printable ASCII written
/// as \xNN, and cut after `kMaxLoggedText` bytes, so that text from a document
/// can neither forge entries nor flood the log.
std::string logSafeText(std::string_view text);

}  // namespace Brevant::Impl
