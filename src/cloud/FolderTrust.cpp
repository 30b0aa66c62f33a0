#include "cloud/FolderTrust.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "cloud/AccountFileCalls.h"
#include "cloud/FileDescriptor.h"

namespace Brevant::Impl {

namespace {

// Far more accounts than a system's account file holds; a group is refused
// rather than have a huge file listed.
constexpr unsigned long kMaxAccountsListed = 100000;

std::string reasonText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

struct GroupAnswer {
  std::string problem;  // empty: trusted
  bool lasting;         // false for a look-up that failed and may work later
};

// Calls `lookUp(buffer, size)` (a getXXX_r function) with a buffer that grows
// while the entry does not fit; gives its result code.
template <class LookUp>
int withEntryBuffer(std::vector<char>& buffer, LookUp lookUp) {
  if (buffer.empty()) buffer.resize(1024);
  for (;;) {
    const int result = lookUp(buffer.data(), buffer.size());
    if (result == EINTR) continue;
    if (result != ERANGE || buffer.size() >= kMaxEntryBuffer) return result;
    buffer.resize(buffer.size() * 2);
  }
}

enum class OtherAccounts { None, Some, TooMany, Unknown };

// Whether an account of the system's account file other than `owner` has
// `gid` as its primary group. There is no look-up by group, so the file is
// listed, once per folder thanks to FolderGroupAnswers, through a stream of
// our own: the process-wide listing of getpwent belongs to the host.
OtherAccounts otherAccountsOfGroup(uid_t owner, gid_t gid, int& error) {
  FileDescriptor file(AccountFileCalls::openAccountFile());
  if (!file.valid()) {
    // Every account is then held by a directory service.
    if (errno == ENOENT) return OtherAccounts::None;
    error = errno;
    return OtherAccounts::Unknown;
  }
  const std::unique_ptr<FILE, int (*)(FILE*)> stream(::fdopen(file.get(), "r"), &std::fclose);
  if (!stream) {
    error = errno;
    return OtherAccounts::Unknown;
  }
  (void)file.release();  // closed with the stream
  std::vector<char> buffer;
  for (unsigned long listed = 0;;) {
    passwd entry{};
    passwd* next = nullptr;
    const int result = withEntryBuffer(buffer, [&](char* data, std::size_t size) {
      return ::fgetpwent_r(stream.get(), &entry, data, size, &next);
    });
    if (result == ENOENT || (result == 0 && next == nullptr)) return OtherAccounts::None;
    if (result != 0) {
      error = result;
      return OtherAccounts::Unknown;
    }
    // A "+" or "-" line hands over to a directory service; it is no account.
    if (entry.pw_name[0] == '+' || entry.pw_name[0] == '-') continue;
    if (++listed > kMaxAccountsListed) return OtherAccounts::TooMany;
    if (entry.pw_gid == gid && entry.pw_uid != owner) return OtherAccounts::Some;
  }
}

// The group rule: a folder writable by its group is trusted when that group
// is its owner's private group: it bears the owner's name, it is the owner's
// primary group, it lists no other member and no other account of the
// account file has it as its primary group. The accounts that only a
// directory service holds cannot be listed; by the same convention each of
// them has a private group of its own.
GroupAnswer judgeGroup(uid_t owner, gid_t gid) {
  const std::string number = std::to_string(gid);
  std::vector<char> groupBuffer;
  group groupEntry{};
  group* groupFound = nullptr;
  int error = withEntryBuffer(groupBuffer, [&](char* data, std::size_t size) {
    return ::getgrgid_r(gid, &groupEntry, data, size, &groupFound);
  });
  if (error != 0 && error != ENOENT) {
    return {"is writable by group " + number + ", which cannot be looked up: " + reasonText(error),
            false};
  }
  if (groupFound == nullptr) {
    return {"is writable by group " + number + ", which is unknown to the system", true};
  }
  const std::string which = "is writable by group " + std::string(groupEntry.gr_name) + ", which ";

  std::vector<char> ownerBuffer;
  passwd ownerEntry{};
  passwd* ownerFound = nullptr;
  error = withEntryBuffer(ownerBuffer, [&](char* data, std::size_t size) {
    return ::getpwuid_r(owner, &ownerEntry, data, size, &ownerFound);
  });
  if (error != 0 && error != ENOENT) {
    return {which + "cannot be looked up: " + reasonText(error), false};
  }
  bool ownerIsMember = ownerFound != nullptr && ownerEntry.pw_gid == gid;
  for (char** member = groupEntry.gr_mem; member != nullptr && *member != nullptr; ++member) {
    if (ownerFound == nullptr || std::string(*member) != ownerEntry.pw_name) {
      return {which + "has other members", true};
    }
    ownerIsMember = true;
  }
  switch (otherAccountsOfGroup(owner, gid, error)) {
    case OtherAccounts::Some:
      return {which + "has other members", true};
    case OtherAccounts::TooMany:
      return {which + "may have other members among more accounts than are listed", true};
    case OtherAccounts::Unknown:
      return {which + "cannot be looked up: " + reasonText(error), false};
    case OtherAccounts::None:
      break;
  }
  if (!ownerIsMember) return {which + "does not include its owner", true};
  if (ownerEntry.pw_gid != gid || std::string(ownerEntry.pw_name) != groupEntry.gr_name) {
    return {which + "is not its owner's private group", true};
  }
  return {"", true};
}

std::string groupProblem(const struct stat& info) {
  FolderGroupAnswers& answers = folderGroupAnswers();
  if (std::optional<std::string> known = answers.find(info)) return *known;
  const std::lock_guard<std::mutex> lock(answers.judging());
  if (std::optional<std::string> known = answers.find(info)) return *known;
  GroupAnswer answer = judgeGroup(info.st_uid, info.st_gid);
  if (answer.lasting) answers.keep(info, answer.problem);
  return answer.problem;
}

}  // namespace

[[noreturn]] void failUnsafeFolder(const std::string& folder, const std::string& path,
                                   const std::string& why) {
  throw std::runtime_error("App-data folder " + folder + " is not safe to use: " + path + " " +
                           why);
}

[[noreturn]] void failUncheckedFolder(const std::string& folder, const std::string& path,
                                      int error) {
  throw std::runtime_error("App-data folder " + folder + " cannot be checked: " + path + ": " +
                           reasonText(error));
}

// Throws unless the opened folder `info` may lie on the way to a store or,
// with `storeFolder`, hold one.
void checkFolder(const std::string& folder, const std::string& path, const struct stat& info,
                 bool storeFolder) {
  if (info.st_uid != ::geteuid() && info.st_uid != 0) {
    failUnsafeFolder(folder, path,
                     "is owned by another user (uid " + std::to_string(info.st_uid) + ")");
  }
  // In a sticky folder others cannot rename or remove what the user made.
  if (!storeFolder && (info.st_mode & S_ISVTX) != 0) return;
  if ((info.st_mode & S_IWOTH) != 0) failUnsafeFolder(folder, path, "is writable by others");
  if ((info.st_mode & S_IWGRP) != 0) {
    const std::string problem = groupProblem(info);
    if (!problem.empty()) failUnsafeFolder(folder, path, problem);
  }
}

FolderGroupAnswers::Key FolderGroupAnswers::keyOf(const struct stat& info) noexcept {
  return Key{info.st_dev, info.st_ino, info.st_uid, info.st_gid, info.st_mode};
}

std::optional<std::string> FolderGroupAnswers::find(const struct stat& info) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto found = answers_.find(keyOf(info));
  if (found == answers_.end()) return std::nullopt;
  return found->second;
}

void FolderGroupAnswers::keep(const struct stat& info, std::string problem) {
  const std::lock_guard<std::mutex> lock(mutex_);
  answers_.insert_or_assign(keyOf(info), std::move(problem));
}

}  // namespace Brevant::Impl
