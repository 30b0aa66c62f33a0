/*
 * Turns text into printable ASCII of bounded length for the log.
 */
#include "foundation/LogText.h"

namespace Brevant::Impl {

std::string logSafeText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  // The cut counts input bytes; with each escaped to four characters the result can reach 4 * 1024
  // + 3 = 4099.
  const bool cut = text.size() > kMaxLoggedText;
  if (cut) text = text.substr(0, kMaxLoggedText);
  std::string safe;
  safe.reserve(text.size() + (cut ? 3 : 0));
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      safe.push_back(c);
    } else {
      safe += "\\x";
      safe.push_back(kHex[byte >> 4]);
      safe.push_back(kHex[byte & 0xf]);
    }
  }
  if (cut) safe += "...";
  return safe;
}

}  // namespace Brevant::Impl
