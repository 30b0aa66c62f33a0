/*
 * Reads environment variables and works out the per-user data folder. Both jobs go through
 * readEnv, which keeps an unset variable apart from one set to an empty text. The folder comes
 * from XDG_DATA_HOME, else from the home folder, and hxlGetKnownDir hands it out as a raw pointer
 * into a process-wide pool.
 */
#include <hxl/hxlEnv.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Immortal.h"

namespace {

bool readEnv(const char* name, std::string& value) {
  const char* raw = std::getenv(name);
  if (raw == nullptr) return false;
  value = raw;
  return true;
}

// Fallback for processes started without HOME (services, some CI runners).
std::string homeFromPasswordDatabase() {
  long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A return of 0 with found still null means the user has no entry, so both are tested.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr) {
    return {};
  }
  return found->pw_dir;
}

std::string userAppDataDir() {
  std::string xdg;
  // A relative path is passed over, as it would depend on the current folder.
  if (readEnv("XDG_DATA_HOME", xdg) && !xdg.empty() && std::filesystem::path(xdg).is_absolute()) {
    return xdg;
  }
  std::string home;
  if (!readEnv("HOME", home) || home.empty()) home = homeFromPasswordDatabase();
  if (home.empty()) return {};
  return (std::filesystem::path(home) / ".local" / "share").string();
}

// Every text ever handed out stays alive: callers keep the pointer while the
// environment may change under them. Only distinct texts are stored.
struct TextPool {
  std::mutex mutex;
  std::set<std::string> texts;

  const char* intern(std::string text) {
    std::lock_guard<std::mutex> lock(mutex);
    // Set elements never move, so the pointer survives later inserts; a repeated text yields the
    // earlier pointer.
    return texts.insert(std::move(text)).first->c_str();
  }
};

TextPool& pool() {
  static hxl::detail::Immortal<TextPool> instance;
  return instance.get();
}

}  // namespace

bool hxlGetEnv(const char* name, hxlString& value) {
  if (name == nullptr) return false;
  std::string text;
  if (!readEnv(name, text)) return false;
  value.assign(std::move(text));
  return true;
}

const char* hxlGetKnownDir(int which) {
  if (which != hxlKnownDirUserAppData) return nullptr;
  std::string dir = userAppDataDir();
  if (dir.empty()) return nullptr;
  return pool().intern(std::move(dir));
}
