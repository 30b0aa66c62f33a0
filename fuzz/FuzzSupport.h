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

/// The registry's reader reports whatever a class's reader raised as
/// `Exception` 13 "For Class: <class> Error: <what>", nested once per level;
/// a kind no reader may raise then shows only in the innermost text, which
/// is compared with the texts the standard library gives those kinds.
inline void checkWrappedKind(const Exception& error) {
  constexpr std::string_view kPrefix = "For Class: ";
  constexpr std::string_view kError = " Error: ";
  std::string_view text = error.what();
  // Class names hold no blank, so the first blank starts " Error: ".
  while (text.substr(0, kPrefix.size()) == kPrefix) {
    const std::size_t blank = text.find(' ', kPrefix.size());
    if (blank == std::string_view::npos || text.substr(blank, kError.size()) != kError) return;
    text.remove_prefix(blank + kError.size());
  }
  constexpr std::string_view kForbidden[] = {
      "std::bad_cast",       "std::bad_typeid",           "bad_weak_ptr",
      "std::bad_alloc",      "std::bad_array_new_length", "bad_function_call",
      "bad optional access", "bad variant access",        "std::get: wrong index for variant",
      "bad any_cast",        "std::bad_exception",        "std::exception",
  };
  for (const std::string_view kind : kForbidden) {
    if (text == kind) finding("a kind no reader may raise, reported by the registry", error.what());
  }
}

/// Runs `step`; true when it returned, false when it raised an accepted kind.
/// Any other exception is a finding.
template <class Step>
bool refusedCleanly(unsigned allowed, Step&& step) {
  try {
    step();
    return true;
  } catch (const json::exception&) {
  } catch (const Exception& error) {
    checkWrappedKind(error);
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

/// Whether two texts of one document differ only where a study base's format
/// loses by design: an empty state GUID is not written and reads back as
/// "-1"; a cloud study's state "Unknown" (read from "") is written by its
/// table text, which the state conversion reads back as "Created".
inline bool sameButForDocumentedLoss(const std::string& first, const std::string& second) {
  json before = json::parse(first, nullptr, false);
  const json after = json::parse(second, nullptr, false);
  if (before.is_discarded() || after.is_discarded() || !before.is_object() || !after.is_object()) {
    return false;
  }
  const json type = before.value("_s11n_class_", json());
  const bool cloud = type == "BrevantStudyBase";
  if (!cloud && type != "GenerativeStudyBase") return false;
  if (!before.contains("stateGUID") && after.value("stateGUID", json()) == "-1") {
    before["stateGUID"] = "-1";
  }
  if (cloud && before.value("state", json()) == "Unknown") before["state"] = "Created";
  return before == after;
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
/// the log file's name is taken by a folder, so the toolkit skips it (with
/// one notice on standard error).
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
