/*
 * Start-up services for a system with /proc. The program's directory comes from /proc/self/exe,
 * directories are changed and created, the refresh rate is taken only from QV_REFRESH_RATE, and
 * message boxes are written to standard error.
 */
#include "core/startup_platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace startup {

std::string ProgramDirectory() {
  char path[4096];
  // readlink adds no NUL, so the string below is built from the byte count n.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "./";
  std::string full(path, static_cast<size_t>(n));
  // The path is cut after its last slash, so "/usr/games/qv" gives "/usr/games/".
  return full.substr(0, full.rfind('/') + 1);
}

void ChangeDirectory(const std::string& directory) {
  if (chdir(directory.c_str()) != 0) std::perror("chdir");
}

// The result of mkdir is ignored, so an existing directory, or any other failure, goes unreported.
void MakeDirectory(const char* name) { mkdir(name, 0755); }

int32_t DisplayRefreshRate() {
  const char* forced = std::getenv("QV_REFRESH_RATE");
  // atoi gives 0 for text that is not a number, which reads as an unknown rate.
  return forced != nullptr ? std::atoi(forced) : 0;
}

void ShowInfoBox(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
}

void ShowErrorBox(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
}

}  // namespace startup
