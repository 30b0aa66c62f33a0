// The library's statics whose order of construction and destruction matters
// live here, in one translation unit, in the order they must be built: the
// class registry first (and so destroyed last).
#include "cloud/AppDataStatics.h"
#include "cloud/UserAppData.h"
#include "foundation/ClassRegistry.h"

namespace Brevant::Impl {

namespace {
const FactoryRegistry registry = buildFactoryRegistry();

// The connection-factory list and the session-factory list, each with its
// mutex, go here, between the registry and the app-data statics.

// Destroyed in reverse: both stores go (and write what they must) while the
// encrypt function still lives.
AppDataCipher encryptFunction;
AppDataCipher decryptFunction;
std::shared_ptr<UserAppData> userAppData;
std::shared_ptr<UserAppData> encryptedUserAppData;
}  // namespace

const FactoryRegistry& factoryRegistry() { return registry; }

AppDataCipher& appDataEncryptFunction() { return encryptFunction; }
AppDataCipher& appDataDecryptFunction() { return decryptFunction; }
std::shared_ptr<UserAppData>& userAppDataSlot() { return userAppData; }
std::shared_ptr<UserAppData>& encryptedUserAppDataSlot() { return encryptedUserAppData; }

}  // namespace Brevant::Impl
