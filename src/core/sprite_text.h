// Bitmap-font text, one sprite per character, from the font textures in
// texture slots 3 to 6. Texts are bytes: a byte up to 90 is one
// character (a control byte below 32 draws as a space), a larger byte starts
// a two-byte Shift-JIS character (so texts use upper case only). A text stops
// at its end, at a NUL byte, or at a first byte with no second byte after it.
// In a frame the renderer does not draw, the drawing calls return at once.
#pragma once

#include <cstdint>
#include <string_view>

#include "selene/Selene.h"

class SpriteText {
 public:
  // Draws through `renderer` with the textures of the slot array `textures`
  // (read at each draw, so a reloaded slot is seen).
  SpriteText(int32_t height, int32_t priority, Selene::ISpriteRenderer* renderer,
             Selene::ITexture* const* textures)
      : height(height), priority(priority), renderer_(renderer), textures_(textures) {}

  // 6-pixel cells (slots 3 and 4); positions rounded to whole pixels, glyph
  // size truncated; every character advances size × 6.
  void Render(std::string_view text, float x, float y, const Selene::ColorF& color);
  // As Render, unrounded; two-byte characters from slot 5 in 8-pixel cells
  // advancing size × 8.
  void RenderP(std::string_view text, float x, float y, const Selene::ColorF& color);
  // The small 4-pixel font of slot 6 (any byte but the line feed, which starts
  // a new line below the first character).
  void RenderFont4(std::string_view text, float x, float y, const Selene::ColorF& color);

  float size = 1.0f;  // scale of every glyph
  int32_t height;     // glyph cell height in the font textures
  int32_t priority;   // priority of the glyph sprites

 private:
  bool Drawing() const;

  Selene::ISpriteRenderer* renderer_;
  Selene::ITexture* const* textures_;
};
