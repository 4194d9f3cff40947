#include "core/record_file_names.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace {

// `path` for n = 1, otherwise "<stem>_<n><ext>", where <ext> is the
// extension of the last path component ("" when it has none).
std::string NumberedFileName(const std::string& path, int n) {
  if (n == 1) return path;
  const size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
  return path.substr(0, dot) + "_" + std::to_string(n) + path.substr(dot);
}

}  // namespace

bool SetAsideRefusedFile(const std::string& path) {
  // Each name is tried by the move itself, never looked up first: whatever
  // has it, however late it came, is found there by the move and left.
  for (int n = 1;; ++n) {
    const std::string bad = NumberedFileName(path + ".bad", n);
    if (platform::RenameWithoutReplacing(path, bad)) {
      std::printf("%s was refused when read: kept as %s\n", path.c_str(), bad.c_str());
      std::fflush(stdout);
      return true;
    }
    if (errno == EEXIST) continue;
    if (errno == ENOENT) return true;
    std::printf("cannot keep %s as %s: %s; it is not written over\n", path.c_str(), bad.c_str(),
                std::strerror(errno));
    std::fflush(stdout);
    return false;
  }
}

bool RecordFileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() !=
         std::filesystem::file_type::not_found;
}

std::string FreeFileName(const std::string& path) {
  for (int n = 1;; ++n) {
    const std::string name = NumberedFileName(path, n);
    if (!RecordFileExists(name)) return name;
  }
}
