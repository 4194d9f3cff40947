#include "core/record_file_names.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

bool SetAsideRefusedFile(const std::string& path) {
  const std::string bad = path + ".bad";
  if (std::rename(path.c_str(), bad.c_str()) == 0) {
    std::printf("%s was refused when read: kept as %s\n", path.c_str(), bad.c_str());
    std::fflush(stdout);
    return true;
  }
  if (errno == ENOENT) return true;
  std::printf("cannot keep %s as %s: %s; it is not written over\n", path.c_str(), bad.c_str(),
              std::strerror(errno));
  std::fflush(stdout);
  return false;
}

bool RecordFileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() !=
         std::filesystem::file_type::not_found;
}

std::string FreeFileName(const std::string& path) {
  if (!RecordFileExists(path)) return path;
  const size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
  const std::string stem = path.substr(0, dot);
  const std::string ext = path.substr(dot);
  for (int n = 2;; ++n) {
    const std::string name = stem + "_" + std::to_string(n) + ext;
    if (!RecordFileExists(name)) return name;
  }
}
