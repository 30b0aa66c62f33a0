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

}  // namespace

UserAppData::UserAppData(bool wantEncrypted, BadFile badFile) : encrypted(wantEncrypted) {
  folder = appDataRoot();
  folder /= "Novu/data";
  filePath = static_cast<const char*>((folder / storeFileName(encrypted)).GetPath());
  load(badFile);
}

std::shared_ptr<UserAppData> UserAppData::readToReEncrypt() {
  auto store = std::make_shared<UserAppData>(true, BadFile::Keep);
  if (!store->fileHoldsStore) return nullptr;
  return store;
}

void UserAppData::rewriteLater() noexcept {
  if (fileHoldsStore) unsaved = true;
}

UserAppData::~UserAppData() {
  if (!unsaved) return;
  try {
    save(data);
  } catch (...) {
    // Nobody can take the error now; the file keeps what the last save put there.
  }
}

void UserAppData::load(BadFile badFile) {
  const std::string name = storeFileName(encrypted);
  const std::optional<StoreFolder> dir =
      StoreFolder::open(folder.GetPath().native().string(), StoreFolder::Missing::Absent);
  std::optional<std::string> contents;
  if (dir) {
    removeLeftoverTempFiles(dir->descriptor(), name);
    // A file that cannot be opened or read is no sign of bad content: the
    // error reaches the caller, nothing is made and the next call tries again.
    contents = readFileContents(dir->descriptor(), name, filePath);
  }
  const bool exists = contents.has_value();
  std::string text = exists ? std::move(*contents) : std::string();
  std::string problem;
  std::string reason;
  if (encrypted) {
    try {
      text = appDataDecryptFunction()(std::move(text));
    } catch (const std::runtime_error&) {
      // The host's message is not repeated: it may quote what it decrypted.
      problem = "Failed to decrypt file " + filePath;
      reason = "the decrypt function refused the content";
    }
  }
  if (problem.empty() && !text.empty()) {
    try {
      data = parseStored(text);
    } catch (const json::parse_error& error) {
      // Only the position: the library's own message quotes the text.
      problem = "Failed to parse file " + filePath;
      reason = "not valid JSON, error at byte " + std::to_string(error.byte);
    } catch (const NestingTooDeep&) {
      problem = "Failed to parse file " + filePath;
      reason = "nested deeper than " + std::to_string(kMaxAppDataNesting) + " levels";
    }
  }
  if (problem.empty()) {
    fileHoldsStore = exists;
    return;
  }
  data = json::object();
  if (!exists || badFile == BadFile::Keep) return;
  std::string aside;
  try {
    aside = moveFileAside(dir->descriptor(), name, filePath);
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(problem + " (" + reason + "); " + error.what());
  }
  reportMovedAside(problem, reason, aside);
}

void UserAppData::save(json next) {
  std::string text = dumpText(next, encrypted);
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
  const bool durable = writeFile(text);
  data = std::move(next);
  unsaved = !durable;
  fileHoldsStore = true;
}

bool UserAppData::writeFile(const std::string& text) {
  const std::string name = storeFileName(encrypted);
  const std::optional<StoreFolder> dir =
      StoreFolder::open(folder.GetPath().native().string(), StoreFolder::Missing::Create);
  if (!dir) {
    throw std::runtime_error(std::string("Failed to create directory ") +
                             folder.GetExistingPath().c_str());
  }
  removeLeftoverTempFiles(dir->descriptor(), name);
  return replaceFileAtomically(dir->descriptor(), name, filePath, text);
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
  json next = data;
  next[key] = value;
  save(std::move(next));
}

bool UserAppData::removeValue(const std::string& key) {
  if (!hasKey(key)) return false;
  json next = data;
  next.erase(key);
  save(std::move(next));
  return true;
}

void UserAppData::clear() {
  json next = data.is_structured() ? json(data.type()) : data;
  next.clear();
  save(std::move(next));
}

}  // namespace Brevant::Impl
