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
  /// What a load does with a file whose content cannot be decrypted or parsed.
  enum class BadFile { SetAside, Keep };

  /// Reads the store file; throws when no store can be made.
  explicit UserAppData(bool wantEncrypted, BadFile badFile = BadFile::SetAside);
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

  /// The encrypted store read with the functions set now, to be written again
  /// with the ones that replace them: null when it has no file or those
  /// functions cannot read it (the file is then left as it is). Throws as the
  /// constructor does when the file cannot be reached.
  static std::shared_ptr<UserAppData> readToReEncrypt();
  /// When the file holds this store, its next save, or the one at unload,
  /// writes it again with the functions then set.
  void rewriteLater() noexcept;

 private:
  /// Sets `fileHoldsStore`.
  void load(BadFile badFile);
  /// Writes `next` and then makes it the stored value.
  void save(json next);
  /// True when the replace is durable.
  bool writeFile(const std::string& text);

  json data;
  hxlFSEntry folder;
  std::string filePath;
  bool encrypted;
  // Set when the file may not hold `data` as a save would write it now: it
  // may not survive a crash yet, or was written with functions since replaced.
  bool unsaved = false;
  // Set when the store's file holds what was read or saved.
  bool fileHoldsStore = false;
};

/// The plain store, made on first use.
std::shared_ptr<UserAppData> getUserAppData();
/// The encrypted store, made on first use once both functions are set.
std::shared_ptr<UserAppData> getEncryptedUserAppData();

/// Deeper values are refused: the JSON library writes and compares them
/// recursively.
constexpr int kMaxAppDataNesting = 512;

}  // namespace Brevant::Impl
