#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <brevant/foundation/Json.h>
#include <hxl/hxlFSEntry.h>

#include "cloud/StoreFiles.h"

namespace Brevant::Impl {

/// One per-user key/value store, kept in memory and in its own file. Reads
/// are served from memory. A change is made, under a lock on the store's
/// folder, on the file as it is then (read again when another process has
/// replaced it since), and reaches memory only once the file holds it.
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
  /// Changes the stored value in place; false when it changed nothing, so
  /// nothing is to be written.
  using Change = std::function<bool(json&)>;
  /// Sets `version`.
  void load(BadFile badFile);
  /// Under the folder's lock: the stored value as the file holds it now,
  /// `change` applied to it, and the result written and kept. A missing
  /// folder is made, or, without `makeFolder`, taken as an empty store that
  /// the change (a removal) leaves as it is. When this throws, the store and
  /// its file keep what they held. Gives whether anything was written.
  bool commit(const Change& change, bool makeFolder);
  std::string encode(const json& value) const;
  std::string folderPath() const;

  json data;
  hxlFSEntry folder;
  std::string filePath;
  bool encrypted;
  // Set when the file may not hold `data` as a save would write it now: it
  // may not survive a crash yet, or was written with functions since replaced.
  bool unsaved = false;
  // The file as this process last read or wrote it, which `data` holds;
  // nothing when there was none.
  std::optional<FileVersion> version;
};

/// The plain store, made on first use.
std::shared_ptr<UserAppData> getUserAppData();
/// The encrypted store, made on first use once both functions are set.
std::shared_ptr<UserAppData> getEncryptedUserAppData();

/// Deeper values are refused: the JSON library writes and compares them
/// recursively.
constexpr int kMaxAppDataNesting = 512;

}  // namespace Brevant::Impl
