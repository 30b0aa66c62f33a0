// Parsed documents through the class registry and each class's own reader.
#include <brevant/foundation/ParameterValue.h>
#include <brevant/foundation/StudyParameter.h>
#include <brevant/foundation/Value.h>

#include "EntityTargets.h"
#include "StreamTargets.h"

namespace {

// One entry per class with a `create(const json&)`.
using DirectReaders =
    Brevant::Fuzz::ClassList<Brevant::Value, Brevant::StudyParameter, Brevant::ParameterValue>;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Brevant::Fuzz::initStreamTarget();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return Brevant::Fuzz::fuzzDocument(DirectReaders{}, data, size);
}
