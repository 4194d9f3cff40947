// Reading the content sources.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace packgen {

// Throws when the file cannot be read.
std::string ReadFile(const std::string& path);

// The files of `dir` with extension `ext`, in name order; none when the
// folder does not exist.
std::vector<std::filesystem::path> FilesIn(const std::string& dir, const std::string& ext);

}  // namespace packgen
