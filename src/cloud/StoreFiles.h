#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/FileDescriptor.h"
#include "cloud/StoreFolder.h"

namespace Brevant::Impl {

/// Far above any real store; a larger file is refused unread rather than
/// let every call run out of memory.
constexpr std::size_t kMaxStoreFileSize = std::size_t{64} << 20;
/// The limit as messages give it.
std::string storeFileSizeLimitText();

/// The whole file `name` in `folderFd`, read in binary mode; nothing when
/// there is no file. Throws std::runtime_error naming `path` and the cause
/// when it exists but cannot be opened or read, is a link, or is larger than
/// kMaxStoreFileSize.
std::optional<std::string> readFileContents(int folderFd, const std::string& name,
                                            const std::string& path);

/// Replaces the file `name` in `folderFd` (shown as `path`) by one holding
/// `content` so that a reader sees either the old file whole or the new one
/// whole: a private temporary file beside it is written, synced and renamed
/// over it, under an exclusive lock held from its creation to its rename.
/// Throws std::runtime_error naming `path` when the new file could not be put
/// in place (the old one is then untouched). Returns false when the file is
/// in place but its folder could not be synced, so the replace may not
/// survive a power loss.
bool replaceFileAtomically(int folderFd, const std::string& name, const std::string& path,
                           std::string_view content);

/// Removes what saves of `name` in `folderFd` left behind when they died
/// before their rename: the regular files named `name` + ".tmp-" + anything
/// that no live save holds locked (a save locks its temporary file while it
/// writes it). Links and other entries are left alone. Never throws.
void removeLeftoverTempFiles(int folderFd, const std::string& name) noexcept;

/// Renames `name` in `folderFd` to `name` + ".bad" or, when that exists,
/// `name` + ".bad.N" with the first free N from 1; gives the new name as
/// `path` + its ending. Throws std::runtime_error naming `path` when no name
/// could be taken.
std::string moveFileAside(int folderFd, const std::string& name, const std::string& path);

}  // namespace Brevant::Impl
