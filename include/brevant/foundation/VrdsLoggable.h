#pragma once

#include <string>

#include <brevant/Export.h>
#include <hxl/hxlLog.h>

/// The library's logging: the logger "vrds" writing to "vrds.log" and the log
/// area "VordaService". A host may supply its own logger with `setLogger`.
class BREVANT_API VrdsLoggable {
 public:
  VrdsLoggable& operator=(const VrdsLoggable&) { return *this; }
  VrdsLoggable& operator=(VrdsLoggable&&) noexcept { return *this; }

  /// The logger, created with its log area and file on the first call unless a
  /// logger was set before.
  static hxlLogger* initVrdsLogging();
  /// The current logger, null before the first `initVrdsLogging` or `setLogger`.
  static hxlLogger* getLogger();
  /// Stores `logger` (null included) and does nothing else.
  static void setLogger(hxlLogger* logger);
  /// Whether a logger is set.
  static bool hasLogger();
  /// The stream of the library's area at `level`; a logger must be set.
  static hxlLogger::OStream getOStream(LogLevelT level);
  /// Whether the library's area logs at `level`.
  static bool AreaIsLoggable(LogLevelT level);

  /// The current logger.
  static hxlLogger* vrdsLoggable;

 private:
  static void* vrdsArea;
};

/// Writes `text` to a log entry.
BREVANT_API hxlOStream& operator<<(hxlOStream& stream, const std::string& text);
/// Writes `value` to a log entry.
BREVANT_API hxlOStream& operator<<(hxlOStream& stream, unsigned long long value);
