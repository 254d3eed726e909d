/*
 * Tests TLxFileWriter, which writes into a temporary file beside the target and, on Commit, puts
 * it in the target's place. The writer keeps the target's mode, follows symbolic links and writes
 * a FIFO directly. Each test uses its own TempDir. Afterwards it checks through Names that no
 * temporary file is left, whether the writer was committed, destroyed unfinished, failed or killed
 * by a signal. One test needs root and skips otherwise, and the signal test runs each case in a
 * child process through EXPECT_EXIT.
 */
#include "LxFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "DictFixture.h"
#include "LxTypes.h"

namespace {

namespace fs = std::filesystem;
using lx::LxError;
using lx::TLxFileWriter;
using lxtest::TempDir;

// Sorted file names in the folder, so a leftover temporary file shows up as an extra entry.
std::vector<std::string> Names(const TempDir& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir.path())) out.push_back(e.path().filename());
  std::sort(out.begin(), out.end());
  return out;
}

// Permission bits, including setuid, setgid and sticky, of the file the path leads to; stat
// follows links.
unsigned ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

// Returns the message of an LxError thrown by f, or "no error". Exceptions of other types
// propagate.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const LxError& e) {
    return e.what();
  }
  return "no error";
}

TEST(LxFileTest, CommitReplacesTheWholeFileAndKeepsItsMode) {
  TempDir dir;
  const std::string path = lxtest::WriteBytes(dir, "out.txt", "old content");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  {
    TLxFileWriter out(path);
    EXPECT_EQ(fs::path(out.TempPath()).parent_path(), dir.path()) << "beside the target";
    out.Write("new ");
    // The writer's FILE can be used directly: bytes from Write and from fputs land in the same
    // temporary file, in order.
    std::fputs("content", out.File());
    EXPECT_EQ(lxtest::ReadBytes(path), "old content") << "untouched until the commit";
    out.Commit();
  }
  EXPECT_EQ(lxtest::ReadBytes(path), "new content");
  EXPECT_EQ(ModeOf(path), 0640u);
  EXPECT_EQ(Names(dir), std::vector<std::string>{"out.txt"});

  {
    // A writer destroyed without Commit leaves the target as it was and removes its temporary
    // file.
    TLxFileWriter abandoned(path);
    abandoned.Write("half");
  }
  EXPECT_EQ(lxtest::ReadBytes(path), "new content");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"out.txt"}) << "no temporary file left";
}

TEST(LxFileTest, TwoWritersOfOneTargetNeverMix) {
  TempDir dir;
  const std::string path = dir.File("out.txt");
  TLxFileWriter a(path), b(path);
  // Each writer has its own temporary file, so the later commit wins whole: the target holds all
  // of b's 50000 bytes and none of a's.
  EXPECT_NE(a.TempPath(), b.TempPath());
  const std::string textA(100000, 'a'), textB(50000, 'b');
  a.Write(textA);
  b.Write(textB);
  a.Commit();
  b.Commit();
  EXPECT_EQ(lxtest::ReadBytes(path), textB);
  EXPECT_EQ(Names(dir), std::vector<std::string>{"out.txt"});
}

TEST(LxFileTest, SymlinkIsFollowedAndStaysALink) {
  TempDir dir;
  fs::create_directory(dir.path() / "real");
  const std::string real = lxtest::WriteBytes(dir, "real/file.txt", "old");
  fs::create_symlink("real/file.txt", dir.path() / "link.txt");
  fs::create_symlink("real/new.txt", dir.path() / "dangling.txt");
  // Writing through a link changes the file it points to and leaves the link in place. For the
  // dangling link, real/new.txt is created.
  for (const char* name : {"link.txt", "dangling.txt"}) {
    TLxFileWriter out(dir.File(name));
    out.Write(name);
    out.Commit();
    EXPECT_TRUE(fs::is_symlink(dir.path() / name));
  }
  EXPECT_EQ(lxtest::ReadBytes(real), "link.txt");
  EXPECT_EQ(lxtest::ReadBytes(dir.File("real/new.txt")), "dangling.txt");
}

// Another user's link planted in a sticky world-writable folder must not aim
// the writer at a file of its choice; a link of the writer's own, or of the
// folder's owner, is followed as anywhere else.
TEST(LxFileTest, LinkInStickyFolderIsFollowedOnlyForItsOwnerOrTheFolders) {
  if (geteuid() != 0) GTEST_SKIP() << "planting another user's link needs root";
  const uid_t other = 65534;  // nobody
  struct Case {
    const char* name;
    uid_t linkOwner;
    uid_t folderOwner;
    bool followed;
  } const cases[] = {
      {"own link", 0, 0, true},
      {"another user's link", other, 0, false},
      {"the folder owner's link", other, other, true},
  };
  // Each case builds a sticky, world-writable folder (01777) and a link inside it aimed at victim,
  // with owners as the case gives. In the refused case the constructor must throw before anything
  // is written.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string victim = lxtest::WriteBytes(dir, "victim.txt", "precious");
    const fs::path shared = dir.path() / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(chown(shared.c_str(), c.folderOwner, 0), 0);
    const fs::path link = shared / "out.txt";
    fs::create_symlink(victim, link);
    ASSERT_EQ(lchown(link.c_str(), c.linkOwner, 0), 0);
    if (c.followed) {
      TLxFileWriter out(link.string());
      out.Write("new");
      out.Commit();
      EXPECT_EQ(lxtest::ReadBytes(victim), "new");
    } else {
      const std::string error = ErrorOf([&] { TLxFileWriter out(link.string()); });
      EXPECT_NE(error.find("belongs to another user"), std::string::npos) << error;
      EXPECT_EQ(lxtest::ReadBytes(victim), "precious");
    }
    EXPECT_TRUE(fs::is_symlink(link));
    // The shared folder holds only the link afterwards, so no temporary file was left in it.
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
  }
}

TEST(LxFileTest, FifoIsWrittenDirectly) {
  TempDir dir;
  const std::string fifo = dir.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing waits for a reader, so the reader runs on another thread. TempPath
  // is empty because no temporary file is made.
  auto reader = std::async(std::launch::async, [&] { return lxtest::ReadBytes(fifo); });
  {
    TLxFileWriter out(fifo);
    EXPECT_TRUE(out.TempPath().empty());
    out.Write("through the pipe");
    out.Commit();
  }
  EXPECT_EQ(reader.get(), "through the pipe");
  struct stat st {};
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "a FIFO is never replaced by a regular file";
  EXPECT_EQ(Names(dir), std::vector<std::string>{"pipe"});
}

TEST(LxFileTest, RefusesWhatMayNotBeWrittenAndLeavesNothing) {
  TempDir dir;
  const std::string readOnly = lxtest::WriteBytes(dir, "ro.txt", "keep");
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  fs::create_directory(dir.path() / "folder");
  const struct {
    std::string path, reason;
  } cases[] = {
      {readOnly, "read-only"},
      {dir.File("folder"), "Is a directory"},
      {dir.File("no/such/out.txt"), "No such file"},
      {"", "No such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string error = ErrorOf([&] { TLxFileWriter out(c.path); });
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  EXPECT_EQ(lxtest::ReadBytes(readOnly), "keep");
  // Only the two entries made beforehand remain: no refused path left a temporary file.
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"folder", "ro.txt"}));
}

TEST(LxFileTest, FailedWriteRemovesTheTemporaryFile) {
  TempDir dir;
  const std::string path = lxtest::WriteBytes(dir, "out.txt", "old");
  // /dev/full takes no byte: the flush at the commit fails like a full disk.
  TLxFileWriter out(path);
  // The temporary path is taken before freopen swaps the stream, so its removal can still be
  // checked afterwards.
  const std::string temp = out.TempPath();
  std::FILE* full = std::freopen("/dev/full", "wb", out.File());
  ASSERT_NE(full, nullptr);
  out.Write("lost");
  EXPECT_NE(ErrorOf([&] { out.Commit(); }).find("No space left"), std::string::npos);
  EXPECT_EQ(lxtest::ReadBytes(path), "old");
  EXPECT_FALSE(fs::exists(temp));
}

TEST(LxFileTest, TerminatingSignalRemovesPendingTemporaryFiles) {
  TempDir dir;
  const std::string path = dir.File("out.txt");
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
    SCOPED_TRACE(strsignal(sig));
    // In the child, the cleanup is installed and the uncommitted file is flushed before the signal
    // is raised, and the signal must still kill the child. The parent then finds the folder empty.
    EXPECT_EXIT(
        {
          const rlimit noCore{};  // QUIT would leave a core file beside the test
          setrlimit(RLIMIT_CORE, &noCore);
          lx::InstallTempFileCleanup();
          TLxFileWriter out(path);
          out.Write("never committed");
          std::fflush(out.File());
          std::raise(sig);
        },
        testing::KilledBySignal(sig), "");
    EXPECT_TRUE(Names(dir).empty()) << "the temporary file outlived the signal";
  }
}

}  // namespace
