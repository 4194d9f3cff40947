/*
 * Reads a whole file as raw bytes, and lists one folder's regular files with a given extension,
 * sorted by path.
 */
#include "source_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace packgen {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::filesystem::path> FilesIn(const std::string& dir, const std::string& ext) {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::is_directory(dir)) return files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ext) files.push_back(e.path());
  // Directory iteration order is unspecified, so sorting gives the same order on every run and
  // platform.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace packgen
