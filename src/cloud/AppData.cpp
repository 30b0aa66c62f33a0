/*
 * Forwards the app-data functions to two process-wide stores, one plain and one encrypted. Each
 * store sits in a slot among the library statics and is built by the first call that finds its
 * slot empty. The plain functions need no set-up, while the encrypted ones, even a query or a
 * clear, throw until setEncryptDecryptMethods has supplied both functions.
 */
#include <brevant/cloud/AppData.h>

#include <stdexcept>
#include <utility>

#include "cloud/AppDataStatics.h"
#include "cloud/UserAppData.h"

namespace Brevant::Impl {

// A failed construction leaves the slot empty, so the next call tries again.
std::shared_ptr<UserAppData> getUserAppData() {
  std::shared_ptr<UserAppData>& slot = userAppDataSlot();
  if (!slot) slot = std::make_shared<UserAppData>(false);
  return slot;
}

std::shared_ptr<UserAppData> getEncryptedUserAppData() {
  std::shared_ptr<UserAppData>& slot = encryptedUserAppDataSlot();
  if (!slot) {
    // Checked only while the slot is empty, since a store already there was made with both
    // functions set.
    if (!appDataEncryptFunction() || !appDataDecryptFunction()) {
      throw std::runtime_error(
          "Encrypted app data needs the encrypt and decrypt functions: call "
          "setEncryptDecryptMethods first");
    }
    slot = std::make_shared<UserAppData>(true);
  }
  return slot;
}

json getAppDataByKey(const std::string& key) { return getUserAppData()->getValue(key); }
std::vector<std::string> getAppDataKeys() { return getUserAppData()->getKeys(); }
std::vector<std::string> getAppDataKeysByValue(const json& value) {
  return getUserAppData()->getKeysByValue(value);
}
bool hasAppDataKey(const std::string& key) { return getUserAppData()->hasKey(key); }
void setAppData(const std::string& key, const json& value) {
  getUserAppData()->setValue(key, value);
}
bool removeAppDataByKey(const std::string& key) { return getUserAppData()->removeValue(key); }
void clearAppData() { getUserAppData()->clear(); }

json getEncryptedAppDataByKey(const std::string& key) {
  return getEncryptedUserAppData()->getValue(key);
}
std::vector<std::string> getEncryptedAppDataKeys() { return getEncryptedUserAppData()->getKeys(); }
std::vector<std::string> getEncryptedAppDataKeysByValue(const json& value) {
  return getEncryptedUserAppData()->getKeysByValue(value);
}
bool hasEncryptedAppDataKey(const std::string& key) {
  return getEncryptedUserAppData()->hasKey(key);
}
void setEncryptedAppData(const std::string& key, const json& value) {
  getEncryptedUserAppData()->setValue(key, value);
}
bool removeEncryptedAppDataByKey(const std::string& key) {
  return getEncryptedUserAppData()->removeValue(key);
}
void clearEncryptedAppData() { getEncryptedUserAppData()->clear(); }

void setEncryptDecryptMethods(std::function<std::string(std::string)> encrypt,
                              std::function<std::string(std::string)> decrypt) {
  // An empty function on either side leaves the current pair untouched, without an error, so the
  // two are replaced together or not at all.
  if (!encrypt || !decrypt) return;
  std::shared_ptr<UserAppData>& slot = encryptedUserAppDataSlot();
  // A file written with the functions being replaced is read with them while
  // they are still here, and written again with the new ones later.
  if (!slot && appDataEncryptFunction() && appDataDecryptFunction()) {
    // With pair A set, then pair B and no encrypted call between, the file is read here with A. If
    // this throws, A stays in force, because the assignments come after it.
    slot = UserAppData::readToReEncrypt();
  }
  appDataEncryptFunction() = std::move(encrypt);
  appDataDecryptFunction() = std::move(decrypt);
  // Still empty after a first call, which had no older pair to read with; the first encrypted call
  // then builds the store.
  if (slot) slot->rewriteLater();
}

}  // namespace Brevant::Impl
