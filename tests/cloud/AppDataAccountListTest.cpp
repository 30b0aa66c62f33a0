// The group rule lists the accounts of the system's account file through a
// stream of its own, here a generated file named through the test seam: the
// host's own listing of the accounts neither disturbs it nor is disturbed,
// and the listing stops only past its bound. The folders judged belong to
// root and to root's private group, so only the listed accounts decide.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cloud/AccountFileSeam.h"
#include "cloud/AppDataFixture.h"

namespace Brevant::Testing {
namespace {

// An account file of `count` accounts: root first, the others each with a
// group of its own, one with a long comment; the last one's primary group is
// `lastGid`.
void writeAccountFile(const fs::path& path, unsigned long count, gid_t lastGid) {
  std::ofstream out(path, std::ios::binary);
  out << "root:x:0:0:root:/root:/bin/bash\n";
  for (unsigned long index = 1; index < count; ++index) {
    const unsigned long id = 200000 + index;
    const gid_t gid = index + 1 == count ? lastGid : static_cast<gid_t>(id);
    const std::string comment = index == 5 ? std::string(5000, 'c') : "";
    out << "user" << index << ":x:" << id << ':' << gid << ':' << comment
        << ":/nonexistent:/usr/sbin/nologin\n";
  }
}

class AppDataAccountListTest : public AppDataTest {
 protected:
  void SetUp() override {
    AppDataTest::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder root's group";
    if (groupHasAccountBesides(0, 0, "root")) GTEST_SKIP() << "root's group has other members";
    accounts = root / "passwd";
  }

  void TearDown() override {
    useAccountFile("");
    rootEnv.emplace("ZORVAT_KM_ROOT", root.c_str());
    AppDataTest::TearDown();
  }

  /// A store root of its own whose store folder, holding {"keep":"old"}, is
  /// writable by root's group. The answers of the rule are kept per folder
  /// and mode for the process's life: each test takes a mode of its own.
  fs::path groupWritableRoot(const std::string& name, unsigned mode) const {
    const fs::path base = root / name;
    writeBytes(base / "Novu" / "data" / kPlainStore.fileName, R"({"keep":"old"})");
    EXPECT_EQ(::chown((base / "Novu" / "data").c_str(), 0, 0), 0);
    EXPECT_EQ(::chmod((base / "Novu" / "data").c_str(), mode), 0);
    return base;
  }

  /// The first call on the store at `base`: its refusal, or "" when it reads.
  std::string firstCallOn(const fs::path& base) {
    rootEnv.emplace("ZORVAT_KM_ROOT", base.c_str());
    return firstCall();
  }

  /// The first call on the store at the root the environment names already.
  std::string firstCall() const {
    restart();
    try {
      return kPlainStore.get("keep") == "old" ? "" : "the value is not back";
    } catch (const std::runtime_error& error) {
      return error.what();
    }
  }

  std::string refusal(const fs::path& base, const std::string& why) const {
    const std::string folder = (base / "Novu" / "data").string();
    return "App-data folder " + folder + " is not safe to use: " + folder +
           " is writable by group root, which " + why;
  }

  fs::path accounts;
};

TEST_F(AppDataAccountListTest, ExactlyTheBoundOfAccountsIsListedAndTrusted) {
  struct Case {
    unsigned long accounts;
    gid_t lastGid;
    std::string why;  // empty: trusted
  };
  const std::vector<Case> cases = {
      {100000, 400000, ""},
      {100000, 0, "has other members"},
      {100001, 400000, "may have other members among more accounts than are listed"},
      {3, 0, "has other members"},
  };
  std::vector<fs::path> bases;  // all kept, so that no folder is judged twice
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.accounts) + " accounts, the last of group " +
                 std::to_string(c.lastGid));
    writeAccountFile(accounts, c.accounts, c.lastGid);
    useAccountFile(accounts.string());
    bases.push_back(groupWritableRoot("case" + std::to_string(bases.size()), 02770));
    EXPECT_EQ(firstCallOn(bases.back()), c.why.empty() ? "" : refusal(bases.back(), c.why));
  }
}

// Every account of the system, as a host thread lists them.
unsigned long hostListing() {
  unsigned long count = 0;
  ::setpwent();
  while (::getpwent() != nullptr) ++count;
  ::endpwent();
  return count;
}

TEST_F(AppDataAccountListTest, HostThreadListingTheAccountsBesideFirstCalls) {
  // The account that makes the group shared comes last.
  writeAccountFile(accounts, 10002, 0);
  useAccountFile(accounts.string());
  const unsigned long systemAccounts = hostListing();
  std::vector<fs::path> bases;
  for (int call = 0; call < 30; ++call) {
    bases.push_back(groupWritableRoot("call" + std::to_string(call), 02730));
  }
  // The environment is set once, before the host thread starts: a setenv
  // beside its listing, which reads the environment, would be a race of the
  // test's own. Each root is moved into the place it names instead.
  const fs::path current = root / "current";
  rootEnv.emplace("ZORVAT_KM_ROOT", current.c_str());
  std::atomic<bool> stop{false};
  std::vector<unsigned long> passes;
  std::thread host([&] {
    while (!stop.load()) passes.push_back(hostListing());
  });
  std::vector<std::string> answers;
  for (const fs::path& base : bases) {
    fs::rename(base, current);
    answers.push_back(firstCall());
    fs::rename(current, base);
  }
  stop = true;
  host.join();
  for (std::size_t call = 0; call < bases.size(); ++call) {
    EXPECT_EQ(answers[call], refusal(current, "has other members")) << "call " << call;
  }
  ASSERT_FALSE(passes.empty());
  for (const unsigned long listed : passes) EXPECT_EQ(listed, systemAccounts);
}

// Whether a child may take a mount namespace of its own.
bool privateMountsWork() {
  const pid_t child = ::fork();
  if (child == 0) std::_Exit(::unshare(CLONE_NEWNS) == 0 ? 0 : 1);
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

std::string withLineAdded(const fs::path& file, const std::string& line) {
  std::ostringstream text;
  text << std::ifstream(file).rdbuf() << line;
  return text.str();
}

using AppDataPrivateGroupDeathTest = AppDataAccountListTest;

// The system's account and group files stand in the child's own mount
// namespace: a group whose only member is root, and root's primary group
// renamed, are not root's private group.
TEST_F(AppDataPrivateGroupDeathTest, OnlyAGroupBearingTheOwnersNameAsItsPrimaryIsPrivate) {
  if (!privateMountsWork()) GTEST_SKIP() << "no private mount namespace here";
  const fs::path groups = root / "group";
  const fs::path passwd = root / "passwd";
  writeBytes(groups, withLineAdded("/etc/group", "solo:x:400500:root\nrootonly:x:400501:\n"));
  std::string accountsText = *readBytes("/etc/passwd");
  ASSERT_EQ(accountsText.rfind("root:x:0:0:", 0), 0u) << "root comes first";
  accountsText.replace(0, 11, "root:x:0:400501:");
  writeBytes(passwd, accountsText);
  struct Case {
    gid_t gid;
    const char* group;
  };
  const std::vector<Case> cases = {{400500, "solo"}, {400501, "rootonly"}};
  std::vector<fs::path> bases;
  for (const Case& c : cases) {
    bases.push_back(groupWritableRoot(c.group, 0770));
    ASSERT_EQ(::chown((bases.back() / "Novu" / "data").c_str(), 0, c.gid), 0);
  }
  EXPECT_EXIT(
      {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(groups.c_str(), "/etc/group", nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(passwd.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0) {
          std::fprintf(stderr, "cannot stand the files in\n");
          std::_Exit(1);
        }
        int wrong = 0;
        for (std::size_t index = 0; index < cases.size(); ++index) {
          const std::string folder = (bases[index] / "Novu" / "data").string();
          const std::string expected = "App-data folder " + folder +
                                       " is not safe to use: " + folder + " is writable by group " +
                                       cases[index].group +
                                       ", which is not its owner's private group";
          const std::string answer = firstCallOn(bases[index]);
          if (answer != expected) {
            std::fprintf(stderr, "%s\n", answer.c_str());
            ++wrong;
          }
        }
        std::_Exit(wrong);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Brevant::Testing
