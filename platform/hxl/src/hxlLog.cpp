#include <hxl/hxlLog.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include <hxl/hxlEnv.h>

#include "Immortal.h"

namespace {

constexpr LogLevelT kDefaultMaxLevel = 3;

struct Area {
  Area(std::string areaName, std::string areaDescription)
      : name(std::move(areaName)), description(std::move(areaDescription)) {}

  const std::string name;
  std::string description;
  // Read on every log call without the manager's lock.
  std::atomic<LogLevelT> maxLevel{kDefaultMaxLevel};
};

struct TieRule {
  std::string pattern;
  std::string file;
};

// '*' matches any run of characters, '?' exactly one.
bool globMatch(const std::string& pattern, const std::string& text) {
  std::size_t p = 0, t = 0;
  // On a mismatch the walk returns to the latest star and lets it take one more character. For
  // "a*c" and "abcc" the star first takes nothing, then "b", then "bc", after which the last "c"
  // matches.
  std::size_t star = std::string::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (star != std::string::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Stars left over match an empty run; any other leftover means the text was too short.
  return p == pattern.size();
}

std::string timestampNow() {
  using namespace std::chrono;
  // Seconds and milliseconds come from one clock reading, so they belong to the same instant.
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char buffer[32];
  const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
  char full[48];
  // The length bounds the copy because strftime leaves the buffer unspecified when it returns 0.
  std::snprintf(full, sizeof full, "%.*s.%03dZ", static_cast<int>(length), buffer,
                static_cast<int>(millis));
  return full;
}

// Keeps one entry on one line, reversibly.
void appendEscaped(std::string& out, const std::string& text) {
  for (const char c : text) {
    switch (c) {
      // Escaping the backslash as well is what makes this reversible: a typed backslash followed
      // by n stays distinct from a real line break.
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
        break;
    }
  }
}

// After the timestamp, an entry "ready" at level 2 from logger "default" reads "[default] L2:
// ready".
std::string formatLine(const std::string& logger, LogLevelT level, const std::string& text) {
  std::string line = timestampNow();
  line += " [";
  line += logger;
  line += "] L";
  line += std::to_string(level);
  line += ": ";
  appendEscaped(line, text);
  line += '\n';
  return line;
}

// Kept open for the life of the process (the state is never torn down).
struct LogFile {
  int fd = -1;
  bool linkReported = false;
  bool kindReported = false;
  bool ownerReported = false;
};

// The log itself cannot carry these, so they go where a host sees them.
void reportOnce(bool& reported, const std::string& path, const char* why) {
  if (std::exchange(reported, true)) return;
  const std::string text = "hxlLog: " + path + why + "\n";
  (void)std::fwrite(text.data(), 1, text.size(), stderr);
}

constexpr int kOpenFlags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// An existing file is opened as it is and a missing one made afresh, never
// both at once: a create-or-open would meet a planted file of another user
// with a refusal that some systems give and others do not.
int openOrCreate(const std::string& path) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int fd = ::open(path.c_str(), kOpenFlags);
    if (fd >= 0 || errno != ENOENT) return fd;
    const int made = ::open(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0600);
    if (made >= 0 || errno != EEXIST) return made;
  }
  return -1;
}

// A FIFO or a device in the log's place would block an entry (and with it
// every thread that logs) or send it elsewhere; a file of another user, left
// writable in a shared folder, would hand them the entries. Only a regular
// file of the user's own is kept, judged on the opened descriptor so that a
// swap of the path cannot slip past. The open does not wait (a FIFO without a
// reader refuses it at once).
int openLogFile(const std::string& path, LogFile& file) {
  const int fd = openOrCreate(path);
  if (fd < 0) {
    if (errno == ELOOP) {
      reportOnce(file.linkReported, path,
                 " is a symbolic link; it is not written through and its entries are dropped");
    } else if (errno == ENXIO || errno == EISDIR) {
      // ENXIO: a FIFO with no reader, a socket or a device without its driver.
      reportOnce(file.kindReported, path,
                 " is not a regular file; it is not written and its entries are dropped");
    }
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    (void)::close(fd);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    reportOnce(file.kindReported, path,
               " is not a regular file; it is not written and its entries are dropped");
  } else if (info.st_uid != ::geteuid()) {
    const std::string why = " is owned by another user (uid " + std::to_string(info.st_uid) +
                            "); it is not written and its entries are dropped";
    reportOnce(file.ownerReported, path, why.c_str());
  } else {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) return fd;
  }
  (void)::close(fd);
  return -1;
}

struct State {
  std::mutex mutex;  // everything below except the areas' levels
  Area defaultArea{"", "default area"};
  // Area handles are raw pointers to these objects. Entries are never erased, so a handle stays
  // valid.
  std::map<std::string, std::unique_ptr<Area>> areas;
  std::map<std::string, std::unique_ptr<hxlLogger>> loggers;
  std::vector<TieRule> ties;
  std::map<std::string, LogFile> files;
  std::string logDir;
  bool capturing = false;
  std::vector<std::string> captured;

  // The cast is unchecked: a non-null handle must come from CreateArea.
  Area& area(void* handle) noexcept {
    return handle != nullptr ? *static_cast<Area*>(handle) : defaultArea;
  }

  void writeToFile(const std::string& path, const std::string& line) {
    LogFile& file = files[path];
    if (file.fd < 0) {
      // A link in the file's place is never written through: someone may
      // have put it there to have entries appended to another file.
      file.fd = openLogFile(path, file);
      if (file.fd < 0) return;  // retried on the next entry
    }
    std::size_t done = 0;
    while (done < line.size()) {
      const ssize_t written = ::write(file.fd, line.data() + done, line.size() - done);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        (void)::close(std::exchange(file.fd, -1));  // reopened on the next entry
        return;
      }
      done += static_cast<std::size_t>(written);
    }
  }
};

State& state() {
  static hxl::detail::Immortal<State> instance;
  return instance.get();
}

thread_local hxlLogger* currentLogger = nullptr;

}  // namespace

// --- hxlOStream -------------------------------------------------------------

hxlOStream::hxlOStream() noexcept = default;

hxlOStream::hxlOStream(const hxlLogger* logger, LogLevelT level) : logger_(logger), level_(level) {}

// Taking the logger from the source leaves it inert, so the entry is written once, by the new
// owner.
hxlOStream::hxlOStream(hxlOStream&& other) noexcept
    : logger_(std::exchange(other.logger_, nullptr)),
      level_(other.level_),
      text_(std::move(other.text_)) {}

hxlOStream& hxlOStream::operator=(hxlOStream&& other) noexcept {
  if (this != &other) {
    // The entry composed so far must go out before its logger and text are overwritten, or it
    // would be lost.
    End();
    logger_ = std::exchange(other.logger_, nullptr);
    level_ = other.level_;
    text_ = std::move(other.text_);
  }
  return *this;
}

hxlOStream::~hxlOStream() { End(); }

hxlOStream& hxlOStream::Put(const char* text) {
  if (logger_ != nullptr && text != nullptr) text_ += text;
  return *this;
}

hxlOStream& hxlOStream::PutU64(std::uint64_t value) {
  if (logger_ != nullptr) text_ += std::to_string(value);
  return *this;
}

void hxlOStream::End() noexcept {
  // Cleared before writing, so the destructor finds null after an explicit End and does not write
  // again.
  const hxlLogger* logger = std::exchange(logger_, nullptr);
  if (logger == nullptr) return;
  hxlLogManager::write(*logger, level_, text_);
  text_.clear();
}

bool hxlOStream::IsActive() const noexcept { return logger_ != nullptr; }
const hxlLogger* hxlOStream::GetLogger() const noexcept { return logger_; }

// --- hxlLogger --------------------------------------------------------------

hxlLogger::hxlLogger(std::string name) : name_(std::move(name)) {}

const std::string& hxlLogger::GetName() const { return name_; }

hxlLogger::OStream hxlLogger::GetAreaStream(void* area, LogLevelT level) {
  if (!hxlLogManager::AreaIsLoggable(area, level)) return OStream();
  // The stream keeps a pointer to this logger, which must outlive it. The level is checked only
  // here; a later SetMaxLevel does not affect a stream already made.
  return OStream(this, level);
}

// --- hxlLogManager ----------------------------------------------------------

hxlLogManager& hxlLogManager::GetInstance() {
  // No state of its own (see `state()`), so never torn down.
  static hxlLogManager instance;
  return instance;
}

HxlErrorT hxlLogManager::GetLogDir(hxlString& dir) {
  {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.logDir.empty()) {
      dir.assign(s.logDir);
      return 0;
    }
  }
  // Reached only without an override. The variable is read again on each such call, so a change to
  // it is noticed.
  hxlString fromEnv;
  if (hxlGetEnv("HXL_LOG_DIR", fromEnv) && !fromEnv.empty()) {
    dir = std::move(fromEnv);
    return 0;
  }
  return 1;
}

hxlLogger* hxlLogManager::GetLogger(const char* name, const char* /*area*/, int* /*flags*/) {
  const std::string key = name != nullptr ? name : "default";
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Indexing creates an empty slot for a new name, which the next line fills. A null name and
  // "default" share one logger.
  std::unique_ptr<hxlLogger>& slot = s.loggers[key];
  if (!slot) slot = std::make_unique<hxlLogger>(key);
  return slot.get();
}

HxlErrorT hxlLogManager::Tie(const char* pattern, const char* /*unused*/, const char* filePath) {
  if (pattern == nullptr || *pattern == '\0' || filePath == nullptr || *filePath == '\0') {
    return 1;
  }
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Repeating an identical tie succeeds without adding a rule. The same file under another pattern
  // is kept, and write removes the overlap.
  for (const auto& tie : s.ties) {
    if (tie.pattern == pattern && tie.file == filePath) return 0;
  }
  s.ties.push_back({pattern, filePath});
  return 0;
}

void* hxlLogManager::CreateArea(const char* name, const char* description) {
  if (name == nullptr) return nullptr;
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::unique_ptr<Area>& slot = s.areas[name];
  if (!slot) {
    slot = std::make_unique<Area>(name, description != nullptr ? description : "");
  } else if (slot->description.empty() && description != nullptr) {
    slot->description = description;
  }
  return slot.get();
}

bool hxlLogManager::AreaIsLoggable(void* area, LogLevelT level) {
  // Relaxed order is enough because the level guards no other data.
  const LogLevelT maxLevel = state().area(area).maxLevel.load(std::memory_order_relaxed);
  // At a maximum of 3, level 3 passes and level 4 does not. The first test is needed because with
  // a maximum of -1 a level of -2 would otherwise pass.
  return maxLevel >= 0 && level <= maxLevel;
}

void hxlLogManager::SetLogDir(std::string dir) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.logDir = std::move(dir);
}

void hxlLogManager::SetMaxLevel(void* area, LogLevelT maxLevel) {
  state().area(area).maxLevel.store(maxLevel, std::memory_order_relaxed);
}

void hxlLogManager::StartCapture() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.capturing = true;
  s.captured.clear();
}

std::vector<std::string> hxlLogManager::TakeCaptured() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Only the store is emptied; capturing goes on.
  return std::exchange(s.captured, {});
}

void hxlLogManager::StopCapture() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.capturing = false;
  s.captured.clear();
}

void hxlLogManager::write(const hxlLogger& logger, LogLevelT level,
                          const std::string& text) noexcept {
  // Logging is best effort: nothing may escape into the code that logs.
  try {
    // Formatted before locking, to keep the time under the lock short.
    const std::string line = formatLine(logger.GetName(), level, text);
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Captured whether or not a tie matches, and without timestamp or escaping.
    if (s.capturing) s.captured.push_back(text);
    std::set<std::string> targets;  // a file tied twice gets the entry once
    for (const auto& tie : s.ties) {
      if (globMatch(tie.pattern, logger.GetName())) targets.insert(tie.file);
    }
    for (const auto& file : targets) s.writeToFile(file, line);
  } catch (...) {
  }
}

// --- current logger ---------------------------------------------------------

hxlOStream hxlLogGetOStream(void* area, LogLevelT level) {
  // Checked before looking for a logger, so a suppressed entry never takes the manager's lock.
  if (!hxlLogManager::AreaIsLoggable(area, level)) return hxlOStream();
  hxlLogger* logger = currentLogger;
  if (logger == nullptr)
    logger = hxlLogManager::GetInstance().GetLogger("default", nullptr, nullptr);
  return logger->GetAreaStream(area, level);
}

// The old logger is saved before being replaced. Scopes must end on the thread that made them, in
// reverse order, or the wrong logger is restored.
hxlLocalLogger::hxlLocalLogger(hxlLogger* logger) : previous_(currentLogger) {
  currentLogger = logger;
}

hxlLocalLogger::~hxlLocalLogger() { currentLogger = previous_; }
