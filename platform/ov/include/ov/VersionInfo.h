#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace OV {

/// Features whose presence depends on the library version.
enum class VersionSupport : std::uint32_t {
  ThermalResults = 0,             ///< since 2.0
  ModalResults = 1,               ///< since 2.2
  ExpressionArrays = 2,           ///< since 2.5
  ObjectReferences = 3,           ///< since 3.0
  SinglePrecisionModeShapes = 4,  ///< since 3.1
};

/// Version of the solver-object library. A default-constructed value is the
/// version of this library (3.1.0).
class VersionInfo {
 public:
  VersionInfo() noexcept;
  VersionInfo(std::uint32_t major, std::uint32_t minor, std::uint32_t patch,
              std::string build = {});

  static VersionInfo current() { return VersionInfo(); }

  std::uint32_t getMajor() const noexcept { return major_; }
  std::uint32_t getMinor() const noexcept { return minor_; }
  std::uint32_t getPatch() const noexcept { return patch_; }
  const std::string& getBuild() const noexcept { return build_; }

  /// False for a feature newer than this version and for unknown codes.
  bool hasSupport(VersionSupport feature) const noexcept;

  friend bool operator==(const VersionInfo& a, const VersionInfo& b) noexcept {
    return a.major_ == b.major_ && a.minor_ == b.minor_ && a.patch_ == b.patch_ &&
           a.build_ == b.build_;
  }
  friend bool operator!=(const VersionInfo& a, const VersionInfo& b) noexcept { return !(a == b); }

 private:
  std::uint32_t major_;
  std::uint32_t minor_;
  std::uint32_t patch_;
  std::string build_;
};

/// {"build": text, "major": n, "minor": n, "patch": n}
void to_json(nlohmann::json& j, const VersionInfo& v);
/// Reads every key with at(): a missing key raises the JSON library's
/// out_of_range (403); a key of the wrong type its type_error (302); a
/// number outside 0 .. 2^32-1 its out_of_range (406). `v` is untouched on error.
void from_json(const nlohmann::json& j, VersionInfo& v);

}  // namespace OV
