// The library's statics whose order of construction and destruction matters
// live here, in one translation unit, in the order they must be built: the
// class registry first (and so destroyed last).
#include "foundation/ClassRegistry.h"

namespace Brevant::Impl {

namespace {
const FactoryRegistry registry = buildFactoryRegistry();
}  // namespace

const FactoryRegistry& factoryRegistry() { return registry; }

}  // namespace Brevant::Impl
