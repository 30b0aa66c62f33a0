/*
 * Wraps a filesystem path in a value type that can be joined, tested and turned into a folder on
 * disk. The join operators all end in append, which keeps the left side as the root. Disk access
 * uses the error_code overloads, so filesystem errors come back as false instead of an exception.
 */
#include <hxl/hxlFSEntry.h>

#include <system_error>
#include <utility>

namespace fs = std::filesystem;

hxlFSPath::hxlFSPath() = default;
// The text is made from the member, since the parameter has been moved from by then. It is kept so
// that the const char* conversion can return a pointer that outlives the call.
hxlFSPath::hxlFSPath(fs::path path) : path_(std::move(path)), text_(path_.string()) {}

hxlFSPath::operator const char*() const noexcept { return text_.c_str(); }
const fs::path& hxlFSPath::native() const noexcept { return path_; }

hxlObject::~hxlObject() = default;

hxlFSEntry::hxlFSEntry() = default;
hxlFSEntry::hxlFSEntry(const char* path) : path_(path != nullptr ? fs::path(path) : fs::path()) {}
hxlFSEntry::hxlFSEntry(const hxlString& path) : path_(fs::path(path.str())) {}
hxlFSEntry::hxlFSEntry(fs::path path) : path_(std::move(path)) {}
hxlFSEntry::hxlFSEntry(const hxlFSEntry&) = default;
hxlFSEntry::hxlFSEntry(hxlFSEntry&&) noexcept = default;
hxlFSEntry& hxlFSEntry::operator=(const hxlFSEntry&) = default;
hxlFSEntry& hxlFSEntry::operator=(hxlFSEntry&&) noexcept = default;
hxlFSEntry::~hxlFSEntry() = default;

void hxlFSEntry::append(const fs::path& relative) {
  // std::filesystem's operator/ would let an absolute right-hand side replace
  // the whole path; a join here must only ever go deeper.
  const fs::path tail = relative.relative_path();
  // Joining an empty tail would add a trailing separator, turning "/a" into "/a/".
  if (tail.empty()) return;
  // With "/a" here and "/b/c" given, the tail is "b/c" and the result "/a/b/c".
  path_ = hxlFSPath(path_.native() / tail);
}

hxlFSEntry& hxlFSEntry::operator/=(const char* relative) {
  if (relative != nullptr) append(fs::path(relative));
  return *this;
}

hxlFSEntry& hxlFSEntry::operator/=(const hxlFSEntry& relative) {
  append(relative.path_.native());
  return *this;
}

hxlFSEntry operator/(const hxlFSEntry& a, const hxlFSEntry& b) {
  hxlFSEntry joined(a);
  joined /= b;
  return joined;
}

hxlFSEntry operator/(const hxlFSEntry& a, const char* b) {
  hxlFSEntry joined(a);
  joined /= b;
  return joined;
}

bool hxlFSEntry::Exists() const {
  if (path_.native().empty()) return false;
  std::error_code error;
  return fs::exists(path_.native(), error);
}

bool hxlFSEntry::CreateDir(bool withParents) {
  const fs::path& target = path_.native();
  if (target.empty()) return false;
  std::error_code error;
  if (withParents) {
    fs::create_directories(target, error);
  } else {
    fs::create_directory(target, error);
  }
  // Success means "the folder is there", also when it already was.
  std::error_code statError;
  return fs::is_directory(target, statError);
}

// The path is returned as stored; the disk is not consulted.
hxlString hxlFSEntry::GetExistingPath() const { return hxlString(path_.native().string()); }

bool hxlFSEntry::GetCurDir() {
  std::error_code error;
  fs::path current = fs::current_path(error);
  // On failure the entry keeps the path it had.
  if (error) return false;
  path_ = hxlFSPath(std::move(current));
  return true;
}

const hxlFSPath& hxlFSEntry::GetPath() const noexcept { return path_; }
