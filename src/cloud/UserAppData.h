#pragma once

#include <memory>
#include <string>
#include <vector>

#include <brevant/foundation/Json.h>
#include <hxl/hxlFSEntry.h>

namespace Brevant::Impl {

/// One per-user key/value store, kept in memory and in its own file. A change
/// is made on a copy and reaches memory only once the file holds it.
class UserAppData {
 public:
  /// Reads the store file; throws when no store can be made.
  explicit UserAppData(bool wantEncrypted);
  UserAppData(const UserAppData&) = delete;
  UserAppData& operator=(const UserAppData&) = delete;
  /// Writes the file only when memory holds what it does not, and never throws.
  ~UserAppData();

  json getValue(const std::string& key) const;
  std::vector<std::string> getKeys() const;
  std::vector<std::string> getKeysByValue(const json& value) const;
  bool hasKey(const std::string& key) const;
  void setValue(const std::string& key, const json& value);
  bool removeValue(const std::string& key);
  void clear();

  const std::string& getFilePath() const { return filePath; }

 private:
  void load();
  /// Writes `next` and then makes it the stored value.
  void save(json next);
  /// True when the replace is durable.
  bool writeFile(const std::string& text);

  json data;
  hxlFSEntry folder;
  std::string filePath;
  bool encrypted;
  // Set when the file holds `data` but may not survive a crash yet.
  bool unsaved = false;
};

/// The plain store, made on first use.
std::shared_ptr<UserAppData> getUserAppData();
/// The encrypted store, made on first use once both functions are set.
std::shared_ptr<UserAppData> getEncryptedUserAppData();

/// Deeper values are refused: the JSON library writes and compares them
/// recursively.
constexpr int kMaxAppDataNesting = 512;

}  // namespace Brevant::Impl
