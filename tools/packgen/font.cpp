/*
 * Draws the four sheets of FontSheets. The 6x8 single-byte sheet comes from a hand-made text glyph
 * file. The 4x8 and two-byte sheets are rendered through FreeType from an 8x8 font, with iconv
 * turning each code page 932 byte sequence into the code point to look up. Each two-byte glyph is
 * drawn once as it is and once narrowed to six columns. A defined character that the font lacks
 * gets a small box in both two-byte sheets instead.
 */
#include "font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>

#include <array>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace packgen {
namespace {

const Rgba kInk = rgb(255, 255, 255);

using Bitmap8 = std::array<std::array<bool, 8>, 8>;

class Misaki {
 public:
  explicit Misaki(const std::string& path) {
    // The face is sized to 8 pixels, and any FreeType failure throws.
    if (FT_Init_FreeType(&lib_) || FT_New_Face(lib_, path.c_str(), 0, &face_) ||
        FT_Set_Pixel_Sizes(face_, 0, 8))
      throw std::runtime_error("cannot open font " + path);
  }
  ~Misaki() {
    FT_Done_Face(face_);
    FT_Done_FreeType(lib_);
  }
  // The 8x8 cell of a code point; false when the font has no glyph for it.
  bool Glyph(char32_t cp, Bitmap8& out) {
    out = {};
    const FT_UInt index = FT_Get_Char_Index(face_, cp);
    if (index == 0) return false;
    if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME))
      return false;
    const FT_Bitmap& bm = face_->glyph->bitmap;
    // bitmap_top is measured up from the baseline, so the baseline lands on row 6; pixels outside
    // the 8x8 cell are dropped.
    const int top = 6 - face_->glyph->bitmap_top, left = face_->glyph->bitmap_left;
    for (unsigned y = 0; y < bm.rows; ++y)
      for (unsigned x = 0; x < bm.width; ++x) {
        const int cx = left + static_cast<int>(x), cy = top + static_cast<int>(y);
        if (cx < 0 || cy < 0 || cx > 7 || cy > 7) continue;
        // Monochrome rows pack eight pixels per byte, most significant bit first, pitch bytes
        // apart.
        out[cy][cx] = (bm.buffer[y * bm.pitch + x / 8] >> (7 - x % 8)) & 1;
      }
    return true;
  }

 private:
  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
};

// Decodes one Shift-JIS (code page 932) character; 0 when it is not defined.
char32_t DecodeSjis(iconv_t cd, const std::string& bytes) {
  char in[4] = {};
  bytes.copy(in, 3);
  char32_t out[4] = {};
  char* ip = in;
  char* op = reinterpret_cast<char*>(out);
  size_t il = bytes.size(), ol = sizeof(out);
  // Resets the converter's shift state so that an earlier call cannot affect this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // A character counts only when every input byte was consumed; out[0] is its code point.
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return 0;
  return out[0];
}

void Draw(Image& img, int x, int y, const Bitmap8& g, int width) {
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < width; ++i)
      if (g[j][i]) img.Set(x + i, y + j, kInk);
}

// Squeezes a glyph drawn in columns 0..6 into columns 0..5 by merging the pair
// of neighbouring columns that differ least.
Bitmap8 Narrow(const Bitmap8& g) {
  int best = 0, bestCost = 1 << 30;
  for (int c = 0; c < 6; ++c) {
    int cost = 0;
    for (int y = 0; y < 8; ++y) cost += g[y][c] != g[y][c + 1];
    // Cost is the number of rows in which the two columns differ, times four, plus the pair's
    // distance from the middle. Identical columns 2 and 3 cost 1, while identical columns 0 and 1
    // cost 5.
    cost = cost * 4 + std::abs(2 * c + 1 - 6);  // prefer the middle on ties
    if (cost < bestCost) {
      bestCost = cost;
      best = c;
    }
  }
  Bitmap8 out{};
  for (int y = 0; y < 8; ++y) {
    int o = 0;
    for (int c = 0; c < 7; ++c) {
      // Column best takes in best+1 by OR, and the later columns move one left; column 7 is never
      // read.
      if (c == best + 1) continue;
      out[y][o++] = g[y][c] || (c == best && g[y][c + 1]);
    }
  }
  return out;
}

// A 6-row frame one pixel inside the cell.
void DrawBox(Image& img, int x, int y, int w) { img.FrameRect(x + 1, y + 1, w - 2, 6, kInk); }

void BuildSingle6(Image& img, const std::string& glyphFile) {
  std::ifstream in(glyphFile);
  if (!in) throw std::runtime_error("cannot read " + glyphFile);
  std::string line;
  // code starts at 31, so the first "= " line makes it 32. Up to seven rows follow each such line,
  // with '#' marking ink in the first five columns.
  int code = 31, row = -1;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == ';') continue;
    if (line.rfind("= ", 0) == 0) {
      ++code;
      row = 0;
      continue;
    }
    if (row < 0 || row >= 7) throw std::runtime_error("bad glyph file " + glyphFile);
    // 16 cells of 6 by 8 a row: code 90 is cell 58, at x 60, y 24 of the 96 by 32 sheet.
    const int x = ((code - 32) % 16) * 6, y = ((code - 32) / 16) * 8;
    for (int i = 0; i < 5 && i < static_cast<int>(line.size()); ++i)
      if (line[i] == '#') img.Set(x + i, y + row, kInk);
    ++row;
  }
  // The count must end at exactly 90, so the file holds 59 glyphs.
  if (code != 90) throw std::runtime_error("glyph file must define bytes 32..90");
}

}  // namespace

FontSheets BuildFontSheets(const std::string& glyphFile, const std::string& misakiTtf) {
  FontSheets s;
  BuildSingle6(s.single6, glyphFile);
  Misaki font(misakiTtf);
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv CP932 unavailable");

  // 4x8: ASCII and the half-width katakana of code page 932 from the font's
  // half-width glyphs.
  for (int c = 0x20; c < 0x100; ++c) {
    // Keeps 0x20..0x7E and 0xA1..0xDF; 'A' (0x41) lands at x 4, y 32.
    if (c == 0x7F || (c > 0x7E && c < 0xA1) || c > 0xDF) continue;
    const char32_t cp = DecodeSjis(cd, std::string(1, static_cast<char>(c)));
    Bitmap8 g;
    if (cp && font.Glyph(cp, g)) Draw(s.small4, (c % 16) * 4, (c / 16) * 8, g, 4);
  }

  // Two-byte sheets: every defined Shift-JIS character of the lead bytes
  // 0x81..0x9F and 0xE0..0xEA.
  for (int b1 = 0x81; b1 <= 0xEA; ++b1) {
    if (b1 > 0x9F && b1 < 0xE0) continue;
    for (int b2 = 0x40; b2 <= 0xFC; ++b2) {
      if (b2 == 0x7F) continue;
      std::string bytes{static_cast<char>(b1), static_cast<char>(b2)};
      const char32_t cp = DecodeSjis(cd, bytes);
      // Sequences iconv rejects stay blank, unlike the boxes drawn for glyphs the font lacks.
      if (!cp) continue;
      // Each lead byte fills two rows: 0x82 0xA0 goes to column 1, row 3, which is x 8 in the 8x8
      // sheet and x 6 in the 6x8 one.
      const int col = SjisColumn(b2), row = SjisRow(b1, b2);
      Bitmap8 g;
      if (font.Glyph(cp, g)) {
        Draw(s.sjis8, col * 8, row * 8, g, 8);
        Draw(s.sjis6, col * 6, row * 8, Narrow(g), 6);
      } else {
        DrawBox(s.sjis8, col * 8, row * 8, 8);
        DrawBox(s.sjis6, col * 6, row * 8, 6);
      }
    }
  }
  iconv_close(cd);
  return s;
}

}  // namespace packgen
