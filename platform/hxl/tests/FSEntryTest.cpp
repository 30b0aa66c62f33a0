/*
 * Checks path entries from construction through joining to creating directories on disk. The
 * joining tests work on text alone, while the directory tests build everything below a temporary
 * directory and compare the entry's answers with std::filesystem. The current-directory test
 * relies on the process not changing its working directory while it runs.
 */
#include <hxl/hxlFSEntry.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {
// Copies the path into a std::string so that the expectations compare characters and not pointers.
std::string text(const hxlFSEntry& entry) { return static_cast<const char*>(entry.GetPath()); }
}  // namespace

TEST(hxlFSEntryTest, Construction) {
  EXPECT_EQ(text(hxlFSEntry()), "");
  // A null pointer gives the same empty path as the default constructor.
  EXPECT_EQ(text(hxlFSEntry(static_cast<const char*>(nullptr))), "");
  EXPECT_EQ(text(hxlFSEntry("/a/b")), "/a/b");
  EXPECT_EQ(text(hxlFSEntry(hxlString(std::string("rel/c")))), "rel/c");
  EXPECT_EQ(hxlFSEntry("/a/b").GetPath().native(), fs::path("/a/b"));
}

TEST(hxlFSEntryTest, CopyAndMoveKeepThePath) {
  hxlFSEntry original("/x/y");
  hxlFSEntry copy(original);
  EXPECT_EQ(text(copy), "/x/y");
  hxlFSEntry assigned;
  assigned = original;
  EXPECT_EQ(text(assigned), "/x/y");
  hxlFSEntry moved(std::move(copy));
  EXPECT_EQ(text(moved), "/x/y");
  hxlFSEntry moveAssigned;
  moveAssigned = std::move(assigned);
  EXPECT_EQ(text(moveAssigned), "/x/y");
  // Changing a copy must not change the source.
  moved /= "z";
  EXPECT_EQ(text(original), "/x/y");
  EXPECT_EQ(text(moved), "/x/y/z");
}

// std::filesystem::path lets an absolute right-hand side replace the left, so "/base" / "/abs"
// would be "/abs". Entries must instead stay below their base, giving "/base/abs".
TEST(hxlFSEntryTest, AppendingNeverReplaces) {
  struct Case {
    const char* base;
    const char* relative;
    const char* expected;
  };
  // Leading slashes of the appended part are dropped however many there are, so "//double" adds
  // just "double". For "/" nothing is left, and like "" it must not leave a trailing separator on
  // "/base". An empty base adds no separator either, or "file" would turn into the absolute
  // "/file".
  const Case cases[] = {
      {"/base", "file.log", "/base/file.log"},
      {"/base", "sub/dir/file", "/base/sub/dir/file"},
      {"/base", "/abs", "/base/abs"},
      {"/base", "/abs/deeper", "/base/abs/deeper"},
      {"/base", "//double", "/base/double"},
      {"/base/", "file", "/base/file"},
      {"rel", "/abs", "rel/abs"},
      {"", "file", "file"},
      {"/base", "", "/base"},
      {"/base", "/", "/base"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " /= " + c.relative);
    hxlFSEntry withChars(c.base);
    withChars /= c.relative;
    EXPECT_EQ(text(withChars), c.expected);

    // The char pointer and entry overloads, in both the appending and the joining form, must agree
    // on every row.
    hxlFSEntry withEntry(c.base);
    withEntry /= hxlFSEntry(c.relative);
    EXPECT_EQ(text(withEntry), c.expected);

    EXPECT_EQ(text(hxlFSEntry(c.base) / c.relative), c.expected);
    EXPECT_EQ(text(hxlFSEntry(c.base) / hxlFSEntry(c.relative)), c.expected);
  }
}

TEST(hxlFSEntryTest, AppendingNullDoesNothing) {
  hxlFSEntry entry("/base");
  entry /= static_cast<const char*>(nullptr);
  EXPECT_EQ(text(entry), "/base");
}

TEST(hxlFSEntryTest, JoinLeavesOperandsUnchanged) {
  const hxlFSEntry a("/a");
  const hxlFSEntry b("b");
  const hxlFSEntry joined = a / b;
  EXPECT_EQ(text(joined), "/a/b");
  EXPECT_EQ(text(a), "/a");
  EXPECT_EQ(text(b), "b");
}

TEST(hxlFSEntryTest, CreateDirWithParentsAndExists) {
  hxltest::TempDir temp;
  hxlFSEntry deep(temp.path().c_str());
  deep /= "one/two/three";
  EXPECT_FALSE(deep.Exists());
  ASSERT_TRUE(deep.CreateDir(true));
  EXPECT_TRUE(deep.Exists());
  EXPECT_TRUE(fs::is_directory(temp.path() / "one" / "two" / "three"));
  // Already there is success, too.
  EXPECT_TRUE(deep.CreateDir(true));
  // An existing directory counts as success without the parents flag as well.
  EXPECT_TRUE(deep.CreateDir(false));
}

TEST(hxlFSEntryTest, CreateDirWithoutParentsNeedsTheParent) {
  hxltest::TempDir temp;
  // Two levels are missing here, so a create without parents has nowhere to put "such".
  hxlFSEntry missingParent = hxlFSEntry(temp.path().c_str()) / "no/such";
  EXPECT_FALSE(missingParent.CreateDir(false));
  EXPECT_FALSE(missingParent.Exists());

  hxlFSEntry child = hxlFSEntry(temp.path().c_str()) / "child";
  EXPECT_TRUE(child.CreateDir(false));
  EXPECT_TRUE(child.Exists());
}

TEST(hxlFSEntryTest, CreateDirFailsOverAFileAndForEmptyPath) {
  hxltest::TempDir temp;
  const fs::path file = temp.path() / "plain";
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // checks start.
  std::ofstream(file) << "x";
  hxlFSEntry overFile(file.c_str());
  EXPECT_TRUE(overFile.Exists());
  EXPECT_FALSE(overFile.CreateDir(true));
  // Asking for parents does not help when one of them is a regular file.
  EXPECT_FALSE((hxlFSEntry(file.c_str()) / "below").CreateDir(true));

  hxlFSEntry empty;
  EXPECT_FALSE(empty.Exists());
  EXPECT_FALSE(empty.CreateDir(true));
}

TEST(hxlFSEntryTest, GetCurDirAndExistingPath) {
  // The starting path does not matter, since GetCurDir replaces it as a whole.
  hxlFSEntry entry("/placeholder");
  ASSERT_TRUE(entry.GetCurDir());
  EXPECT_EQ(entry.GetPath().native(), fs::current_path());
  EXPECT_TRUE(entry.Exists());
  EXPECT_STREQ(entry.GetExistingPath().c_str(), fs::current_path().c_str());
  EXPECT_EQ(text(entry / "vrds.log"), (fs::current_path() / "vrds.log").string());
}
