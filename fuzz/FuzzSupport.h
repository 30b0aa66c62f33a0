#pragma once

// What every target shares: which exceptions count as a clean refusal, the
// check that log entries stay printable, and a private scratch folder.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <typeinfo>

#include <brevant/foundation/Exception.h>
#include <brevant/foundation/Json.h>
#include <hxl/hxlLog.h>
#include <ov/Error.h>

namespace Brevant::Fuzz {

/// Kinds a target accepts beyond those every reader may raise.
enum Allow : unsigned {
  kCommonErrors = 0,
  /// std::runtime_error and its kin: the app-data store's file errors.
  kRuntimeErrors = 1,
  /// OV::Error: the solver-object library refusing an object text.
  kSolverErrors = 2,
};

[[noreturn]] inline void finding(std::string_view what, std::string_view detail = {}) {
  std::fprintf(stderr, "\n*** FINDING: %.*s%s%.*s\n", static_cast<int>(what.size()), what.data(),
               detail.empty() ? "" : ": ", static_cast<int>(detail.size()), detail.data());
  std::fflush(stderr);
  std::abort();
}

/// Runs `step`; true when it returned, false when it raised an accepted kind.
/// Any other exception is a finding.
template <class Step>
bool refusedCleanly(unsigned allowed, Step&& step) {
  try {
    step();
    return true;
  } catch (const json::exception&) {
  } catch (const Exception&) {
  } catch (const OV::Error& error) {
    if ((allowed & kSolverErrors) == 0) finding("solver-object error escaped", error.what());
  } catch (const std::logic_error& error) {
    // out_of_range, invalid_argument, length_error and the plain kind only.
    const std::type_info& kind = typeid(error);
    if (kind != typeid(std::logic_error) && kind != typeid(std::out_of_range) &&
        kind != typeid(std::invalid_argument) && kind != typeid(std::length_error)) {
      finding(kind.name(), error.what());
    }
  } catch (const std::runtime_error& error) {
    if ((allowed & kRuntimeErrors) == 0) finding(typeid(error).name(), error.what());
  } catch (const std::exception& error) {
    finding(typeid(error).name(), error.what());
  } catch (...) {
    finding("an exception of an unknown kind");
  }
  return false;
}

/// Everything the library logged must be printable ASCII: it may quote input.
inline void checkLogEntries() {
  for (const std::string& entry : hxlLogManager::GetInstance().TakeCaptured()) {
    for (const char c : entry) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte > 0x7e) finding("unprintable byte in a log entry", entry);
    }
  }
}

/// A private folder for the process, removed at exit.
inline const std::filesystem::path& scratchFolder() {
  struct Folder {
    std::filesystem::path path;
    Folder() {
      namespace fs = std::filesystem;
      // tmpfs when there is one: the store syncs every file it writes.
      std::error_code ignored;
      const fs::path base =
          fs::is_directory("/dev/shm", ignored) ? fs::path("/dev/shm") : fs::temp_directory_path();
      std::string pattern = (base / "brevant-fuzz-XXXXXX").string();
      if (::mkdtemp(pattern.data()) == nullptr) finding("cannot make a scratch folder");
      path = pattern;
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Folder folder;
  return folder.path;
}

/// Captures log entries for checkLogEntries and keeps them out of any file:
/// the log file's name is taken by a folder, so the toolkit skips it.
inline void captureLogsOnly() {
  const std::filesystem::path logs = scratchFolder() / "logs";
  std::filesystem::create_directories(logs / "vrds.log");
  hxlLogManager& manager = hxlLogManager::GetInstance();
  manager.SetLogDir(logs.string());
  manager.StartCapture();
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace Brevant::Fuzz
