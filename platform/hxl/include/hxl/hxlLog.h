#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <hxl/hxlString.h>

using HxlErrorT = int;
using LogLevelT = int;

class hxlLogger;

/// One log entry being composed. The entry is written on `End()`, or on
/// destruction when not ended. A stream made for a level its area does not
/// log, a default-made one, a moved-from one and an ended one are inert:
/// they accept text and write nothing.
class hxlOStream {
 public:
  hxlOStream() noexcept;
  hxlOStream(hxlOStream&& other) noexcept;
  hxlOStream& operator=(hxlOStream&& other) noexcept;
  hxlOStream(const hxlOStream&) = delete;
  hxlOStream& operator=(const hxlOStream&) = delete;
  ~hxlOStream();

  /// A null text adds nothing.
  hxlOStream& Put(const char* text);
  hxlOStream& PutU64(std::uint64_t value);
  /// Writes the entry; later calls do nothing.
  void End() noexcept;

  bool IsActive() const noexcept;
  /// The logger the entry goes to; null for an inert stream.
  const hxlLogger* GetLogger() const noexcept;

 private:
  friend class hxlLogger;
  hxlOStream(const hxlLogger* logger, LogLevelT level);

  const hxlLogger* logger_ = nullptr;
  LogLevelT level_ = 0;
  std::string text_;
};

/// A named source of log entries. Loggers made by `hxlLogManager::GetLogger`
/// live until the process ends; a host may make its own and must keep it
/// alive while it is in use.
class hxlLogger {
 public:
  using OStream = hxlOStream;

  explicit hxlLogger(std::string name);
  hxlLogger(const hxlLogger&) = delete;
  hxlLogger& operator=(const hxlLogger&) = delete;

  const std::string& GetName() const;
  /// An inert stream when `area` does not log `level`.
  OStream GetAreaStream(void* area, LogLevelT level);

 private:
  std::string name_;
};

/// The process-wide registry of loggers, areas and log files. It is never
/// torn down, so entries may still be written while other statics are
/// destroyed at process exit.
class hxlLogManager {
 public:
  static hxlLogManager& GetInstance();

  /// 0 and the folder when one is configured: the one given to `SetLogDir`,
  /// else a non-empty $HXL_LOG_DIR. Non-zero otherwise, `dir` unchanged.
  static HxlErrorT GetLogDir(hxlString& dir);

  /// The logger of that name, made on first request (a null name means
  /// "default"). The area name and flags are accepted and not used.
  hxlLogger* GetLogger(const char* name, const char* area, int* flags);

  /// Entries of loggers whose name matches `pattern` ('*' any run, '?' one
  /// character) are appended to `filePath`, one line each. The file is opened
  /// on the first entry, never through a link, and created with mode 0600;
  /// one that cannot be opened is skipped without error and tried again on
  /// the next entry. A link in its place is reported once on stderr.
  /// Non-zero for a null or empty pattern or path.
  HxlErrorT Tie(const char* pattern, const char* unused, const char* filePath);

  /// The handle of the named area, made on first request; a null name gives
  /// the default area (null handle).
  void* CreateArea(const char* name, const char* description);

  /// Whether `area` (a handle from `CreateArea`; null for the default area)
  /// logs `level`.
  static bool AreaIsLoggable(void* area, LogLevelT level);

  // Host and test hooks.

  /// Overrides $HXL_LOG_DIR; an empty text removes the override.
  void SetLogDir(std::string dir);
  /// Level L is logged when L <= maxLevel; a negative maxLevel switches the
  /// area off entirely. Every area starts at 3.
  void SetMaxLevel(void* area, LogLevelT maxLevel);
  /// Entries written while capturing are also kept, as composed, for
  /// `TakeCaptured`. Starting drops what an earlier capture kept.
  void StartCapture();
  /// The kept entries in order of writing; the store is emptied.
  std::vector<std::string> TakeCaptured();
  /// Ends capturing and drops what was kept.
  void StopCapture();

  hxlLogManager(const hxlLogManager&) = delete;
  hxlLogManager& operator=(const hxlLogManager&) = delete;

 private:
  friend class hxlOStream;

  hxlLogManager() = default;
  ~hxlLogManager() = default;
  static void write(const hxlLogger& logger, LogLevelT level, const std::string& text) noexcept;
};

/// A stream on this thread's current logger (see `hxlLocalLogger`), or on the
/// logger "default" when none is current.
hxlOStream hxlLogGetOStream(void* area, LogLevelT level);

/// Makes `logger` this thread's current logger for the scope and restores the
/// previous one at its end. A null logger means "none current".
class hxlLocalLogger {
 public:
  explicit hxlLocalLogger(hxlLogger* logger);
  ~hxlLocalLogger();
  hxlLocalLogger(const hxlLocalLogger&) = delete;
  hxlLocalLogger& operator=(const hxlLocalLogger&) = delete;

 private:
  hxlLogger* previous_;
};
