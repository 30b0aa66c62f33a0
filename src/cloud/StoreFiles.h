#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Brevant::Impl {

/// Far above any real store; a larger file is refused unread rather than
/// let every call run out of memory.
constexpr std::size_t kMaxStoreFileSize = std::size_t{64} << 20;
/// The limit as messages give it.
std::string storeFileSizeLimitText();

/// The whole file, read in binary mode; nothing when there is no file. Throws
/// std::runtime_error naming the file and the cause when it exists but cannot
/// be opened or read, is a link, or is larger than kMaxStoreFileSize.
std::optional<std::string> readFileContents(const std::string& path);

/// Throws std::runtime_error naming the folder at fault unless `folder` may
/// hold a store, as ssh judges the folders of the files it trusts: the folder
/// and every existing folder above it (as given and with links resolved) are
/// owned by the user or root and writable by nobody else. A folder above it
/// may be a sticky one such as /tmp; the store's folder itself may not.
/// Missing folders pass: a save creates them private.
void checkStoreFolder(const std::filesystem::path& folder);

/// Creates `folder` and its missing parents, each with mode 0700; true when
/// the folder exists afterwards.
bool createPrivateFolder(const std::filesystem::path& folder);

/// Replaces `path` by a file holding `content` so that a reader sees either
/// the old file whole or the new one whole: a private temporary file beside
/// it is written, synced and renamed over it, under an exclusive lock held
/// from its creation to its rename. Throws std::runtime_error naming
/// `path` when the new file could not be put in place (the old one is then
/// untouched). Returns false when the file is in place but its folder could
/// not be synced, so the replace may not survive a power loss.
bool replaceFileAtomically(const std::string& path, std::string_view content);

/// Removes what saves of `path` left behind when they died before their
/// rename: the regular files named `path` + ".tmp-" + anything that no live
/// save holds locked (a save locks its temporary file while it writes it).
/// Links and other entries are left alone. Never throws.
void removeLeftoverTempFiles(const std::string& path) noexcept;

/// Renames `path` to `path` + ".bad" or, when that exists, `path` + ".bad.N"
/// with the first free N from 1; gives the new name. Throws std::runtime_error
/// when no name could be taken.
std::string moveFileAside(const std::string& path);

}  // namespace Brevant::Impl
