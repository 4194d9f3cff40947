#include "platform/files.h"

#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace platform {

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

}  // namespace platform
