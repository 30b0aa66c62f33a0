/*
 * Resets the app data statics in place, through the references that their accessor functions
 * return.
 */
#include "cloud/AppDataTesting.h"

#include "cloud/AppDataStatics.h"
#include "cloud/UserAppData.h"

namespace Brevant::Testing {

void resetAppData() {
  Impl::encryptedUserAppDataSlot().reset();
  Impl::userAppDataSlot().reset();
  Impl::appDataDecryptFunction() = nullptr;
  Impl::appDataEncryptFunction() = nullptr;
}

}  // namespace Brevant::Testing
