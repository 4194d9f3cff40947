/*
 * Loads the script into lines of a frame and key codes, sorted by frame, and replays them into the
 * keyboard. Each played line releases every live key it does not name and presses the ones it
 * does, so a line sets the whole held set.
 */
#include "input/input_script.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "input/keyboard.h"

namespace Selene::impl {
namespace {

// Parses a whole decimal integer (surrounding blanks allowed).
bool ParseInteger(const std::string& text, int64_t& value) {
  // strtoll skips leading blanks and takes a sign; trailing text other than blanks fails, so "12x"
  // is rejected while "-3 " gives -3.
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(begin, &end, 10);
  if (end == begin || errno == ERANGE) return false;
  while (*end == ' ' || *end == '\t' || *end == '\r') ++end;
  if (*end != '\0') return false;
  value = v;
  return true;
}

void Warn(const std::string& path, int lineNumber, const std::string& what) {
  std::fprintf(stderr, "QV_INPUT_SCRIPT %s:%d: %s\n", path.c_str(), lineNumber, what.c_str());
}

}  // namespace

InputScript::InputScript(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "QV_INPUT_SCRIPT: cannot read %s; no keys are held\n", path.c_str());
    return;
  }
  std::string text;
  int lineNumber = 0;
  while (std::getline(in, text)) {
    ++lineNumber;
    const size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos || text[start] == '#') continue;
    const size_t split = text.find_first_of(" \t", start);
    Line line;
    // With no blank after the frame, split is npos and substr takes the rest of the line, which
    // leaves the codes empty, so the line releases every key.
    if (!ParseInteger(text.substr(start, split - start), line.frame)) {
      Warn(path, lineNumber, "bad frame number; line skipped");
      continue;
    }
    std::stringstream codes(split == std::string::npos ? std::string() : text.substr(split));
    std::string item;
    while (std::getline(codes, item, ',')) {
      // Empty items from doubled or trailing commas are skipped without a warning.
      if (item.find_first_not_of(" \t\r") == std::string::npos) continue;
      int64_t code = 0;
      if (!ParseInteger(item, code) || code < 1 || code >= Keyboard::kCodes) {
        Warn(path, lineNumber, "key code '" + item + "' is not 1..255; skipped");
        continue;
      }
      line.codes.push_back(static_cast<int32_t>(code));
    }
    lines_.push_back(std::move(line));
  }
  // stable_sort keeps file order among equal frames, so the later line for a frame is played last
  // and decides.
  std::stable_sort(lines_.begin(), lines_.end(),
                   [](const Line& a, const Line& b) { return a.frame < b.frame; });
}

void InputScript::Advance(int64_t frame, Keyboard& keyboard) {
  // next_ only moves forward: a frame below the last one plays nothing, and a jump plays each
  // skipped line in turn.
  for (; next_ < lines_.size() && lines_[next_].frame <= frame; ++next_) {
    const std::vector<int32_t>& codes = lines_[next_].codes;
    for (int32_t code = 1; code < Keyboard::kCodes; ++code) {
      if (keyboard.IsLive(code) && std::find(codes.begin(), codes.end(), code) == codes.end()) {
        keyboard.KeyUp(code);
      }
    }
    for (int32_t code : codes) keyboard.KeyDown(code);
  }
}

}  // namespace Selene::impl
