// What the program's code writes to standard output (the script host's and
// the stage parser's reports) taken aside while an object of this class
// lives.
#pragma once

#include <cstdio>
#include <string>

namespace packlint {

class StdoutCapture {
 public:
  StdoutCapture();
  ~StdoutCapture();
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;

  // Ends the capture and gives what was written.
  std::string Text();

 private:
  std::FILE* file_ = nullptr;  // where standard output goes meanwhile
  int saved_ = -1;             // the descriptor standard output had
};

}  // namespace packlint
