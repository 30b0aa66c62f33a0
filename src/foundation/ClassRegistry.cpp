#include "foundation/ClassRegistry.h"

#include <string>

#include <brevant/foundation/Exception.h>
#include <brevant/foundation/VrdsLoggable.h>
#include <hxl/hxlLog.h>

#include "foundation/JsonNesting.h"
#include "foundation/JsonReading.h"
#include "foundation/LogText.h"

namespace Brevant::Impl {

namespace {

// Entities now being read on this thread; zero marks the next call as the outermost one.
thread_local int entityNesting = 0;

class NestingScope {
 public:
  NestingScope() noexcept { ++entityNesting; }
  ~NestingScope() { --entityNesting; }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;
};

[[noreturn]] void fail(const char* logPrefix, std::string message) {
  if (hxlLogManager::AreaIsLoggable(nullptr, 0)) {
    hxlOStream stream = hxlLogGetOStream(nullptr, 0);
    stream.Put(logPrefix);
    stream.Put(logSafeText(message).c_str());
    stream.End();
  }
  // The message is moved away here, so the logging has to come first.
  throw Exception(CloudErrorCode::ReadFailed, CloudOperation::None, std::move(message));
}

}  // namespace

DocumentReader::DocumentReader(const json& document) : outermost_(entityNesting == 0) {
  if (!outermost_) return;
  requireBoundedNesting(document);
  ++entityNesting;
}

DocumentReader::~DocumentReader() {
  if (outermost_) --entityNesting;
}

std::shared_ptr<JsonSerializable> createFromRegistry(const FactoryRegistry& registry,
                                                     const json& document) {
  hxlLocalLogger scope(VrdsLoggable::initVrdsLogging());

  std::string className;
  if (!getOptionalField(document, "_s11n_class_", className)) {
    fail("JsonSerializable::fromJSON : ", "Missing _s11n_class_field_ field");
  }
  const auto row = registry.find(className);
  if (row == registry.end()) {
    fail("JsonSerializable::fromJSON :", "Unknown class: " + className);
  }
  // Tested before this entity is counted: counts 0 to 255 pass, so the 257th level is refused.
  if (entityNesting >= kMaxEntityNesting) {
    fail("JsonSerializable::fromJSON :", "For Class: " + className +
                                             " Error: entities nested deeper than " +
                                             std::to_string(kMaxEntityNesting) + " levels");
  }
  try {
    // One walk over the whole document bounds every entity inside it.
    if (entityNesting == 0) requireBoundedNesting(document);
    NestingScope nesting;
    return row->second(document);
  } catch (const std::exception& error) {
    // A nested failure gains a prefix per level: an unknown Wheel inside Car gives "For Class: Car
    // Error: Unknown class: Wheel".
    fail("JsonSerializable::fromJSON :", "For Class: " + className + " Error: " + error.what());
  }
}

}  // namespace Brevant::Impl
