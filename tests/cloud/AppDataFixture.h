#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <brevant/cloud/AppData.h>

#include "cloud/AppDataStatics.h"
#include "cloud/AppDataTesting.h"
#include "cloud/StoreFileFaults.h"
#include "cloud/StoreFiles.h"

namespace Brevant::Testing {

namespace fs = std::filesystem;

/// Sets (or, for null, unsets) an environment variable for the object's lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The value is copied because the pointer from getenv may no longer be valid once the variable
    // is changed.
    if (const char* old = std::getenv(name)) saved_ = std::string(old);
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // No saved value means the variable did not exist, so it is removed again. One that was set to
    // an empty string is restored as empty.
    if (saved_) {
      ::setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  // A copy would restore the variable a second time, possibly over a later change.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

/// A reversible stand-in for the host's cipher: a tag, then the text XORed
/// with one byte in hex. Decrypting anything else raises std::runtime_error.
struct TestCipher {
  std::string tag;
  unsigned char key;

  // Each byte becomes two lowercase hex digits, high half first. With key 0x5A, "A" is 0x41, and
  // 0x41 ^ 0x5A = 0x1B, so cipher A turns it into "TC1:1b".
  std::string encrypt(const std::string& text) const {
    static const char digits[] = "0123456789abcdef";
    std::string out = tag;
    for (unsigned char c : text) {
      const unsigned char x = c ^ key;
      out += digits[x >> 4];
      out += digits[x & 15];
    }
    return out;
  }

  std::string decrypt(const std::string& text) const {
    // Empty text is accepted without a tag and gives empty text back, although encrypt would have
    // produced the bare tag.
    if (text.empty()) return {};
    // Text shorter than the tag already fails the comparison, so the subtraction cannot wrap
    // around. "TC1:1" has the tag but one digit, and is refused for its odd count.
    if (text.compare(0, tag.size(), tag) != 0 || (text.size() - tag.size()) % 2 != 0) {
      throw std::runtime_error("not a test cipher text");
    }
    // Uppercase digits are refused, as encrypt does not produce them.
    auto nibble = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      throw std::runtime_error("not a test cipher text");
    };
    std::string out;
    for (std::size_t i = tag.size(); i < text.size(); i += 2) {
      // Reverses the example above: '1' and 'b' give 0x1B, and XOR with 0x5A gives 0x41 again.
      out += static_cast<char>(((nibble(text[i]) << 4) | nibble(text[i + 1])) ^ key);
    }
    return out;
  }

  void install() const {
    // The lambdas hold a copy of the cipher, so they stay valid after this object is gone.
    const TestCipher self = *this;
    Impl::setEncryptDecryptMethods([self](std::string t) { return self.encrypt(t); },
                                   [self](std::string t) { return self.decrypt(t); });
  }
};

// The two differ in both tag and key, so text from one is refused by the other at the tag check.
inline const TestCipher kCipherA{"TC1:", 0x5A};
inline const TestCipher kCipherB{"TC2:", 0x33};

/// One store's exported functions, so that the twins share their tests.
struct StoreOps {
  const char* name;
  // Tells the helpers whether the file's bytes have to go through cipher A.
  bool encrypted;
  const char* fileName;
  json (*get)(const std::string&);
  std::vector<std::string> (*keys)();
  std::vector<std::string> (*keysByValue)(const json&);
  bool (*has)(const std::string&);
  void (*set)(const std::string&, const json&);
  bool (*remove)(const std::string&);
  void (*clear)();
};

// The entries are matched to the fields by position. has and remove have the same function type,
// so swapping those two would still compile.
inline const StoreOps kPlainStore{"plain",
                                  false,
                                  "novu_app_data.json",
                                  &Impl::getAppDataByKey,
                                  &Impl::getAppDataKeys,
                                  &Impl::getAppDataKeysByValue,
                                  &Impl::hasAppDataKey,
                                  &Impl::setAppData,
                                  &Impl::removeAppDataByKey,
                                  &Impl::clearAppData};
inline const StoreOps kEncryptedStore{"encrypted",
                                      true,
                                      "novu_app_data.enc",
                                      &Impl::getEncryptedAppDataByKey,
                                      &Impl::getEncryptedAppDataKeys,
                                      &Impl::getEncryptedAppDataKeysByValue,
                                      &Impl::hasEncryptedAppDataKey,
                                      &Impl::setEncryptedAppData,
                                      &Impl::removeEncryptedAppDataByKey,
                                      &Impl::clearEncryptedAppData};
inline const std::vector<const StoreOps*> kBothStores{&kPlainStore, &kEncryptedStore};

inline std::optional<std::string> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Nothing is returned when the file cannot be opened, which keeps a missing file distinct from
  // an empty one.
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary, so the file is flushed and closed when the statement ends. Existing
  // content is replaced.
  std::ofstream(path, std::ios::binary) << bytes;
}

inline ino_t inodeOf(const fs::path& path) {
  struct stat info {};
  // stat follows links, so a link gives its target's inode; 0 means the call failed.
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

inline unsigned modeOf(const fs::path& path) {
  struct stat info {};
  // The mask removes the file type bits: a regular file's 0100600 becomes 0600.
  return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

/// Whether an account other than `uid` (named `name`) is in the group `gid`,
/// listed among its members or by its primary group.
inline bool groupHasAccountBesides(gid_t gid, uid_t uid, const std::string& name) {
  if (const group* entry = ::getgrgid(gid)) {
    for (char** member = entry->gr_mem; *member != nullptr; ++member) {
      if (name != *member) return true;
    }
  }
  bool found = false;
  ::setpwent();
  while (const passwd* account = ::getpwent()) {
    if (account->pw_gid == gid && account->pw_uid != uid) found = true;
  }
  ::endpwent();
  return found;
}

/// The child's exit code once it ends within `seconds` (128 + the signal
/// when one ended it), else -1 after killing it.
inline int exitCodeWithin(pid_t child, int seconds) {
  for (int waited = 0; waited < seconds * 100; ++waited) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    ::usleep(10000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return -1;
}

/// Runs `body` in a child process that starts as a later process of the host
/// does (no store made, cipher A registered) and ends through unload; gives
/// its pid. It exits with 1 when `body` throws.
inline pid_t startOtherProcess(const std::function<void()>& body) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  // The parent's stores are its own: held here and never destroyed, as the
  // child ends with _exit, so that the child writes nothing of theirs.
  const std::shared_ptr<Impl::UserAppData> parentStores[] = {
      std::move(Impl::userAppDataSlot()), std::move(Impl::encryptedUserAppDataSlot())};
  int code = 0;
  try {
    resetAppData();
    kCipherA.install();
    body();
  } catch (...) {
    code = 1;
  }
  resetAppData();
  ::_exit(code);
}

/// A fresh app-data root per test, named through ZORVAT_KM_ROOT, with fresh
/// stores and cipher A registered.
class AppDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetAppData();
    clearStoreFileFaults();
    std::string pattern = (fs::temp_directory_path() / "brevant-appdata-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so pattern holds the real path afterwards. A
    // failure here ends SetUp, and the test body is not run.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    // Created at this point rather than with the fixture, because the path is not known earlier.
    rootEnv.emplace("ZORVAT_KM_ROOT", root.c_str());
    kCipherA.install();
  }

  void TearDown() override {
    clearStoreFileFaults();
    resetAppData();
    rootEnv.reset();
    std::error_code ignored;
    // A test may have taken rights away from the folder, which would keep its files from being
    // deleted. The error is ignored because the folder need not exist.
    fs::permissions(folder(), fs::perms::owner_all, ignored);
    fs::remove_all(root, ignored);
  }

  fs::path folder() const { return root / "Novu" / "data"; }
  fs::path fileOf(const StoreOps& store) const { return folder() / store.fileName; }

  /// The JSON text the store's file holds, decrypted with cipher A.
  std::optional<std::string> storedText(const StoreOps& store) const {
    std::optional<std::string> bytes = readBytes(fileOf(store));
    if (bytes && store.encrypted) return kCipherA.decrypt(*bytes);
    return bytes;
  }

  /// Puts a store file holding `jsonText` in place, encrypted with cipher A.
  void writeStoredText(const StoreOps& store, const std::string& jsonText) const {
    writeBytes(fileOf(store), store.encrypted ? kCipherA.encrypt(jsonText) : jsonText);
  }

  // Sorted, since directories are listed in no particular order. A missing folder gives an empty
  // list instead of an exception.
  std::vector<std::string> folderEntries() const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder(), ignored)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  /// Unload followed by a first use in a later process.
  void restart() const {
    // The files and the environment are left alone, so what was saved is still on disk for the
    // next use. The cipher is installed after the reset, in the same order as in SetUp.
    resetAppData();
    kCipherA.install();
  }

  fs::path root;
  std::optional<ScopedEnv> rootEnv;
};

}  // namespace Brevant::Testing
