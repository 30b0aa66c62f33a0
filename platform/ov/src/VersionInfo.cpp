/*
 * Holds a version number, answers which features it supports, and converts it to and from JSON.
 * Support is decided by a table of the lowest major and minor version per feature; reading JSON
 * checks each number before a version is built.
 */
#include "ov/VersionInfo.h"

#include <array>
#include <limits>
#include <tuple>

namespace OV {

namespace {

struct FeatureRow {
  VersionSupport feature;
  std::uint32_t major;
  std::uint32_t minor;
};

constexpr std::array<FeatureRow, 5> kFeatures = {{
    {VersionSupport::ThermalResults, 2, 0},
    {VersionSupport::ModalResults, 2, 2},
    {VersionSupport::ExpressionArrays, 2, 5},
    {VersionSupport::ObjectReferences, 3, 0},
    {VersionSupport::SinglePrecisionModeShapes, 3, 1},
}};

std::uint32_t readNumber(const nlohmann::json& j, const char* key) {
  const nlohmann::json& v = j.at(key);
  if (!v.is_number_integer()) {
    throw nlohmann::json::type_error::create(
        302, std::string("type must be an integer, but is ") + v.type_name(), &v);
  }
  // Values above the 32-bit maximum or below zero are refused before the narrowing get: 4294967296
  // parsed from text throws, and so does -1.
  if (v.is_number_unsigned() ? v.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()
                             : v.get<std::int64_t>() < 0) {
    throw nlohmann::json::out_of_range::create(
        406, std::string("version number '") + key + "' out of range: " + v.dump(), &v);
  }
  return v.get<std::uint32_t>();
}

}  // namespace

VersionInfo::VersionInfo() noexcept : major_(3), minor_(1), patch_(0) {}

VersionInfo::VersionInfo(std::uint32_t major, std::uint32_t minor, std::uint32_t patch,
                         std::string build)
    : major_(major), minor_(minor), patch_(patch), build_(std::move(build)) {}

// Compares major first and minor only on a tie, ignoring patch: 3.0 passes a 2.5 minimum, 2.4 does
// not. A feature without a row counts as unsupported.
bool VersionInfo::hasSupport(VersionSupport feature) const noexcept {
  for (const FeatureRow& row : kFeatures) {
    if (row.feature == feature) {
      return std::tie(major_, minor_) >= std::tie(row.major, row.minor);
    }
  }
  return false;
}

void to_json(nlohmann::json& j, const VersionInfo& v) {
  j = nlohmann::json{{"major", v.getMajor()},
                     {"minor", v.getMinor()},
                     {"patch", v.getPatch()},
                     {"build", v.getBuild()}};
}

void from_json(const nlohmann::json& j, VersionInfo& v) {
  const std::uint32_t major = readNumber(j, "major");
  const std::uint32_t minor = readNumber(j, "minor");
  const std::uint32_t patch = readNumber(j, "patch");
  std::string build = j.at("build").get<std::string>();
  // Assigned only after all four fields were read, so a throw leaves `v` unchanged.
  v = VersionInfo(major, minor, patch, std::move(build));
}

}  // namespace OV
