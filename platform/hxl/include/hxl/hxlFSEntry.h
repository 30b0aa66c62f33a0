#pragma once

#include <filesystem>
#include <string>

#include <hxl/hxlString.h>

/// A file-system path whose text can be handed to C-style open calls.
class hxlFSPath {
 public:
  hxlFSPath();
  explicit hxlFSPath(std::filesystem::path path);

  /// The whole path as held (not made absolute).
  operator const char*() const noexcept;
  const std::filesystem::path& native() const noexcept;

 private:
  std::filesystem::path path_;
  // Kept beside the path so the C text is narrow on every platform.
  std::string text_;
};

class hxlObject {
 public:
  hxlObject() = default;
  hxlObject(const hxlObject&) = default;
  hxlObject(hxlObject&&) = default;
  hxlObject& operator=(const hxlObject&) = default;
  hxlObject& operator=(hxlObject&&) = default;
  virtual ~hxlObject();
};

/// A file or folder named by path. Joining always appends: the root of the
/// right-hand side (a leading '/' or a root name) is dropped, never allowed
/// to replace the left-hand path, so "/a" joined with "/b" is "/a/b".
class hxlFSEntry : public hxlObject {
 public:
  hxlFSEntry();
  /// A null text gives an empty entry.
  explicit hxlFSEntry(const char* path);
  explicit hxlFSEntry(const hxlString& path);
  explicit hxlFSEntry(std::filesystem::path path);
  hxlFSEntry(const hxlFSEntry&);
  hxlFSEntry(hxlFSEntry&&) noexcept;
  hxlFSEntry& operator=(const hxlFSEntry&);
  hxlFSEntry& operator=(hxlFSEntry&&) noexcept;
  ~hxlFSEntry() override;

  /// Appends the relative parts of `relative`; null or empty appends nothing.
  hxlFSEntry& operator/=(const char* relative);
  hxlFSEntry& operator/=(const hxlFSEntry& relative);
  friend hxlFSEntry operator/(const hxlFSEntry& a, const hxlFSEntry& b);
  friend hxlFSEntry operator/(const hxlFSEntry& a, const char* b);

  bool Exists() const;
  /// True when the folder exists afterwards (already existing included).
  bool CreateDir(bool withParents);
  /// The path text for messages.
  hxlString GetExistingPath() const;
  /// Points the entry at the process's current folder; false (entry kept)
  /// when that cannot be determined.
  bool GetCurDir();
  const hxlFSPath& GetPath() const noexcept;

 private:
  void append(const std::filesystem::path& relative);

  hxlFSPath path_;
};
