// The group rule lists the accounts of the system's account file through a
// stream of its own, here a generated file named through the test seam: the
// host's own listing of the accounts neither disturbs it nor is disturbed,
// and the listing stops only past its bound. The folders judged belong to
// root and to root's private group, so only the listed accounts decide.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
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
    restart();
    rootEnv.emplace("ZORVAT_KM_ROOT", base.c_str());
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
  std::atomic<bool> stop{false};
  std::vector<unsigned long> passes;
  std::thread host([&] {
    while (!stop.load()) passes.push_back(hostListing());
  });
  std::vector<std::string> answers;
  for (const fs::path& base : bases) answers.push_back(firstCallOn(base));
  stop = true;
  host.join();
  for (std::size_t call = 0; call < bases.size(); ++call) {
    EXPECT_EQ(answers[call], refusal(bases[call], "has other members")) << "call " << call;
  }
  ASSERT_FALSE(passes.empty());
  for (const unsigned long listed : passes) EXPECT_EQ(listed, systemAccounts);
}

}  // namespace
}  // namespace Brevant::Testing
