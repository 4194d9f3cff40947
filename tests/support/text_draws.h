// Finding a text among the draws a scene made on the recording sprite
// renderer: the glyph draws the text drawer makes for a text are drawn by a
// second text drawer like the game's into a renderer of their own, then
// looked for as one unbroken run among the scene's draws.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/game.h"
#include "core/sprite_text.h"
#include "fake_engine.h"

namespace text_draws {

enum class Font { kRender, kRenderP };

// How a text is drawn: the drawer's size and priority, and its colour.
struct Style {
  float size = 1.0f;
  int32_t priority = 16;
  Selene::ColorF color{1.0f, 1.0f, 1.0f, 1.0f};
};

// The glyph draws of `text` at (x, y) by the game's text drawer in `style`.
inline std::vector<fake::SpriteCall> Glyphs(Font font, std::string_view text, float x, float y,
                                            const Style& style) {
  Game& game = Game::Instance();
  fake::RecordingSprites own;
  SpriteText drawer(game.spriteText->height, style.priority, &own, game.textures);
  drawer.size = style.size;
  if (font == Font::kRender) {
    drawer.Render(text, x, y, style.color);
  } else {
    drawer.RenderP(text, x, y, style.color);
  }
  return own.calls;
}

inline bool SameDraw(const fake::SpriteCall& a, const fake::SpriteCall& b) {
  auto same = [](const auto& p, const auto& q) { return std::memcmp(&p, &q, sizeof p) == 0; };
  return a.fill == b.fill && same(a.dst, b.dst) && a.priority == b.priority &&
         same(a.color, b.color) && same(a.src, b.src) && a.texture == b.texture &&
         a.blend == b.blend && a.filter == b.filter && a.quad == b.quad;
}

// Whether `run` comes in `calls` as consecutive draws.
inline bool ContainsRun(const std::vector<fake::SpriteCall>& calls,
                        const std::vector<fake::SpriteCall>& run) {
  if (run.empty()) return true;
  for (size_t start = 0; start + run.size() <= calls.size(); ++start) {
    size_t i = 0;
    while (i < run.size() && SameDraw(calls[start + i], run[i])) ++i;
    if (i == run.size()) return true;
  }
  return false;
}

// The texts of `calls` for a failure message, a line "x,y size N: TEXT" for
// each run of glyphs; a glyph that is not a 6-pixel single-byte one shows
// as "?".
inline std::string Describe(const std::vector<fake::SpriteCall>& calls) {
  std::string out;
  float nextX = -1.0f, lastY = -1.0f;
  for (const fake::SpriteCall& c : calls) {
    if (c.fill || c.quad || c.src.w <= 0.0f || c.src.h <= 0.0f) continue;
    const int32_t column = static_cast<int32_t>(c.src.x / c.src.w);
    const int32_t row = static_cast<int32_t>(c.src.y / c.src.h);
    const char ch = c.src.w == 6.0f ? static_cast<char>(32 + column + 16 * row) : '?';
    if (c.dst.x != nextX || c.dst.y != lastY) {
      char head[64];
      std::snprintf(head, sizeof head, "\n%g,%g size %g: ", c.dst.x, c.dst.y, c.dst.h / c.src.h);
      out += head;
    }
    out += ch;
    nextX = c.dst.x + c.dst.w;
    lastY = c.dst.y;
  }
  return out;
}

}  // namespace text_draws
