// The store of an ordinary user on a default desktop: a private group, a
// umask of 002 and so the folders that desktop programs make in the home
// writable by that group, HOME set and no ZORVAT_KM_ROOT. Run as such a user
// of this machine, in a child that takes on the user's ids as setpriv does;
// skipped where there is none.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "cloud/AppDataFixture.h"

namespace Brevant::Testing {
namespace {

struct DesktopUser {
  uid_t uid;
  gid_t gid;
};

// An ordinary account whose primary group bears its name and has no other
// member. The accounts are listed first: the group's check lists them again.
std::optional<DesktopUser> findDesktopUser() {
  struct Account {
    DesktopUser user;
    std::string name;
  };
  std::vector<Account> ordinary;
  ::setpwent();
  while (const passwd* account = ::getpwent()) {
    if (account->pw_uid < 1000 || account->pw_uid == 65534) continue;
    ordinary.push_back({{account->pw_uid, account->pw_gid}, account->pw_name});
  }
  ::endpwent();
  for (const Account& account : ordinary) {
    const group* own = ::getgrgid(account.user.gid);
    if (own != nullptr && account.name == own->gr_name &&
        !groupHasAccountBesides(account.user.gid, account.user.uid, account.name)) {
      return account.user;
    }
  }
  return std::nullopt;
}

[[noreturn]] void failInChild(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::_Exit(1);
}

TEST(AppDataDesktopUserDeathTest, AnOrdinaryUserWithDefaultFoldersKeepsValues) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can run the store as another user";
  const std::optional<DesktopUser> user = findDesktopUser();
  if (!user) GTEST_SKIP() << "no ordinary user with a private group on this machine";
  resetAppData();
  std::string pattern = (fs::temp_directory_path() / "brevant-home-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path home = pattern;
  ASSERT_EQ(::chown(home.c_str(), user->uid, user->gid), 0);
  ASSERT_EQ(::chmod(home.c_str(), 0755), 0);
  const fs::path data = home / ".local" / "share";
  const DesktopUser who = *user;
  EXPECT_EXIT(
      {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(who.gid, who.gid, who.gid) != 0 ||
            ::setresuid(who.uid, who.uid, who.uid) != 0) {
          failInChild("cannot take on the user's ids");
        }
        (void)::prctl(PR_SET_DUMPABLE, 1);
        ::umask(002);
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("ZORVAT_KM_ROOT");
        // What a desktop program leaves in a new home.
        if (::mkdir((home / ".local").c_str(), 0777) != 0 || ::mkdir(data.c_str(), 0777) != 0) {
          failInChild("cannot make the desktop's folders");
        }
        try {
          Impl::setAppData("k", "v");
          if (Impl::getAppDataByKey("k") != "v") failInChild("the value was not kept");
        } catch (const std::exception& error) {
          failInChild(error.what());
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(modeOf(home / ".local"), 0775u) << "the desktop's shape";
  EXPECT_EQ(modeOf(data), 0775u);
  const fs::path file = data / "Zorvat" / "Ostrel" / "Novu" / "data" / "novu_app_data.json";
  EXPECT_EQ(readBytes(file), R"({"k":"v"})");
  for (const fs::path& made : {data / "Zorvat", data / "Zorvat" / "Ostrel",
                               data / "Zorvat" / "Ostrel" / "Novu", file.parent_path()}) {
    SCOPED_TRACE(made.string());
    EXPECT_EQ(modeOf(made), 0700u);
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, who.uid);
  }
  fs::remove_all(home);
}

}  // namespace
}  // namespace Brevant::Testing
