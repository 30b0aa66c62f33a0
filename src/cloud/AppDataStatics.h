#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Brevant::Impl {

class UserAppData;

using AppDataCipher = std::function<std::string(std::string)>;

// Library statics, defined in construction order beside the class registry:
// the stores are destroyed (and write their files) while both functions live.
AppDataCipher& appDataEncryptFunction();
AppDataCipher& appDataDecryptFunction();
std::shared_ptr<UserAppData>& userAppDataSlot();
std::shared_ptr<UserAppData>& encryptedUserAppDataSlot();

}  // namespace Brevant::Impl
