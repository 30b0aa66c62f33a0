#include <hxl/hxlLog.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Gives an empty list when the file cannot be opened, so a tie that never created its file counts
// as zero lines.
std::vector<std::string> readLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The manager is process-wide: every test leaves it as it found it.
class LogTest : public ::testing::Test {
 protected:
  hxlLogManager& manager = hxlLogManager::GetInstance();

  /// One entry through the named logger's default area.
  void put(const std::string& logger, const char* text) {
    manager.GetLogger(logger.c_str(), nullptr, nullptr)->GetAreaStream(nullptr, 0).Put(text).End();
  }

  // Ties and the levels of named areas are not reset here. Tests that tie therefore use logger
  // names of their own, and a test that lowers a named area has to raise it again itself.
  void TearDown() override {
    manager.StopCapture();
    manager.SetMaxLevel(nullptr, 3);
    manager.SetLogDir("");
  }
};

}  // namespace

// Capture keeps the raw text, with the newline left as it is, whereas tied files escape it. The
// number is the largest 64-bit value, 2^64 - 1, which would show a signed conversion as -1.
TEST_F(LogTest, CaptureHoldsTheTextExactlyAsComposed) {
  manager.StartCapture();
  hxlLogGetOStream(nullptr, 0)
      .Put("prefix :")
      .PutU64(18446744073709551615ull)
      .Put(" two\nlines")
      .End();
  {
    // No End here: leaving the scope must write the entry, and Put(nullptr) must add nothing to
    // it.
    hxlOStream unended = hxlLogGetOStream(nullptr, 0);
    unended.Put("written at scope end").Put(nullptr);
  }
  EXPECT_THAT(manager.TakeCaptured(),
              ElementsAre("prefix :18446744073709551615 two\nlines", "written at scope end"));
  // Taking the entries also empties the buffer.
  EXPECT_THAT(manager.TakeCaptured(), IsEmpty());
}

TEST_F(LogTest, AnEntryIsWrittenOnceAndMovesWithItsStream) {
  manager.StartCapture();
  hxlOStream first = hxlLogGetOStream(nullptr, 0);
  first.Put("moved");
  hxlOStream second(std::move(first));
  // The move hands the entry over, so the source turns inactive and its later Put and End have no
  // effect. Otherwise "moved" would be written twice.
  EXPECT_FALSE(first.IsActive());  // NOLINT(bugprone-use-after-move)
  first.Put("ignored").End();
  second.End();
  // A second End and a Put after it must not write or reopen the entry.
  second.End();
  second.Put("after end");

  hxlOStream target = hxlLogGetOStream(nullptr, 0);
  target.Put("replaced");
  target = hxlLogGetOStream(nullptr, 0);  // the replaced entry is written first
  target.Put("assigned");
  target.End();
  EXPECT_THAT(manager.TakeCaptured(), ElementsAre("moved", "replaced", "assigned"));
}

TEST_F(LogTest, StartAndStopCaptureDropEarlierEntries) {
  manager.StartCapture();
  hxlLogGetOStream(nullptr, 0).Put("old").End();
  // Starting again while a capture is running discards what it holds, so "old" is gone.
  manager.StartCapture();
  EXPECT_THAT(manager.TakeCaptured(), IsEmpty());
  hxlLogGetOStream(nullptr, 0).Put("kept until stop").End();
  manager.StopCapture();
  hxlLogGetOStream(nullptr, 0).Put("not captured").End();
  EXPECT_THAT(manager.TakeCaptured(), IsEmpty());
}

// An entry is loggable when its level is not above the maximum and the maximum is not negative.
// With a maximum of 3, level 3 passes and 4 does not.
TEST_F(LogTest, MaxLevelDecidesWhatIsLoggable) {
  struct Case {
    LogLevelT maxLevel;
    LogLevelT level;
    bool loggable;
  };
  // A maximum of -1 turns the area off altogether: even level -1 is refused, although it is not
  // above the maximum.
  const Case cases[] = {
      {3, 0, true},  {3, 3, true},   {3, 4, false},   {0, 0, true},
      {0, 1, false}, {-1, 0, false}, {-1, -1, false}, {-1, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("max " + std::to_string(c.maxLevel) + " level " + std::to_string(c.level));
    manager.SetMaxLevel(nullptr, c.maxLevel);
    EXPECT_EQ(hxlLogManager::AreaIsLoggable(nullptr, c.level), c.loggable);
    manager.StartCapture();
    // A refused level still gives a usable stream; it is inactive and swallows what is put into
    // it.
    hxlOStream stream = hxlLogGetOStream(nullptr, c.level);
    EXPECT_EQ(stream.IsActive(), c.loggable);
    stream.Put("entry").End();
    EXPECT_EQ(manager.TakeCaptured().size(), c.loggable ? 1u : 0u);
  }
}

TEST_F(LogTest, AreasAreNamedHandlesWithTheirOwnLevels) {
  void* area = manager.CreateArea("LogTest.Area", "an area");
  ASSERT_NE(area, nullptr);
  // The name alone identifies an area, so a different description still gives the same handle.
  EXPECT_EQ(manager.CreateArea("LogTest.Area", "again"), area);
  EXPECT_NE(manager.CreateArea("LogTest.Other", ""), area);
  // A null handle stands for the default area, which is also what SetMaxLevel and AreaIsLoggable
  // take it to mean.
  EXPECT_EQ(manager.CreateArea(nullptr, "default"), nullptr);
  EXPECT_TRUE(hxlLogManager::AreaIsLoggable(area, 3));

  // Silencing the default area must leave the named area at its own level.
  manager.SetMaxLevel(nullptr, -1);
  EXPECT_FALSE(hxlLogManager::AreaIsLoggable(nullptr, 0));
  EXPECT_TRUE(hxlLogManager::AreaIsLoggable(area, 0));

  manager.SetMaxLevel(area, -1);
  manager.SetMaxLevel(nullptr, 3);
  EXPECT_FALSE(hxlLogManager::AreaIsLoggable(area, 0));
  hxlLogger* logger = manager.GetLogger("LogTest.areas", "LogTest.Area", nullptr);
  // The area passed to the stream decides, not the area the logger was created with.
  EXPECT_FALSE(logger->GetAreaStream(area, 0).IsActive());
  EXPECT_TRUE(logger->GetAreaStream(nullptr, 0).IsActive());
  // The fixture resets the default area only, so this one is restored by hand.
  manager.SetMaxLevel(area, 3);
}

TEST_F(LogTest, LoggersAreSharedByName) {
  int flags = 0;
  hxlLogger* a = manager.GetLogger("LogTest.same", "Area", &flags);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetName(), "LogTest.same");
  // Later calls find the logger by name, whatever area or flags pointer comes with them.
  EXPECT_EQ(manager.GetLogger("LogTest.same", nullptr, nullptr), a);
  EXPECT_NE(manager.GetLogger("LogTest.different", nullptr, nullptr), a);
  EXPECT_EQ(manager.GetLogger(nullptr, nullptr, nullptr)->GetName(), "default");
  EXPECT_EQ(flags, 0);
}

// A directory set by the host wins over HXL_LOG_DIR, and setting an empty one brings the variable
// back into force. Zero means success; on failure the output string keeps its old text.
TEST_F(LogTest, GetLogDirPrefersSetLogDirThenEnvironment) {
  hxlString dir(std::string("untouched"));
  {
    hxltest::ScopedEnv env("HXL_LOG_DIR", nullptr);
    EXPECT_NE(hxlLogManager::GetLogDir(dir), 0);
    EXPECT_STREQ(dir.c_str(), "untouched");
  }
  {
    // An empty variable counts as unset here.
    hxltest::ScopedEnv env("HXL_LOG_DIR", "");
    EXPECT_NE(hxlLogManager::GetLogDir(dir), 0);
  }
  hxltest::ScopedEnv env("HXL_LOG_DIR", "/from/env");
  ASSERT_EQ(hxlLogManager::GetLogDir(dir), 0);
  EXPECT_STREQ(dir.c_str(), "/from/env");
  manager.SetLogDir("/from/host");
  ASSERT_EQ(hxlLogManager::GetLogDir(dir), 0);
  EXPECT_STREQ(dir.c_str(), "/from/host");
  manager.SetLogDir("");
  ASSERT_EQ(hxlLogManager::GetLogDir(dir), 0);
  EXPECT_STREQ(dir.c_str(), "/from/env");
}

// Three rules match the tied logger and all name the same file, yet each entry must appear there
// once. Two entries therefore make two lines, not six.
TEST_F(LogTest, TieWritesMatchingLoggersToTheFileOneLineEach) {
  hxltest::TempDir temp;
  const fs::path file = temp.path() / "tied.log";
  ASSERT_EQ(manager.Tie("LogTest.tie*", "", file.c_str()), 0);
  ASSERT_EQ(manager.Tie("LogTest.tie*", "", file.c_str()), 0);    // same rule again
  ASSERT_EQ(manager.Tie("LogTest.tie.o*", "", file.c_str()), 0);  // overlaps

  hxlLogger* tied = manager.GetLogger("LogTest.tie.one", nullptr, nullptr);
  hxlLogger* untied = manager.GetLogger("LogTest.elsewhere", nullptr, nullptr);
  tied->GetAreaStream(nullptr, 0).Put("first\nsecond\\third").End();
  untied->GetAreaStream(nullptr, 0).Put("must not appear").End();
  tied->GetAreaStream(nullptr, 2).Put("again").End();

  const std::vector<std::string> lines = readLines(file);
  ASSERT_EQ(lines.size(), 2u);
  // To keep an entry on one line, a newline is written as backslash and n, and a backslash is
  // doubled so the two can be told apart. In the pattern each of those backslashes is escaped once
  // more.
  const std::regex shape(
      R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z \[LogTest\.tie\.one\] L0: first\\nsecond\\\\third)");
  EXPECT_TRUE(std::regex_match(lines[0], shape)) << lines[0];
  EXPECT_THAT(lines[1], HasSubstr("[LogTest.tie.one] L2: again"));
}

TEST_F(LogTest, TiePatternsMatchWithWildcards) {
  struct Case {
    const char* pattern;
    const char* logger;
    bool matches;
  };
  // A star matches any run of characters, including none, and a question mark exactly one, so "f?"
  // does not match a name ending in "f". The last row needs the matcher to try again: in "hhxh"
  // the first star takes nothing and the second takes "x".
  const Case cases[] = {
      {"LogTest.glob.exact", "LogTest.glob.exact", true},
      {"LogTest.glob.exact", "LogTest.glob.exactly", false},
      {"LogTest.glob.a*", "LogTest.glob.a", true},
      {"LogTest.glob.b*z", "LogTest.glob.b-middle-z", true},
      {"LogTest.glob.c*z", "LogTest.glob.c-middle-y", false},
      {"*glob.d", "LogTest.glob.d", true},
      {"LogTest.glob.e?", "LogTest.glob.e1", true},
      {"LogTest.glob.f?", "LogTest.glob.f", false},
      {"LogTest.glob.g**", "LogTest.glob.g", true},
      {"LogTest.glob.h*h*h", "LogTest.glob.hhxh", true},
  };
  hxltest::TempDir temp;
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " vs " + c.logger);
    // A file for each row, so the line count depends on that row's pattern alone.
    const fs::path file = temp.path() / ("glob" + std::to_string(index++) + ".log");
    ASSERT_EQ(manager.Tie(c.pattern, "", file.c_str()), 0);
    manager.GetLogger(c.logger, nullptr, nullptr)->GetAreaStream(nullptr, 0).Put("x").End();
    EXPECT_EQ(readLines(file).size(), c.matches ? 1u : 0u);
  }
}

TEST_F(LogTest, TieRejectsMissingArguments) {
  EXPECT_NE(manager.Tie(nullptr, "", "/tmp/x.log"), 0);
  EXPECT_NE(manager.Tie("", "", "/tmp/x.log"), 0);
  EXPECT_NE(manager.Tie("p*", "", nullptr), 0);
  EXPECT_NE(manager.Tie("p*", "", ""), 0);
}

TEST_F(LogTest, UnopenableFileIsSkippedAndTriedAgainLater) {
  hxltest::TempDir temp;
  const fs::path folder = temp.path() / "not-yet";
  const fs::path file = folder / "late.log";
  // Tying succeeds although the folder is missing, because the file is not opened until an entry
  // is written.
  ASSERT_EQ(manager.Tie("LogTest.late", "", file.c_str()), 0);
  hxlLogger* logger = manager.GetLogger("LogTest.late", nullptr, nullptr);

  manager.StartCapture();
  EXPECT_NO_THROW(logger->GetAreaStream(nullptr, 0).Put("lost").End());
  // The failed file must not keep the entry from the capture buffer.
  EXPECT_THAT(manager.TakeCaptured(), ElementsAre("lost"));
  EXPECT_FALSE(fs::exists(file));

  fs::create_directory(folder);
  // The earlier failure is not remembered for good: the next entry opens the file anew. The lost
  // entry is not replayed, hence one line.
  logger->GetAreaStream(nullptr, 0).Put("arrives").End();
  const std::vector<std::string> lines = readLines(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], HasSubstr("arrives"));
}

TEST_F(LogTest, LogFileIsCreatedPrivateAndNeverWrittenThroughALink) {
  hxltest::TempDir temp;
  const fs::path target = temp.path() / "other-file";
  { std::ofstream(target) << "kept\n"; }
  struct Case {
    const char* name;
    fs::path file;
    bool link;
  };
  const Case cases[] = {
      {"link to a file", temp.path() / "to-file.log", true},
      {"dangling link", temp.path() / "dangling.log", true},
      {"new file", temp.path() / "new.log", false},
  };
  fs::create_symlink(target, cases[0].file);
  fs::create_symlink(temp.path() / "missing", cases[1].file);
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string logger = "LogTest.private." + std::to_string(index++);
    ASSERT_EQ(manager.Tie(logger.c_str(), "", c.file.c_str()), 0);
    ::testing::internal::CaptureStderr();
    for (int entry = 0; entry < 3; ++entry) put(logger, "entry");
    const std::string reported = ::testing::internal::GetCapturedStderr();
    if (c.link) {
      EXPECT_EQ(reported, "hxlLog: " + c.file.string() +
                              " is a symbolic link; it is not written through and its entries "
                              "are dropped\n")
          << "reported once";
      EXPECT_TRUE(fs::is_symlink(c.file));
    } else {
      EXPECT_EQ(reported, "");
      EXPECT_EQ(readLines(c.file).size(), 3u);
      EXPECT_EQ(fs::status(c.file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
  }
  EXPECT_THAT(readLines(target), ElementsAre("kept"));
  EXPECT_FALSE(fs::exists(temp.path() / "missing"));
}

TEST_F(LogTest, LogFileThatIsNotARegularFileIsReportedOnceAndNeverWaitedFor) {
  // A wait for a FIFO's reader would hang here: the alarm ends the program.
  (void)::alarm(60);
  hxltest::TempDir temp;
  enum class Kind { Fifo, Folder, Device };
  struct Case {
    const char* name;
    fs::path file;
    Kind kind;
    bool withReader;
  };
  const Case cases[] = {
      {"FIFO with no reader", temp.path() / "fifo.log", Kind::Fifo, false},
      {"FIFO with a reader", temp.path() / "read-fifo.log", Kind::Fifo, true},
      {"folder", temp.path() / "vrds.log", Kind::Folder, false},
      {"device node", "/dev/null", Kind::Device, false},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.kind == Kind::Fifo) {
      ASSERT_EQ(::mkfifo(c.file.c_str(), 0600), 0);
    } else if (c.kind == Kind::Folder) {
      ASSERT_TRUE(fs::create_directory(c.file));
    }
    const int reader = c.withReader ? ::open(c.file.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    if (c.withReader) {
      ASSERT_GE(reader, 0);
    }
    const std::string logger = "LogTest.kind." + std::to_string(index++);
    ASSERT_EQ(manager.Tie(logger.c_str(), "", c.file.c_str()), 0);
    ::testing::internal::CaptureStderr();
    for (int entry = 0; entry < 3; ++entry) put(logger, "entry");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "hxlLog: " + c.file.string() +
                  " is not a regular file; it is not written and its entries are dropped\n")
        << "reported once";
    if (c.withReader) {
      char byte = 0;
      EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing reached the FIFO";
      ::close(reader);
    }
    if (c.kind == Kind::Device) continue;
    // The open is tried again at the next entry: a file put in place gets it.
    fs::remove(c.file);
    put(logger, "arrives");
    const std::vector<std::string> lines = readLines(c.file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("L0: arrives"));
    EXPECT_TRUE(fs::is_regular_file(c.file));
  }
  (void)::alarm(0);
}

TEST_F(LogTest, LogFileOfAnotherUserInASharedFolderIsReportedOnceAndNotWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "making files of other users needs root";
  (void)::alarm(60);
  constexpr uid_t kRoot = 0;
  constexpr uid_t kNobody = 65534;
  hxltest::TempDir temp;
  ASSERT_EQ(::chmod(temp.path().c_str(), 0755), 0);
  struct Case {
    const char* name;
    std::optional<uid_t> fileOwner;  // no file beforehand when empty
    mode_t fileMode;
    uid_t loggingUser;
    bool written;
  };
  const Case cases[] = {
      {"another user's file, writable by all", kNobody, 0666, kRoot, false},
      {"root's file, writable by all, for another user", kRoot, 0666, kNobody, false},
      {"the user's own file", kRoot, 0600, kRoot, true},
      {"the user's own file, writable by all", kNobody, 0666, kNobody, true},
      {"no file yet", std::nullopt, 0, kNobody, true},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string row = std::to_string(index++);
    // Shared and sticky, as /tmp is.
    const fs::path folder = temp.path() / row;
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    const fs::path file = folder / "vrds.log";
    if (c.fileOwner) {
      { std::ofstream(file) << "kept\n"; }
      ASSERT_EQ(::chown(file.c_str(), *c.fileOwner, *c.fileOwner), 0);
      ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
    }
    const std::string logger = "LogTest.owner." + row;
    ASSERT_EQ(manager.Tie(logger.c_str(), "", file.c_str()), 0);

    // The entries are made by a child running as the logging user, its
    // standard error kept in a file.
    const fs::path reportFile = temp.path() / ("stderr." + row);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      (void)::alarm(30);
      const int report = ::open(reportFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      bool ready = report >= 0 && ::dup2(report, STDERR_FILENO) == STDERR_FILENO;
      if (ready && c.loggingUser != kRoot) {
        const uid_t user = c.loggingUser;
        ready = ::setgroups(0, nullptr) == 0 && ::setresgid(user, user, user) == 0 &&
                ::setresuid(user, user, user) == 0;
      }
      if (ready) {
        for (int entry = 0; entry < 3; ++entry) put(logger, "entry");
      }
      ::_exit(ready ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const std::string reported = readText(reportFile);
    if (!c.written) {
      EXPECT_EQ(reported, "hxlLog: " + file.string() + " is owned by another user (uid " +
                              std::to_string(*c.fileOwner) +
                              "); it is not written and its entries are dropped\n")
          << "reported once";
      EXPECT_THAT(readLines(file), ElementsAre("kept"));
      continue;
    }
    EXPECT_EQ(reported, "");
    std::vector<std::string> lines = readLines(file);
    if (c.fileOwner) {
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.front(), "kept");
      lines.erase(lines.begin());
    }
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) EXPECT_THAT(line, HasSubstr("L0: entry"));
    struct stat info {};
    ASSERT_EQ(::lstat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, c.loggingUser);
    if (!c.fileOwner) {
      EXPECT_EQ(info.st_mode & 07777, 0600u);
    }
  }
  (void)::alarm(0);
}

TEST_F(LogTest, LocalLoggerNestsAndRestores) {
  hxlLogger* outer = manager.GetLogger("LogTest.outer", nullptr, nullptr);
  hxlLogger* inner = manager.GetLogger("LogTest.inner", nullptr, nullptr);
  // Asks a fresh stream for its logger, which shows what the calling thread would log to at this
  // moment.
  const auto current = [] { return hxlLogGetOStream(nullptr, 0).GetLogger(); };

  ASSERT_NE(current(), nullptr);
  EXPECT_EQ(current()->GetName(), "default");
  {
    hxlLocalLogger outerScope(outer);
    EXPECT_EQ(current(), outer);
    {
      hxlLocalLogger innerScope(inner);
      EXPECT_EQ(current(), inner);
      {
        // A null logger selects the default one for the scope rather than keeping the enclosing
        // logger.
        hxlLocalLogger none(nullptr);
        EXPECT_EQ(current()->GetName(), "default");
      }
      EXPECT_EQ(current(), inner);
      // The override belongs to the thread that made it, so a new thread starts with the default
      // logger even while two scopes are open here.
      std::thread other([&] { EXPECT_EQ(current()->GetName(), "default"); });
      other.join();
    }
    EXPECT_EQ(current(), outer);
  }
  EXPECT_EQ(current()->GetName(), "default");
}

TEST_F(LogTest, HostMadeLoggerWritesThroughTies) {
  hxltest::TempDir temp;
  const fs::path file = temp.path() / "host.log";
  ASSERT_EQ(manager.Tie("LogTest.host", "", file.c_str()), 0);
  // This logger is built directly and not obtained from the manager, so the tie can only find it
  // by its name.
  hxlLogger hostLogger("LogTest.host");
  {
    hxlLocalLogger scope(&hostLogger);
    hxlLogGetOStream(nullptr, 0).Put("from host").End();
  }
  const std::vector<std::string> lines = readLines(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], HasSubstr("[LogTest.host] L0: from host"));
}

TEST_F(LogTest, ConcurrentEntriesStayWholeLines) {
  hxltest::TempDir temp;
  const fs::path file = temp.path() / "concurrent.log";
  ASSERT_EQ(manager.Tie("LogTest.conc.*", "", file.c_str()), 0);
  manager.StartCapture();

  constexpr int kThreads = 8;
  constexpr int kEntries = 300;
  // Long lines make it more likely that writes which are not whole would show up as broken lines.
  const std::string payload(200, 'p');
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      hxlLogger* logger =
          manager.GetLogger(("LogTest.conc." + std::to_string(t)).c_str(), nullptr, nullptr);
      hxlLocalLogger scope(logger);
      for (int i = 0; i < kEntries; ++i) {
        // The stream is ended by its destructor on each pass, with no call to End.
        hxlOStream stream = hxlLogGetOStream(nullptr, 0);
        stream.Put("thread ").PutU64(static_cast<std::uint64_t>(t)).Put(" entry ");
        stream.PutU64(static_cast<std::uint64_t>(i)).Put(" ").Put(payload.c_str());
      }
    });
  }
  for (auto& thread : threads) thread.join();

  // 8 threads with 300 entries each make 2400, in the buffer as in the file.
  EXPECT_EQ(manager.TakeCaptured().size(), static_cast<std::size_t>(kThreads * kEntries));
  const std::vector<std::string> lines = readLines(file);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kEntries));
  const std::regex shape(R"(\S+ \[LogTest\.conc\.(\d)\] L0: thread (\d) entry (\d+) p{200})");
  std::set<std::pair<int, int>> seen;
  for (const std::string& line : lines) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, shape)) << line;
    // The digit in the logger's name and the one in the text come from the same thread, so a
    // difference would mean mixed-up entries.
    EXPECT_EQ(match[1], match[2]);
    seen.emplace(std::stoi(match[2]), std::stoi(match[3]));
  }
  // The set drops repeats, so 2400 distinct pairs in 2400 lines prove that no entry was lost or
  // doubled.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kEntries));
}
