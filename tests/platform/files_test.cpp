/*
 * Tests the platform file helpers: the program directory, directory creation, pattern listing,
 * capped reads of regular files, atomic writes, and renames that never replace an existing entry.
 * FilesTest gives each test its own TempDir, and its TearDown restores the working directory and
 * clears the rename seam. Tests that use the write seam FailRecordWritesAfter clear it themselves.
 * Failures that need an unprivileged or size-limited process run in a forked child through
 * RunInChild, whose standard output comes back through a pipe. Printed error lines are compared as
 * exact text, including the system's error messages.
 */
#include "platform/files.h"
#include "support/dir_entry.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class FilesTest : public testing::Test {
 protected:
  // Clearing the rename seam here also covers a test that stops on a failed assertion before
  // clearing it. The working directory is restored because a listing test changes it.
  void TearDown() override {
    platform::FailRecordRenamesWith(std::nullopt);
    std::error_code ec;
    fs::current_path(cwd_, ec);
  }
  // Writes one byte. A name with a directory part needs that directory to exist already.
  void Touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Captured when the fixture is built, before any test body changes directory.
  fs::path cwd_ = fs::current_path();
  TempDir dir_{"platform"};
};

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ProgramDirectory, IsTheExecutablesDirectoryWithTrailingSlash) {
  const std::string dir = platform::ProgramDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.front(), '/');
  EXPECT_EQ(dir.back(), '/');
  // The returned directory must hold the test binary itself, named platform_tests.
  EXPECT_TRUE(fs::is_regular_file(dir + "platform_tests")) << dir;
}

TEST_F(FilesTest, CreateDirectoryAcceptsAnExistingOne) {
  const std::string replay = (dir_ / "replay").string();
  EXPECT_TRUE(platform::CreateDirectory(replay));
  EXPECT_TRUE(fs::is_directory(replay));
  Touch("replay/keep.dat");
  // A second call on the existing directory still succeeds and keeps its contents.
  EXPECT_TRUE(platform::CreateDirectory(replay));
  EXPECT_TRUE(fs::exists(dir_ / "replay" / "keep.dat"));

  Touch("file");
  // A path taken by a file gives false, and so does one whose parent is missing, since only the
  // last level is created.
  EXPECT_FALSE(platform::CreateDirectory((dir_ / "file").string()));
  EXPECT_FALSE(platform::CreateDirectory((dir_ / "missing" / "replay").string()));
}

// The listing returns bare names without a directory part. "*" and "?" are wildcards, and the
// dot-file matches "*". The directory folder.dat is never listed, although it matches "*.dat". A
// missing directory gives an empty list.
TEST_F(FilesTest, ListsMatchingFilesButNoDirectories) {
  fs::create_directory(dir_ / "replay");
  for (const char* name :
       {"replay/replay_20240101_120000.dat", "replay/replay_2.dat", "replay/demo.dat",
        "replay/notes.txt", "replay/noext", "replay/.hidden.dat"}) {
    Touch(name);
  }
  fs::create_directory(dir_ / "replay" / "folder.dat");

  const std::string base = (dir_ / "replay").string() + "/";
  struct Case {
    std::string pattern;
    std::vector<std::string> names;
  } cases[] = {
      {base + "*.dat", {".hidden.dat", "demo.dat", "replay_2.dat", "replay_20240101_120000.dat"}},
      {base + "*",
       {".hidden.dat", "demo.dat", "noext", "notes.txt", "replay_2.dat",
        "replay_20240101_120000.dat"}},
      {base + "replay_?.dat", {"replay_2.dat"}},
      {base + "demo.dat", {"demo.dat"}},
      {base + "*.png", {}},
      {(dir_ / "missing").string() + "/*", {}},
  };
  // The names are sorted before comparing, because the listing order is not part of the check.
  for (const Case& c : cases)
    EXPECT_EQ(Sorted(platform::ListFiles(c.pattern)), c.names) << c.pattern;

  // Without a directory part the current directory is listed.
  ASSERT_TRUE(platform::SetCurrentDirectory(base));
  // With the replay directory current, a pattern without a directory part lists that directory,
  // and "d*" matches only demo.dat.
  EXPECT_EQ(Sorted(platform::ListFiles("d*")), std::vector<std::string>{"demo.dat"});
  // A missing directory is refused. TearDown returns to the original directory in any case.
  EXPECT_FALSE(platform::SetCurrentDirectory((dir_ / "missing").string()));
}

// What a forked child printed on standard output and whether it exited with
// status 0; `body` runs in the child, its result being the exit status.
struct ChildRun {
  std::string out;
  bool succeeded = false;
};
template <class Body>
ChildRun RunInChild(Body body) {
  int pipeFds[2];
  EXPECT_EQ(pipe(pipeFds), 0);
  // Output still buffered in the parent would otherwise be copied into the child and printed
  // twice.
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    // The child's standard output goes into the pipe, so the parent collects what the body prints.
    dup2(pipeFds[1], STDOUT_FILENO);
    const bool ok = body();
    std::fflush(stdout);
    // _exit skips the exit handlers and destructors of the copied test process, and it does not
    // flush stdio, hence the flush just before it.
    _exit(ok ? 0 : 1);
  }
  // The parent closes its write end, so read returns 0 once the child has exited and closed its
  // own copy.
  close(pipeFds[1]);
  ChildRun run;
  char chunk[256];
  for (ssize_t n; (n = read(pipeFds[0], chunk, sizeof chunk)) > 0;) run.out.append(chunk, n);
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// A cap equal to the size (8 bytes, cap 8) is accepted, and a cap of 7 is refused. A link to a
// regular file is followed. A link to /dev/zero is refused as not regular, so its endless content
// is never read up to the 1 MiB cap. A missing file prints nothing when no failure string is
// passed.
TEST_F(FilesTest, ReadsOnlyRegularFilesWithinTheCap) {
  Write(Path("eight"), "12345678");
  fs::create_directory(dir_ / "folder");
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0666), 0);  // no writer: a blocking open would hang
  fs::create_symlink("/dev/zero", dir_ / "zero");
  fs::create_symlink(dir_ / "eight", dir_ / "link");

  const struct {
    std::string name;
    size_t cap;
    std::optional<std::string> bytes;
    std::string line;  // printed, without its line break
  } cases[] = {
      {"eight", 8, "12345678", ""},
      {"link", 100, "12345678", ""},
      {"eight", 7, std::nullopt, "cannot read " + Path("eight") + ": longer than 7 bytes"},
      {"missing", 8, std::nullopt, ""},
      {"folder", 8, std::nullopt, "cannot read " + Path("folder") + ": Is a directory"},
      {"fifo", 8, std::nullopt, "cannot read " + Path("fifo") + ": not a regular file"},
      {"zero", 1 << 20, std::nullopt, "cannot read " + Path("zero") + ": not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStdout();
    EXPECT_EQ(platform::ReadRegularFile(Path(c.name), c.cap), c.bytes);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line.empty() ? "" : c.line + "\n");

    // Asked for it, the reason is handed over instead, a missing file's too.
    std::string failure = "untouched";
    testing::internal::CaptureStdout();
    // When a failure string is supplied, nothing is printed; the reason goes into the string.
    platform::ReadRegularFile(Path(c.name), c.cap, &failure);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Only for the missing file does the string hold a reason that was not printed in the first
    // call.
    if (c.name == "missing") {
      EXPECT_EQ(failure, "cannot open " + Path("missing") + ": No such file or directory");
    } else if (!c.line.empty()) {
      EXPECT_EQ(failure, c.line);
    }
  }
}

TEST_F(FilesTest, AtomicWriteReplacesTheFileAndLeavesNoTemporaryFile) {
  const std::string path = Path("config.dat");
  // The length argument keeps the embedded NUL, so all 8 bytes must come back.
  EXPECT_TRUE(platform::WriteFileAtomically(path, std::string("new\0file", 8)));
  EXPECT_EQ(Read(path), std::string("new\0file", 8));
  Write(path, std::string(100, 'o'));
  // The shorter content replaces the 100-byte file entirely, with no old bytes left after it.
  EXPECT_TRUE(platform::WriteFileAtomically(path, "short"));
  EXPECT_EQ(Read(path), "short");

  // A temporary file left by an interrupted write, even a FIFO that would
  // block an open for writing, is replaced.
  Write(path + ".tmp", "half");
  // A stale regular .tmp file is overwritten.
  EXPECT_TRUE(platform::WriteFileAtomically(path, "again"));
  ASSERT_EQ(mkfifo((path + ".tmp").c_str(), 0666), 0);
  // A FIFO left at the .tmp name is replaced as well, instead of blocking the open.
  EXPECT_TRUE(platform::WriteFileAtomically(path, "fifo"));
  EXPECT_EQ(Read(path), "fifo");
  // The listing of the test directory shows config.dat alone, so no .tmp entry remains.
  EXPECT_EQ(Sorted(platform::ListFiles(dir_.prefix() + "*")),
            std::vector<std::string>{"config.dat"});
}

TEST_F(FilesTest, FailedAtomicWriteKeepsTheOldFileAndSaysWhy) {
  Write(Path("hiscore.dat"), "old");
  // Each directory is non-empty, so it can be neither removed nor renamed over.
  fs::create_directories(dir_ / "hiscore.dat.tmp" / "inside");  // cannot be cleared away
  fs::create_directories(dir_ / "acv.dat" / "inside");          // cannot be renamed over
  const struct {
    std::string path, reason;
  } cases[] = {
      {Path("missing/config.dat"), "No such file or directory"},
      {Path("hiscore.dat"), "File exists"},
      {Path("acv.dat"), "Is a directory"},
  };
  // The three cases fail in different ways. The parent directory is missing. The .tmp name is
  // taken by a directory that cannot be cleared. The target is a directory, which the rename
  // refuses with "Is a directory".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(platform::WriteFileAtomically(c.path, "new"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "cannot write " + c.path + ": " + c.reason + "\n");
  }
  EXPECT_EQ(Read(Path("hiscore.dat")), "old");
  EXPECT_TRUE(fs::is_directory(dir_ / "acv.dat" / "inside"));
  // After the failed rename, the temporary file written for acv.dat is gone.
  EXPECT_FALSE(fs::exists(Path("acv.dat.tmp")));
}

// Root writes anywhere, so the write itself is made to fail by a file size
// limit, as `ulimit -f` sets it, in a child process.
TEST_F(FilesTest, FileSizeLimitFailsTheWriteAndKeepsTheOldFile) {
  const std::string path = Path("acv.dat");
  Write(path, "the old content");
  // Both limits, 0 and 4 bytes, are below the 1000 bytes written.
  for (const rlim_t limit : {rlim_t{0}, rlim_t{4}}) {
    SCOPED_TRACE(limit);
    const ChildRun run = RunInChild([&] {
      // Going over the limit raises SIGXFSZ, which would kill the child. With it ignored, the
      // write fails with EFBIG, printed as "File too large".
      signal(SIGXFSZ, SIG_IGN);
      // The limit is set only in the forked child, so the test process itself keeps writing
      // freely.
      const rlimit rl{limit, limit};
      return setrlimit(RLIMIT_FSIZE, &rl) == 0 &&
             platform::WriteFileAtomically(path, std::string(1000, 'n'));
    });
    EXPECT_FALSE(run.succeeded);
    EXPECT_EQ(run.out, "cannot write " + path + ": File too large\n");
    EXPECT_EQ(Read(path), "the old content");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
  }
}

// A write cut short at any byte (the seam fails it as a full disk would)
// leaves the old file byte for byte and no temporary file.
TEST_F(FilesTest, AWriteFailingAtAnyByteKeepsTheOldFile) {
  const std::string path = Path("config.dat");
  const std::string old = std::string("old\0content", 11);
  std::string fresh;
  // 40 bytes: A to Z, then A to N.
  for (int i = 0; i < 40; ++i) fresh += static_cast<char>('A' + i % 26);
  Write(path, old);
  // The cut runs from 0, failing at the first byte, to 39, failing at the last byte, so every
  // position fails.
  for (size_t cut = 0; cut < fresh.size(); ++cut) {
    SCOPED_TRACE(cut);
    platform::FailRecordWritesAfter(cut);
    testing::internal::CaptureStdout();
    const bool written = platform::WriteFileAtomically(path, fresh);
    // The seam is cleared right after the call and before the checks, so a failed expectation
    // cannot leave it armed for later writes.
    platform::FailRecordWritesAfter(std::nullopt);
    EXPECT_FALSE(written);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "cannot write " + path + ": No space left on device\n");
    EXPECT_EQ(Read(path), old);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
  }
  // A limit at or past the content's end writes it whole.
  platform::FailRecordWritesAfter(fresh.size());
  // A limit equal to the content's 40 bytes lets the whole write go through.
  EXPECT_TRUE(platform::WriteFileAtomically(path, fresh));
  platform::FailRecordWritesAfter(std::nullopt);
  EXPECT_EQ(Read(path), fresh);
}

// A directory the program may not write in: root writes anywhere, so the
// child that writes drops to an unprivileged user first.
TEST_F(FilesTest, AWriteInAReadOnlyDirectoryKeepsTheOldFile) {
  const std::string path = Path("hiscore.dat");
  Write(path, "the old content");
  // 0555 removes write permission from the directory, so no temporary file can be created there.
  ASSERT_EQ(chmod(dir_.path().c_str(), 0555), 0);
  const ChildRun run = RunInChild([&] {
    // Root ignores mode bits, so the child drops to an unprivileged id. setgid comes before
    // setuid, because after setuid the process could no longer change its group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return false;
    return platform::WriteFileAtomically(path, std::string(1000, 'n'));
  });
  // Write permission is given back so the directory can be modified again when it is cleaned up.
  chmod(dir_.path().c_str(), 0700);
  EXPECT_FALSE(run.succeeded);
  EXPECT_EQ(run.out, "cannot write " + path + ": Permission denied\n");
  EXPECT_EQ(Read(path), "the old content");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

// A rename never replaces what has the new name: by the system's rename that
// refuses to, and where a file system cannot rename so (the seam refuses it
// as such a one does) by a link and an unlink, which cannot move a
// directory. A refusal of any other kind is no reason to link.
TEST_F(FilesTest, ARenameNeverReplacesWhatHasTheName) {
  enum Kind { kNothing, kFile, kDirectory, kDanglingLink };
  const struct {
    const char* what;
    Kind from, to;
    // error is the errno expected from the system's no-replace rename; errorByLink is the one
    // expected from the link-and-unlink path. A directory gets EPERM by link because a hard link
    // cannot be made to a directory.
    int error, errorByLink;  // 0: moved
  } cases[] = {
      {"a file to a free name", kFile, kNothing, 0, 0},
      {"a file onto a file", kFile, kFile, EEXIST, EEXIST},
      {"a file onto a directory", kFile, kDirectory, EEXIST, EEXIST},
      {"a file onto a dangling link", kFile, kDanglingLink, EEXIST, EEXIST},
      {"a dangling link to a free name", kDanglingLink, kNothing, 0, 0},
      {"a directory to a free name", kDirectory, kNothing, 0, EPERM},
      {"nothing", kNothing, kNothing, ENOENT, ENOENT},
  };
  const auto make = [](Kind kind, const std::string& path) {
    if (kind == kFile) Write(path, "content of " + path);
    if (kind == kDirectory) fs::create_directories(path + "/inside");
    if (kind == kDanglingLink) fs::create_symlink("nowhere", path);
  };
  for (const bool byLink : {false, true}) {
    // EINVAL makes the system rename refuse, as a file system without a no-replace rename does,
    // which forces the link-and-unlink path.
    platform::FailRecordRenamesWith(byLink ? std::optional<int>(EINVAL) : std::nullopt);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (byLink ? " by a link" : ""));
      const std::string from = Path("acv.dat"), to = Path("acv.dat.bad");
      make(c.from, from);
      make(c.to, to);
      const std::string fromBefore = DescribeEntry(from), toBefore = DescribeEntry(to);
      // Cleared so that a value left over from earlier calls is not mistaken for this call's
      // error.
      errno = 0;
      const bool moved = platform::RenameWithoutReplacing(from, to);
      const int error = errno;
      const int expected = byLink ? c.errorByLink : c.error;
      EXPECT_EQ(moved, expected == 0);
      if (expected == 0) {
        // An empty description means nothing is left at the old name.
        EXPECT_EQ(DescribeEntry(from), "");
        EXPECT_EQ(DescribeEntry(to), fromBefore);
      } else {
        EXPECT_EQ(error, expected) << std::strerror(error);
        EXPECT_EQ(DescribeEntry(from), fromBefore);
        EXPECT_EQ(DescribeEntry(to), toBefore);
      }
      // Both names are reused by the next case, so whatever is left is removed.
      fs::remove_all(from);
      fs::remove_all(to);
    }
  }
  // EACCES is a refusal of another kind, so no link is tried. The source stays in place, no target
  // appears, and errno carries EACCES.
  platform::FailRecordRenamesWith(EACCES);
  Write(Path("acv.dat"), "refused");
  EXPECT_FALSE(platform::RenameWithoutReplacing(Path("acv.dat"), Path("acv.dat.bad")));
  EXPECT_EQ(errno, EACCES);
  platform::FailRecordRenamesWith(std::nullopt);
  EXPECT_EQ(Read(Path("acv.dat")), "refused");
  EXPECT_FALSE(fs::exists(Path("acv.dat.bad")));
}

// A writer killed at any moment leaves one of the two contents whole.
TEST_F(FilesTest, KilledWriterLeavesAWholeFile) {
  const std::string path = Path("hiscore.dat");
  const std::string a(300 * 1024, 'a');
  // b differs from a in both its length and its last byte, so a cut-short or mixed file matches
  // neither.
  std::string b(200 * 1024, 'b');
  b.back() = 'B';
  ASSERT_TRUE(platform::WriteFileAtomically(path, a));
  // The fixed seed makes the kill delays the same on every run.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> delayUs(0, 40000);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
      // The child alternates between b and a until it is killed, and never leaves this loop.
      for (int i = 0;; ++i) platform::WriteFileAtomically(path, i % 2 == 0 ? b : a);
    }
    // The delay is between 0 and 40 ms before the kill.
    usleep(static_cast<useconds_t>(delayUs(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // WIFSIGNALED confirms the child was killed rather than exiting on its own.
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string content = Read(path);
    EXPECT_TRUE(content == a || content == b) << content.size() << " bytes";
  }
  // The next write clears what the killed one left.
  EXPECT_TRUE(platform::WriteFileAtomically(path, "done"));
  EXPECT_EQ(Read(path), "done");
  // After the next successful write, no .tmp left by the killed writer remains.
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

}  // namespace
