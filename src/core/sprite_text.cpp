/*
 * Draws bitmap-font text as one sprite per character. Each character code is mapped to a column
 * and row on a font sheet, and that cell is cut from the chosen texture slot. Render and RenderP
 * share one walk that splits the bytes into single- and two-byte characters. RenderFont4 walks the
 * bytes itself on a 16-column sheet that honours line feeds.
 */
#include "core/sprite_text.h"

#include <cmath>

namespace {

struct Glyph {
  int32_t column;
  int32_t row;
};

// A control byte (below the space) has no glyph on the sheet and is drawn as
// a space.
Glyph SingleByteGlyph(int32_t c) {
  // The sheet is 16 columns wide and starts at the space. For example 'A' (65) gives code 33,
  // which is column 1, row 2; a control byte maps to code 0, the space cell.
  const int32_t code = c < 32 ? 0 : c - 32;
  return Glyph{code % 16, code / 16};
}

Glyph DoubleByteGlyph(int32_t b1, int32_t b2) {
  // Each lead byte owns two rows, and trail bytes 159 and up take the second one. For example 130
  // and 160 give column 96 % 95 = 1 and row 260 - 258 + 1 = 3. Trail 64 is column 0, 158 is column
  // 94, and 159 wraps to column 0 on the second row.
  return Glyph{(b2 - 64) % 95, 2 * b1 - 258 + (b2 >= 159 ? 1 : 0)};
}

Selene::RectF Source(Glyph g, int32_t cellWidth, int32_t height) {
  return Selene::RectF{static_cast<float>(g.column * cellWidth), static_cast<float>(g.row * height),
                       static_cast<float>(cellWidth), static_cast<float>(height)};
}

// Walks `text` as single- and two-byte characters; `draw(first, second)` gets
// second = -1 for a single-byte character.
template <class Draw>
void ForEachCharacter(std::string_view text, Draw draw) {
  for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
    const int32_t c = static_cast<unsigned char>(text[i]);
    // Bytes up to 90 ('Z') stand alone, so any larger byte, lower-case letters included, is taken
    // as a lead byte.
    if (c <= 90) {
      draw(c, -1);
      continue;
    }
    // A lead byte with nothing after it is dropped, and the walk ends there.
    if (i + 1 >= text.size() || text[i + 1] == '\0') return;
    draw(c, static_cast<unsigned char>(text[++i]));
  }
}

}  // namespace

bool SpriteText::Drawing() const { return renderer_ != nullptr && renderer_->IsDrawing(); }

void SpriteText::Render(std::string_view text, float x, float y, const Selene::ColorF& color) {
  if (!Drawing()) return;
  // The glyph size is truncated, but the advance below is not. At size 1.5 with height 10 each
  // sprite is 9 × 15, while x moves by 9.0 each step and is rounded at each draw.
  const float w = std::trunc(size * 6.0f);
  const float hh = std::trunc(static_cast<float>(height) * size);
  const float ry = std::round(y);
  ForEachCharacter(text, [&](int32_t first, int32_t second) {
    const bool single = second < 0;
    const Glyph glyph = single ? SingleByteGlyph(first) : DoubleByteGlyph(first, second);
    renderer_->DrawSquare(Selene::RectF{std::round(x), ry, w, hh}, priority, color,
                          Source(glyph, 6, height), textures_[single ? 3 : 4], 0, 0,
                          Selene::AB_BLEND);
    x += size * 6.0f;
  });
}

void SpriteText::RenderP(std::string_view text, float x, float y, const Selene::ColorF& color) {
  if (!Drawing()) return;
  const float hh = static_cast<float>(height) * size;
  ForEachCharacter(text, [&](int32_t first, int32_t second) {
    const bool single = second < 0;
    const int32_t cell = single ? 6 : 8;
    // Single-byte glyphs use 6-pixel cells from slot 3, and two-byte glyphs use 8-pixel cells from
    // slot 5.
    const Glyph glyph = single ? SingleByteGlyph(first) : DoubleByteGlyph(first, second);
    const float w = size * static_cast<float>(cell);
    renderer_->DrawSquare(Selene::RectF{x, y, w, hh}, priority, color, Source(glyph, cell, height),
                          textures_[single ? 3 : 5], 0, 0, Selene::AB_BLEND);
    x += w;
  });
}

void SpriteText::RenderFont4(std::string_view text, float x, float y, const Selene::ColorF& color) {
  if (!Drawing()) return;
  const float startX = x;
  const float lineHeight = static_cast<float>(height) * size;
  for (const char ch : text) {
    const int32_t c = static_cast<unsigned char>(ch);
    if (c == 0) return;
    if (c == '\n') {
      x = startX;
      y += lineHeight;
      continue;
    }
    renderer_->DrawSquare(Selene::RectF{x, y, size * 4.0f, lineHeight}, priority, color,
                          Source(Glyph{c % 16, c / 16}, 4, height), textures_[6], 0, 0,
                          Selene::AB_BLEND);
    x += size * 4.0f;
  }
}
