#pragma once

// The input is the store's file, plain or as the test cipher's output; the
// store is made afresh, read through every exported reader, and an accepted
// store must save, load and save to the same file text.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <brevant/cloud/AppData.h>

#include "FuzzSupport.h"
#include "cloud/AppDataTesting.h"

namespace Brevant::Fuzz {

/// A reversible cipher: a tag, then each byte XORed with a key. Decrypting
/// anything without the tag raises std::runtime_error, as a host's would.
struct XorCipher {
  static constexpr std::string_view kTag = "XC1:";
  static constexpr unsigned char kKey = 0x5A;

  static std::string encrypt(std::string text) {
    for (char& c : text) c = static_cast<char>(static_cast<unsigned char>(c) ^ kKey);
    return std::string(kTag) + text;
  }
  static std::string decrypt(std::string text) {
    if (text.empty()) return text;
    if (text.compare(0, kTag.size(), kTag) != 0) throw std::runtime_error("not a cipher text");
    text.erase(0, kTag.size());
    for (char& c : text) c = static_cast<char>(static_cast<unsigned char>(c) ^ kKey);
    return text;
  }
};

struct StoreFunctions {
  const char* fileName;
  json (*get)(const std::string&);
  std::vector<std::string> (*keys)();
  std::vector<std::string> (*keysByValue)(const json&);
  bool (*has)(const std::string&);
  void (*set)(const std::string&, const json&);
  bool (*remove)(const std::string&);
};

inline const StoreFunctions kPlain{"novu_app_data.json",     &Impl::getAppDataByKey,
                                   &Impl::getAppDataKeys,    &Impl::getAppDataKeysByValue,
                                   &Impl::hasAppDataKey,     &Impl::setAppData,
                                   &Impl::removeAppDataByKey};
inline const StoreFunctions kEncrypted{"novu_app_data.enc",
                                       &Impl::getEncryptedAppDataByKey,
                                       &Impl::getEncryptedAppDataKeys,
                                       &Impl::getEncryptedAppDataKeysByValue,
                                       &Impl::hasEncryptedAppDataKey,
                                       &Impl::setEncryptedAppData,
                                       &Impl::removeEncryptedAppDataByKey};

inline std::filesystem::path storeFolder() { return scratchFolder() / "root" / "Novu" / "data"; }

inline void initAppDataTarget() {
  captureLogsOnly();
  const std::string root = (scratchFolder() / "root").string();
  ::setenv("ZORVAT_KM_ROOT", root.c_str(), 1);
}

inline std::optional<std::string> fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A fresh process's first use: no store in memory, the cipher registered.
inline void restartStores(bool encrypted) {
  Testing::resetAppData();
  if (encrypted) Impl::setEncryptDecryptMethods(&XorCipher::encrypt, &XorCipher::decrypt);
}

/// Every reader on the store as it stands; false when the store refused.
inline bool readAll(const StoreFunctions& store) {
  return refusedCleanly(kRuntimeErrors, [&] {
    for (const std::string& key : store.keys()) {
      (void)store.has(key);
      (void)store.keysByValue(store.get(key));
    }
    (void)store.has("");
    (void)store.get("missing");
  });
}

/// A change that leaves the content as it was: the store writes its file.
inline bool saveUnchanged(const StoreFunctions& store) {
  return refusedCleanly(kRuntimeErrors, [&] {
    const std::string key = "\x01fuzz-probe";
    if (store.has(key)) return;
    store.set(key, json(true));
    if (!store.remove(key)) finding("a key just stored is not there");
  });
}

/// The input is the file's content; with `encrypted`, a first byte 0 makes it
/// the cipher's output, anything else takes it as it comes.
inline int fuzzAppData(bool encrypted, const std::uint8_t* data, std::size_t size) {
  const StoreFunctions& store = encrypted ? kEncrypted : kPlain;
  std::error_code ignored;
  std::filesystem::remove_all(storeFolder(), ignored);
  std::filesystem::create_directories(storeFolder());
  std::string content(asText(data, size));
  if (encrypted && !content.empty() && content[0] == '\0') {
    content = XorCipher::encrypt(content.substr(1));
  }
  {
    std::ofstream out(storeFolder() / store.fileName, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
  }
  restartStores(encrypted);

  const bool readable = readAll(store);
  checkLogEntries();
  if (!readable) {
    restartStores(encrypted);
    return 0;
  }
  // A store of another JSON kind than an object cannot take a key.
  if (!saveUnchanged(store)) {
    restartStores(encrypted);
    return 0;
  }
  const std::optional<std::string> first = fileText(storeFolder() / store.fileName);
  if (!first) finding("a saved store has no file");
  restartStores(encrypted);
  if (!readAll(store)) finding("a saved store does not read", *first);
  if (!saveUnchanged(store)) finding("a saved store does not save again", *first);
  const std::optional<std::string> second = fileText(storeFolder() / store.fileName);
  if (!second || *second != *first) finding("save, load, save changed the file", *first);
  checkLogEntries();
  restartStores(encrypted);
  return 0;
}

}  // namespace Brevant::Fuzz
