#include "platform/files.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

std::string Failure(const char* action, const std::string& path, const std::string& reason) {
  return std::string("cannot ") + action + " " + path + ": " + reason;
}

void PrintLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Closes the descriptor when the scope ends.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  // Closes now; false (errno set) when the close reports an error.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

// ReadRegularFile without the report; `missing` tells a file that does not
// exist apart from the other failures.
std::optional<std::string> ReadWhole(const std::string& path, size_t maxBytes, std::string& failure,
                                     bool& missing) {
  FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) {
    missing = errno == ENOENT;
    failure = Failure("open", path, std::strerror(errno));
    return std::nullopt;
  }
  struct stat st;
  if (fstat(file.get(), &st) != 0) {
    failure = Failure("read", path, std::strerror(errno));
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    failure =
        Failure("read", path, S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    return std::nullopt;
  }
  std::string bytes;
  char chunk[4096];
  for (;;) {
    const ssize_t n = read(file.get(), chunk, sizeof chunk);
    if (n == 0) return bytes;
    if (n < 0) {
      if (errno == EINTR) continue;
      failure = Failure("read", path, std::strerror(errno));
      return std::nullopt;
    }
    if (static_cast<size_t>(n) > maxBytes - bytes.size()) {
      failure = Failure("read", path, "longer than " + std::to_string(maxBytes) + " bytes");
      return std::nullopt;
    }
    bytes.append(chunk, static_cast<size_t>(n));
  }
}

// The test seam's limit (FailRecordWritesAfter).
std::optional<size_t> writeLimit;

// Writes every byte, resuming after partial writes; false (errno set) on an
// error or when the test seam's limit cuts it short.
bool WriteAll(int fd, std::string_view bytes) {
  const bool cut = writeLimit && *writeLimit < bytes.size();
  if (cut) bytes = bytes.substr(0, *writeLimit);
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  if (cut) errno = ENOSPC;
  return !cut;
}

// The test seam's failure (FailRecordRenamesWith).
std::optional<int> renameFailure;

// renameat2 refusing to replace, or the test seam's failure in its place;
// false with errno set.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameFailure) {
    errno = *renameFailure;
    return false;
  }
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// Syncs the directory holding `path`, so that a rename in it reaches the
// disk. Best effort: the file is in place whatever this gives.
void SyncDirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  FileDescriptor directory(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) fsync(directory.get());
}

}  // namespace

std::string ProgramDirectory() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.has_parent_path()) return {};
  std::string dir = exe.parent_path().string();
  if (dir.back() != '/') dir += '/';
  return dir;
}

bool SetCurrentDirectory(const std::string& dir) { return chdir(dir.c_str()) == 0; }

bool CreateDirectory(const std::string& dir) {
  if (mkdir(dir.c_str(), 0777) == 0) return true;
  struct stat st;
  return errno == EEXIST && stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> ListFiles(const std::string& pattern) {
  const size_t slash = pattern.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
  const std::string filePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);

  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) continue;
    const std::string name = it->path().filename().string();
    if (fnmatch(filePattern.c_str(), name.c_str(), 0) == 0) names.push_back(name);
  }
  return names;
}

std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes,
                                           std::string* failure) {
  std::string why;
  bool missing = false;
  std::optional<std::string> bytes = ReadWhole(path, maxBytes, why, missing);
  if (bytes) return bytes;
  if (failure != nullptr) {
    *failure = why;
  } else if (!missing) {
    PrintLine(why);
  }
  return std::nullopt;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const std::string temp = path + ".tmp";
  // A temporary file left by an interrupted write goes first, so that the
  // exclusive create makes a new regular file (never opens a FIFO or follows
  // a link put there).
  unlink(temp.c_str());
  FileDescriptor file(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (file.get() < 0) {
    PrintLine(Failure("write", path, std::strerror(errno)));
    return false;
  }
  int error = 0;
  if (!WriteAll(file.get(), bytes) || fsync(file.get()) != 0) error = errno;
  if (!file.Close() && error == 0) error = errno;
  if (error == 0 && rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temp.c_str());
    PrintLine(Failure("write", path, std::strerror(error)));
    return false;
  }
  SyncDirectoryOf(path);
  return true;
}

void FailRecordWritesAfter(std::optional<size_t> bytes) { writeLimit = bytes; }

bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (RenameNoReplace(from, to)) return true;
  // EINVAL: the file system takes no flags (NFS, some FUSE ones); ENOSYS: the
  // kernel or a sandbox lacks the call. A new link fails on a taken name too.
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (link(from.c_str(), to.c_str()) != 0) return false;
  if (unlink(from.c_str()) == 0) return true;
  const int error = errno;
  unlink(to.c_str());
  errno = error;
  return false;
}

void FailRecordRenamesWith(std::optional<int> error) { renameFailure = error; }

}  // namespace platform
