// What has a name on the disk, told apart by kind, for tests that check that
// an entry was left as it was: a file's bytes, a directory's entries, a
// link's target (never followed); "" when nothing has the name.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "read_file.h"

inline std::string DescribeEntry(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (fs::is_symlink(status)) return "link to " + fs::read_symlink(path).string();
  if (fs::is_directory(status)) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(path))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string text = "directory:";
    for (const std::string& name : names) text += " " + name;
    return text;
  }
  if (!fs::exists(status)) return "";
  return "file: " + ReadFile(path);
}
