// The four bitmap-font sheets of the pack: 6x8 single-byte (bytes 32..90),
// 6x8 and 8x8 two-byte Shift-JIS sheets, and the 4x8 sheet of bytes 0..255.
#pragma once

#include <string>

#include "image.h"

namespace packgen {

struct FontSheets {
  Image single6{96, 32};
  Image sjis6{570, 1696};
  Image sjis8{760, 1696};
  Image small4{64, 128};
};

// glyphFile: the hand-made 6x8 glyphs; misakiTtf: the 8x8 Japanese font.
FontSheets BuildFontSheets(const std::string& glyphFile, const std::string& misakiTtf);

// Cell of a Shift-JIS character in the two-byte sheets (column, row).
inline int SjisColumn(int b2) { return (b2 - 64) % 95; }
inline int SjisRow(int b1, int b2) { return 2 * b1 - 258 + (b2 >= 159 ? 1 : 0); }

}  // namespace packgen
