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
}  // namespace

hxlLogger* VrdsLoggable::initVrdsLogging() {
  std::lock_guard<std::mutex> lock(loggerMutex());
  if (vrdsLoggable != nullptr) return vrdsLoggable;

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
  vrdsLoggable = manager.GetLogger("vrds", "VordaService", &flags);
  (void)manager.Tie("vrds*", "", logFile.GetPath());
  vrdsArea = manager.CreateArea("VordaService", "Vorda Service Interaction");
  return vrdsLoggable;
}

hxlLogger* VrdsLoggable::getLogger() {
  std::lock_guard<std::mutex> lock(loggerMutex());
  return vrdsLoggable;
}

void VrdsLoggable::setLogger(hxlLogger* logger) {
  std::lock_guard<std::mutex> lock(loggerMutex());
  vrdsLoggable = logger;
}

bool VrdsLoggable::hasLogger() { return getLogger() != nullptr; }

hxlLogger::OStream VrdsLoggable::getOStream(LogLevelT level) {
  hxlLogger* logger = nullptr;
  void* area = nullptr;
  {
    std::lock_guard<std::mutex> lock(loggerMutex());
    logger = vrdsLoggable;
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
