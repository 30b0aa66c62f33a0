#include "cloud/UserAppData.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <utility>

#include <brevant/foundation/VrdsLoggable.h>
#include <hxl/hxlEnv.h>
#include <hxl/hxlString.h>

#include "cloud/AppDataStatics.h"
#include "cloud/StoreFiles.h"
#include "foundation/JsonNesting.h"
#include "foundation/LogText.h"

namespace Brevant::Impl {

namespace {

struct NestingTooDeep : std::exception {
  const char* what() const noexcept override { return "app data nested too deep"; }
};

hxlFSEntry appDataRoot() {
  hxlString value;
  // An empty value is taken as unset: it would put the store under the
  // current folder.
  if (hxlGetEnv("ZORVAT_KM_ROOT", value) && !value.empty()) {
    if (!std::filesystem::path(value.str()).is_absolute()) {
      throw std::runtime_error("ZORVAT_KM_ROOT is not an absolute path: " + value.str());
    }
    return hxlFSEntry(value);
  }
  const char* userData = hxlGetKnownDir(7);
  if (userData == nullptr || !std::filesystem::path(userData).is_absolute()) {
    throw std::runtime_error("Failed to find the per-user application-data folder");
  }
  hxlFSEntry root(userData);
  root /= "Zorvat/Ostrel";
  return root;
}

json parseStored(const std::string& text) {
  const json::parser_callback_t limitNesting = [](int depth, json::parse_event_t event, json&) {
    // `depth` counts the enclosing containers.
    if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
        depth >= kMaxAppDataNesting) {
      throw NestingTooDeep();
    }
    return true;
  };
  return json::parse(text, limitNesting);
}

std::string dumpText(const json& value, bool encrypted) {
  try {
    return value.dump();
  } catch (const json::type_error& error) {
    // The library's message quotes the offending byte.
    if (!encrypted || error.id != 316) throw;
    throw json::type_error::create(316, "invalid UTF-8 byte in a stored string", nullptr);
  }
}

// Also on stderr: the host must hear of it even when the log cannot be
// opened, and the library cannot tell whether it was.
void reportMovedAside(const std::string& problem, const std::string& reason,
                      const std::string& aside) noexcept {
  try {
    const std::string text = logSafeText(problem + " (" + reason + "); moved it aside to " + aside +
                                         " and started an empty store");
    const std::string line = "UserAppData : " + text + "\n";
    (void)std::fwrite(line.data(), 1, line.size(), stderr);
    VrdsLoggable::initVrdsLogging();
    if (!VrdsLoggable::AreaIsLoggable(0)) return;
    hxlOStream stream = VrdsLoggable::getOStream(0);
    stream.Put("UserAppData : ");
    stream.Put(text.c_str());
    stream.End();
  } catch (...) {
    // The file is kept aside whether or not the notice could be written.
  }
}

const char* storeFileName(bool encrypted) {
  return encrypted ? "novu_app_data.enc" : "novu_app_data.json";
}

// Why a store file's text cannot be read; an empty problem when it can.
struct Decoded {
  std::string problem;
  std::string reason;
};

// Sets `value` to what the text holds when it can be read.
Decoded decodeStored(std::string text, bool encrypted, const std::string& filePath, json& value) {
  Decoded decoded;
  if (encrypted) {
    try {
      const AppDataCipher& decrypt = appDataDecryptFunction();
      if (!decrypt) throw std::runtime_error("no decrypt function");
      text = decrypt(std::move(text));
    } catch (const std::runtime_error&) {
      // The host's message is not repeated: it may quote what it decrypted.
      decoded.problem = "Failed to decrypt file " + filePath;
      decoded.reason = "the decrypt function refused the content";
      return decoded;
    }
  }
  if (text.empty()) return decoded;
  try {
    value = parseStored(text);
  } catch (const json::parse_error& error) {
    // Only the position: the library's own message quotes the text.
    decoded.problem = "Failed to parse file " + filePath;
    decoded.reason = "not valid JSON, error at byte " + std::to_string(error.byte);
  } catch (const NestingTooDeep&) {
    decoded.problem = "Failed to parse file " + filePath;
    decoded.reason = "nested deeper than " + std::to_string(kMaxAppDataNesting) + " levels";
  }
  return decoded;
}

}  // namespace

UserAppData::UserAppData(bool wantEncrypted, BadFile badFile) : encrypted(wantEncrypted) {
  folder = appDataRoot();
  folder /= "Novu/data";
  filePath = static_cast<const char*>((folder / storeFileName(encrypted)).GetPath());
  load(badFile);
}

std::shared_ptr<UserAppData> UserAppData::readToReEncrypt() {
  auto store = std::make_shared<UserAppData>(true, BadFile::Keep);
  if (!store->version) return nullptr;
  return store;
}

void UserAppData::rewriteLater() noexcept {
  if (version) unsaved = true;
}

UserAppData::~UserAppData() {
  if (!unsaved) return;
  try {
    (void)commit([](json&) { return true; }, true);
  } catch (...) {
    // Nobody can take the error now; the file keeps what the last save put there.
  }
}

std::string UserAppData::folderPath() const { return folder.GetPath().native().string(); }

std::string UserAppData::encode(const json& value) const {
  std::string text = dumpText(value, encrypted);
  if (encrypted) {
    const AppDataCipher& encrypt = appDataEncryptFunction();
    if (!encrypt)
      throw std::runtime_error("Encrypted app data cannot be saved without an encrypt function");
    text = encrypt(std::move(text));
  }
  // A file the next load would refuse is not written.
  if (text.size() > kMaxStoreFileSize) {
    throw std::runtime_error("Failed to write file " + filePath + ": larger than the limit of " +
                             storeFileSizeLimitText());
  }
  return text;
}

void UserAppData::load(BadFile badFile) {
  const std::string name = storeFileName(encrypted);
  const std::optional<StoreFolder> dir =
      StoreFolder::open(folderPath(), StoreFolder::Missing::Absent);
  bool exists = false;
  FileVersion read{};
  json value;
  const auto readFile = [&] {
    std::string text;
    if (dir) {
      // A file that cannot be opened or read is no sign of bad content: the
      // error reaches the caller, nothing is made and the next call tries again.
      std::optional<std::string> contents =
          readFileContents(dir->descriptor(), name, filePath, &read);
      exists = contents.has_value();
      if (exists) text = std::move(*contents);
    }
    return decodeStored(std::move(text), encrypted, filePath, value);
  };
  // No lock is needed to read: a replace puts a whole new file in place.
  if (dir) removeLeftoverTempFiles(dir->descriptor(), name);
  Decoded decoded = readFile();
  std::optional<FolderLock> lock;
  if (!decoded.problem.empty() && exists && badFile == BadFile::SetAside) {
    // Set aside only what is still there under the lock: a save of another
    // process may have replaced the file since it was read.
    lock.emplace(dir->descriptor(), folderPath());
    decoded = readFile();
  }
  if (decoded.problem.empty()) {
    data = std::move(value);
    if (exists) version = read;
    return;
  }
  data = json::object();
  if (!exists || badFile == BadFile::Keep) return;
  std::string aside;
  try {
    aside = moveFileAside(dir->descriptor(), name, filePath);
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(decoded.problem + " (" + decoded.reason + "); " + error.what());
  }
  reportMovedAside(decoded.problem, decoded.reason, aside);
}

bool UserAppData::commit(const Change& change, bool makeFolder) {
  const std::string name = storeFileName(encrypted);
  const std::optional<StoreFolder> dir = StoreFolder::open(
      folderPath(), makeFolder ? StoreFolder::Missing::Create : StoreFolder::Missing::Absent);
  if (!dir) {
    if (makeFolder) {
      throw std::runtime_error(std::string("Failed to create directory ") +
                               folder.GetExistingPath().c_str());
    }
    if (version) {
      // Removed with its folder by someone else.
      data = json();
      version.reset();
    }
    return false;
  }
  const FolderLock lock(dir->descriptor(), folderPath());
  removeLeftoverTempFiles(dir->descriptor(), name);
  const std::optional<FileVersion> current = currentFileVersion(dir->descriptor(), name, filePath);
  json next;
  std::optional<FileVersion> base;
  if (current == version) {
    next = data;
    base = version;
  } else if (current) {
    // Another process replaced the file: the change is made on what it holds
    // now. One that cannot be read here is neither set aside nor overwritten,
    // as whoever wrote it may still read it.
    FileVersion read{};
    std::optional<std::string> contents =
        readFileContents(dir->descriptor(), name, filePath, &read);
    if (contents) {
      const Decoded decoded = decodeStored(std::move(*contents), encrypted, filePath, next);
      if (!decoded.problem.empty()) {
        throw std::runtime_error(decoded.problem + " (" + decoded.reason +
                                 "); it changed since this process read it, so it is left as it "
                                 "is and the change is not saved");
      }
      base = read;
    }
  }
  // Otherwise the file was removed: the change is made on an empty store.
  if (!change(next)) {
    data = std::move(next);
    version = base;
    return false;
  }
  FileVersion written{};
  const bool durable =
      replaceFileAtomically(dir->descriptor(), name, filePath, encode(next), &written);
  data = std::move(next);
  version = written;
  unsaved = !durable;
  return true;
}

bool UserAppData::hasKey(const std::string& key) const {
  return data.is_object() && data.contains(key);
}

json UserAppData::getValue(const std::string& key) const {
  if (!hasKey(key)) return json();
  return data.at(key);
}

std::vector<std::string> UserAppData::getKeys() const {
  std::vector<std::string> keys;
  for (const auto& item : data.items()) keys.push_back(item.key());
  return keys;
}

std::vector<std::string> UserAppData::getKeysByValue(const json& value) const {
  // Array items give their index and a plain value the empty key, as in getKeys.
  std::vector<std::string> keys;
  for (const auto& item : data.items()) {
    if (item.value() == value) keys.push_back(item.key());
  }
  return keys;
}

void UserAppData::setValue(const std::string& key, const json& value) {
  if (jsonNesting(value, kMaxAppDataNesting) >= kMaxAppDataNesting) {
    throw std::invalid_argument("App data value nested deeper than " +
                                std::to_string(kMaxAppDataNesting - 1) + " levels");
  }
  (void)commit(
      [&](json& stored) {
        stored[key] = value;
        return true;
      },
      true);
}

bool UserAppData::removeValue(const std::string& key) {
  // Asked of the file, not of memory: another process may have set the key
  // or removed it.
  return commit(
      [&](json& stored) {
        if (!stored.is_object() || !stored.contains(key)) return false;
        stored.erase(key);
        return true;
      },
      false);
}

void UserAppData::clear() {
  (void)commit(
      [](json& stored) {
        if (stored.is_structured()) stored = json(stored.type());
        stored.clear();
        return true;
      },
      true);
}

}  // namespace Brevant::Impl
