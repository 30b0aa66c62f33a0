#pragma once

#include <cstdint>
#include <string_view>

namespace Brevant::Impl {

/// FNV-1a, 64 bits, over the bytes of `text` taken as unsigned values.
constexpr std::uint64_t fnv1a64(std::string_view text) noexcept {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

}  // namespace Brevant::Impl
