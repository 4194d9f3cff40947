// Temporary directories for tests: `TempDir` makes a fresh, empty directory
// of its own ("qv_<label>_" and six random characters, below the system's
// temporary directory) and removes it with everything in it at the end;
// `TempWorkDir` also makes it the current directory for its life.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

class TempDir {
 public:
  explicit TempDir(const std::string& label = "test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("qv_" + label + "_XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // The path with a trailing separator, for joining names by hand.
  std::string prefix() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

// A TempDir that is the current directory for the object's life; the
// previous current directory comes back before the directory is removed.
class TempWorkDir {
 public:
  explicit TempWorkDir(const std::string& label = "test")
      : dir_(label), previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
  }
  ~TempWorkDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
  }
  TempWorkDir(const TempWorkDir&) = delete;
  TempWorkDir& operator=(const TempWorkDir&) = delete;

  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

 private:
  TempDir dir_;
  std::filesystem::path previous_;
};
