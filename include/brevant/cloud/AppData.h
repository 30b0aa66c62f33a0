#pragma once

#include <functional>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/Json.h>

// The per-user app-data stores: a plain one and one whose file the host's
// functions encrypt and decrypt. Each is read from its file on first use and
// served from memory; every change is made on the file as it is then, so that
// several processes of the user may share it. The host serialises all of
// these calls within one process.
namespace Brevant::Impl {

/// A copy of the value under `key`; null when absent or the store is no object.
BREVANT_API json getAppDataByKey(const std::string& key);
/// The keys of the stored value in iteration order (ascending for an object).
BREVANT_API std::vector<std::string> getAppDataKeys();
/// The keys whose value equals `value`.
BREVANT_API std::vector<std::string> getAppDataKeysByValue(const json& value);
BREVANT_API bool hasAppDataKey(const std::string& key);
/// Stores a copy of `value` under `key` and writes the file; on failure the
/// store and its file keep what they held.
BREVANT_API void setAppData(const std::string& key, const json& value);
/// Removes `key` and writes the file; false, writing nothing, when the file
/// does not hold it.
BREVANT_API bool removeAppDataByKey(const std::string& key);
/// Empties the stored value, keeping its JSON type, and writes the file.
BREVANT_API void clearAppData();

// The same on the encrypted store; each raises std::runtime_error, touching no
// file, until setEncryptDecryptMethods has set both functions.
BREVANT_API json getEncryptedAppDataByKey(const std::string& key);
BREVANT_API std::vector<std::string> getEncryptedAppDataKeys();
BREVANT_API std::vector<std::string> getEncryptedAppDataKeysByValue(const json& value);
BREVANT_API bool hasEncryptedAppDataKey(const std::string& key);
BREVANT_API void setEncryptedAppData(const std::string& key, const json& value);
BREVANT_API bool removeEncryptedAppDataByKey(const std::string& key);
BREVANT_API void clearEncryptedAppData();

/// Replaces both functions when both are non-empty; otherwise changes nothing.
/// `decrypt` gives back the text `encrypt` was given, and raises
/// std::runtime_error (or a class derived from it) for content that is to
/// count as unreadable. An encrypted store that exists when functions are
/// replaced (its file first read with the old ones) is written with the new
/// ones at its next save or at unload; when that file cannot be reached, the
/// store's std::runtime_error is raised and the old functions are kept.
BREVANT_API void setEncryptDecryptMethods(std::function<std::string(std::string)> encrypt,
                                          std::function<std::string(std::string)> decrypt);

}  // namespace Brevant::Impl
