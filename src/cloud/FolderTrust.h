#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

namespace Brevant::Impl {

/// Past this an account entry or a link's target is not worth the memory.
constexpr std::size_t kMaxEntryBuffer = std::size_t{1} << 20;

/// The answer of the group rule for each group-writable folder met, by
/// device, inode, owner, group and mode, kept for the process's life: listing
/// the accounts of a directory service at every call could take long.
class FolderGroupAnswers {
 public:
  /// The kept answer (empty: trusted), or nothing when there is none yet.
  std::optional<std::string> find(const struct stat& info);
  void keep(const struct stat& info, std::string problem);
  /// Held while a group is judged, so that one judgement runs at a time.
  std::mutex& judging() noexcept { return judging_; }

 private:
  using Key = std::tuple<dev_t, ino_t, uid_t, gid_t, mode_t>;
  static Key keyOf(const struct stat& info) noexcept;

  std::mutex mutex_;
  std::mutex judging_;
  std::map<Key, std::string> answers_;
};
/// Defined with the library statics, so that it outlives the stores.
FolderGroupAnswers& folderGroupAnswers();

/// Throws std::runtime_error "App-data folder <folder> is not safe to use:
/// <path> <why>".
[[noreturn]] void failUnsafeFolder(const std::string& folder, const std::string& path,
                                   const std::string& why);
/// Throws std::runtime_error "App-data folder <folder> cannot be checked:
/// <path>: <the text of error>".
[[noreturn]] void failUncheckedFolder(const std::string& folder, const std::string& path,
                                      int error);

/// Throws unless the opened folder `info` (shown as `path` on the way to
/// `folder`) may lie on the way to a store or, with `storeFolder`, hold one.
void checkFolder(const std::string& folder, const std::string& path, const struct stat& info,
                 bool storeFolder);

}  // namespace Brevant::Impl
