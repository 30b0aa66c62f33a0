// The library's statics whose order of construction and destruction matters
// live here, in one translation unit, in the order they must be built: the
// class registry first (and so destroyed last).
#include <memory>
#include <mutex>
#include <vector>

#include "cloud/AppDataStatics.h"
#include "cloud/FactoryList.h"
#include "cloud/FolderTrust.h"
#include "cloud/StoreFiles.h"
#include "cloud/UserAppData.h"
#include "foundation/ClassRegistry.h"

namespace Brevant::Impl {

namespace {
const FactoryRegistry registry = buildFactoryRegistry();

std::vector<std::shared_ptr<CloudConnectionFactory>> connectionFactories;
std::mutex connectionFactoriesMutex;
std::vector<std::shared_ptr<ClientSessionFactory>> sessionFactories;
std::mutex sessionFactoriesMutex;

// Outlives the stores, which check their folders when they save at unload.
FolderGroupAnswers groupAnswers;

// Destroyed in reverse: both stores go (and write what they must) while the
// encrypt function still lives.
AppDataCipher encryptFunction;
AppDataCipher decryptFunction;
std::shared_ptr<UserAppData> userAppData;
std::shared_ptr<UserAppData> encryptedUserAppData;
}  // namespace

const FactoryRegistry& factoryRegistry() { return registry; }

FactoryList<CloudConnectionFactory> connectionFactoryList() {
  return {connectionFactories, connectionFactoriesMutex};
}
FactoryList<ClientSessionFactory> sessionFactoryList() {
  return {sessionFactories, sessionFactoriesMutex};
}

FolderGroupAnswers& folderGroupAnswers() { return groupAnswers; }
AppDataCipher& appDataEncryptFunction() { return encryptFunction; }
AppDataCipher& appDataDecryptFunction() { return decryptFunction; }
std::shared_ptr<UserAppData>& userAppDataSlot() { return userAppData; }
std::shared_ptr<UserAppData>& encryptedUserAppDataSlot() { return encryptedUserAppData; }

}  // namespace Brevant::Impl
