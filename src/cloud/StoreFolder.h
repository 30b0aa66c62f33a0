#pragma once

#include <optional>
#include <string>

#include "cloud/FileDescriptor.h"

namespace Brevant::Impl {

/// A store's folder, held open once it has been walked and checked: every
/// read, sweep, temporary file, rename and sync of the store's files goes
/// relative to it, so a folder swapped on the way after the check is never
/// used.
class StoreFolder {
 public:
  enum class Missing { Absent, Create };

  /// Walks the absolute path `folder` one component at a time from "/",
  /// opening each folder without following a link and checking it on what was
  /// opened, as ssh judges the folders of the files it trusts: owned by the
  /// user or root, writable by no one else, except by the owner's private
  /// group; a sticky folder may sit above the store's folder, which is never
  /// sticky-exempt itself. A link is followed only when it is owned by the
  /// user or root (its target walked the same way, at most 40 links), and
  /// ".." goes back to the folder walked before. Only the folder walked and
  /// the next one are held open, whatever the depth.
  /// Throws std::runtime_error "App-data folder <folder> is not safe to use:
  /// <P> <why>" or "App-data folder <folder> cannot be checked: <P>: <cause>".
  /// Gives nothing when a folder on the way does not exist and `missing` is
  /// Absent; with Create the missing folders are made with mode 0700, each
  /// from the one before and checked like the others, and nothing is given
  /// (errno says why) when one cannot be made, the folders made then being
  /// removed again.
  static std::optional<StoreFolder> open(const std::string& folder, Missing missing);

  int descriptor() const noexcept { return fd_.get(); }

 private:
  explicit StoreFolder(FileDescriptor fd) noexcept : fd_(std::move(fd)) {}
  FileDescriptor fd_;
};

}  // namespace Brevant::Impl
