// The program's directory, the current directory and directory listings.
// Paths use '/'.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The directory of the running executable with a trailing '/', from
// /proc/self/exe; empty when it cannot be read.
std::string ProgramDirectory();

// Makes `dir` the current directory; false when that fails.
bool SetCurrentDirectory(const std::string& dir);

// Creates one directory; true when it exists afterwards (an existing
// directory is no error).
bool CreateDirectory(const std::string& dir);

// The names (without directory) of the entries that are not directories and
// match `pattern`: a directory part taken literally, then a file-name pattern
// with '*' (any run of characters) and '?' (one character), e.g.
// "replay/*.dat" or "*". Names come in the order the system lists them;
// callers sort them when they need an order. Empty when the directory cannot
// be read.
std::vector<std::string> ListFiles(const std::string& pattern);

}  // namespace platform
