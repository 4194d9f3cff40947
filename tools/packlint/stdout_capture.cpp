/*
 * Points the standard output descriptor at a temporary file until Text or the destructor restores
 * it and returns what was written.
 */
#include "stdout_capture.h"

#include <unistd.h>

namespace packlint {

StdoutCapture::StdoutCapture() {
  std::fflush(stdout);
  file_ = std::tmpfile();
  if (file_ == nullptr) return;
  saved_ = dup(STDOUT_FILENO);
  if (saved_ < 0 || dup2(fileno(file_), STDOUT_FILENO) < 0) {
    if (saved_ >= 0) close(saved_);
    saved_ = -1;
    std::fclose(file_);
    file_ = nullptr;
  }
}

StdoutCapture::~StdoutCapture() { Text(); }

std::string StdoutCapture::Text() {
  // Null after a failed setup or an earlier Text call, so the destructor's call does nothing then.
  if (file_ == nullptr) return {};
  std::fflush(stdout);
  dup2(saved_, STDOUT_FILENO);
  close(saved_);
  std::string out;
  std::rewind(file_);
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) out.append(buffer, n);
  std::fclose(file_);
  file_ = nullptr;
  return out;
}

}  // namespace packlint
