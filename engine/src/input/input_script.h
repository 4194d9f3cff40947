// The scripted keyboard of QV_INPUT_SCRIPT. Each line "FRAME CODE[,CODE...]"
// names the keys held from that frame until the next line; a line with no
// codes releases every key; lines starting with '#' are comments. Lines are
// applied in frame order (a later line wins within one frame). Unreadable
// lines and codes outside 1..255 are reported on standard error and skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Selene::impl {

class Keyboard;

class InputScript {
 public:
  // Reads the file; a file that cannot be read is reported and holds nothing.
  explicit InputScript(const std::string& path);

  // Plays every line up to `frame` not played yet into the keyboard as
  // key-ups and key-downs, the new keys in the order the line names them.
  void Advance(int64_t frame, Keyboard& keyboard);

 private:
  struct Line {
    int64_t frame = 0;
    std::vector<int32_t> codes;
  };
  std::vector<Line> lines_;  // sorted by frame
  size_t next_ = 0;
};

}  // namespace Selene::impl
