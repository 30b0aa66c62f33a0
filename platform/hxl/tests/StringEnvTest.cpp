/*
 * Covers the string holder, the environment lookup and the known-directory lookup. The environment
 * tests set or unset variables through scoped guards, because the lookups read the environment of
 * the whole process. A null value given to a guard stands for an unset variable.
 */
#include <hxl/hxlEnv.h>
#include <hxl/hxlString.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TestSupport.h"

using hxltest::ScopedEnv;

TEST(hxlStringTest, HoldsAndReplacesText) {
  hxlString empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_STREQ(empty.c_str(), "");

  hxlString text(std::string("abc"));
  EXPECT_FALSE(text.empty());
  // The implicit conversion lets the string go wherever a C string is expected.
  const char* viaConversion = text;
  EXPECT_STREQ(viaConversion, "abc");

  text.assign("longer text");
  EXPECT_STREQ(text.c_str(), "longer text");
  EXPECT_EQ(text.str(), "longer text");
}

TEST(hxlGetEnvTest, SetVariableGivesItsValue) {
  ScopedEnv env("HXLKIT_TEST_VAR", "some value");
  hxlString value;
  ASSERT_TRUE(hxlGetEnv("HXLKIT_TEST_VAR", value));
  EXPECT_STREQ(value.c_str(), "some value");
}

TEST(hxlGetEnvTest, EmptyValueCountsAsSet) {
  ScopedEnv env("HXLKIT_TEST_VAR", "");
  // The old text shows that an empty variable overwrites the output, unlike an unset one.
  hxlString value(std::string("old"));
  ASSERT_TRUE(hxlGetEnv("HXLKIT_TEST_VAR", value));
  EXPECT_TRUE(value.empty());
}

TEST(hxlGetEnvTest, UnsetVariableLeavesValueAlone) {
  ScopedEnv env("HXLKIT_TEST_VAR", nullptr);
  hxlString value(std::string("kept"));
  EXPECT_FALSE(hxlGetEnv("HXLKIT_TEST_VAR", value));
  EXPECT_STREQ(value.c_str(), "kept");
  // A null name is answered like an unset variable.
  EXPECT_FALSE(hxlGetEnv(nullptr, value));
}

TEST(hxlGetKnownDirTest, UserAppDataFollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // Only an absolute XDG_DATA_HOME is used; unset, empty and relative values fall back to
  // .local/share below HOME. A slash at the end of HOME must not be doubled.
  const Case cases[] = {
      {"/srv/xdg-data", "/home/someone", "/srv/xdg-data"},
      {nullptr, "/home/someone", "/home/someone/.local/share"},
      {"", "/home/someone", "/home/someone/.local/share"},
      {"relative/dir", "/home/someone", "/home/someone/.local/share"},
      {nullptr, "/home/trailing/", "/home/trailing/.local/share"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "<unset>") + " HOME=" + c.home);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    const char* dir = hxlGetKnownDir(7);
    ASSERT_NE(dir, nullptr);
    EXPECT_STREQ(dir, c.expected);
  }
}

TEST(hxlGetKnownDirTest, EarlierTextStaysValidWhenEnvironmentChanges) {
  ScopedEnv xdg("XDG_DATA_HOME", "/first/place");
  // The pointer is kept across a later call that gives another directory. A single buffer reused
  // for each call would make it read "/second/place".
  const char* first = hxlGetKnownDir(7);
  ASSERT_NE(first, nullptr);
  {
    ScopedEnv changed("XDG_DATA_HOME", "/second/place");
    EXPECT_STREQ(hxlGetKnownDir(7), "/second/place");
  }
  EXPECT_STREQ(first, "/first/place");
}

TEST(hxlGetKnownDirTest, OtherIdsAreUnknown) {
  // The neighbours 6 and 8 are included to catch a range check in place of an exact match.
  for (int which : {-1, 0, 1, 6, 8, 100}) {
    EXPECT_EQ(hxlGetKnownDir(which), nullptr) << which;
  }
}
