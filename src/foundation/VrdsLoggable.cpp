#include <brevant/foundation/VrdsLoggable.h>

#include <mutex>
#include <stdexcept>

#include <hxl/hxlFSEntry.h>
#include <hxl/hxlString.h>

hxlLogger* VrdsLoggable::vrdsLoggable = nullptr;
void* VrdsLoggable::vrdsArea = nullptr;

namespace {
// Guards the first creation, so that two first reads on two threads cannot
// both create the logger.
std::mutex& loggerMutex() {
  static std::mutex mutex;
  return mutex;
}

// The exported pointer stays a plain pointer; the library itself reads and
// writes it atomically, so that the registry reader's call on every entity
// needs no lock once the logger exists.
hxlLogger* loadLogger() { return __atomic_load_n(&VrdsLoggable::vrdsLoggable, __ATOMIC_ACQUIRE); }
void storeLogger(hxlLogger* logger) {
  __atomic_store_n(&VrdsLoggable::vrdsLoggable, logger, __ATOMIC_RELEASE);
}
}  // namespace

hxlLogger* VrdsLoggable::initVrdsLogging() {
  if (hxlLogger* logger = loadLogger()) return logger;
  std::lock_guard<std::mutex> lock(loggerMutex());
  if (hxlLogger* logger = loadLogger()) return logger;

  hxlString logDirText;
  hxlFSEntry logDir;
  if (hxlLogManager::GetLogDir(logDirText) != 0) {
    logDir.GetCurDir();
  } else {
    logDir = hxlFSEntry(logDirText);
  }
  const hxlFSEntry logFile = logDir / "vrds.log";

  hxlLogManager& manager = hxlLogManager::GetInstance();
  int flags = 0;
  hxlLogger* const created = manager.GetLogger("vrds", "VordaService", &flags);
  storeLogger(created);
  (void)manager.Tie("vrds*", "", logFile.GetPath());
  // Readers of the area take the lock, so they never see it half made.
  vrdsArea = manager.CreateArea("VordaService", "Vorda Service Interaction");
  return created;
}

hxlLogger* VrdsLoggable::getLogger() {
  std::lock_guard<std::mutex> lock(loggerMutex());
  return loadLogger();
}

void VrdsLoggable::setLogger(hxlLogger* logger) {
  std::lock_guard<std::mutex> lock(loggerMutex());
  storeLogger(logger);
}

bool VrdsLoggable::hasLogger() { return getLogger() != nullptr; }

hxlLogger::OStream VrdsLoggable::getOStream(LogLevelT level) {
  hxlLogger* logger = nullptr;
  void* area = nullptr;
  {
    std::lock_guard<std::mutex> lock(loggerMutex());
    logger = loadLogger();
    area = vrdsArea;
  }
  if (logger == nullptr) {
    throw std::logic_error("VrdsLoggable::getOStream called before a logger was set");
  }
  return logger->GetAreaStream(area, level);
}

bool VrdsLoggable::AreaIsLoggable(LogLevelT level) {
  void* area = nullptr;
  {
    std::lock_guard<std::mutex> lock(loggerMutex());
    area = vrdsArea;
  }
  return hxlLogManager::AreaIsLoggable(area, level);
}

hxlOStream& operator<<(hxlOStream& stream, const std::string& text) {
  return stream.Put(text.c_str());
}

hxlOStream& operator<<(hxlOStream& stream, unsigned long long value) {
  return stream.PutU64(value);
}
