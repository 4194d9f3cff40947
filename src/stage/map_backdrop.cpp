/*
 * Draws two backgrounds that depend only on the frame counter: the pair of rotating squares and
 * the tutorial's stripes. Fade turns the frame into an alpha scale and BaseColours into the two
 * squares' base colours. Centred places each square on the 256 by 240 field, and
 * DrawRotatingSquares adds small sine wobbles before handing both squares to the sprite renderer.
 * DrawTutorialStripes needs only the renderer and the frame.
 */
#include "stage/map_backdrop.h"

#include <cmath>

#include "core/draw_layers.h"
#include "core/math.h"

namespace {

constexpr int32_t kSquarePriority = 7;

struct Rgb {
  float r, g, b;
};

// Fades in over 1200 frames, out to 0.3 between 4800 and 5400.
float Fade(int32_t f) {
  // Both ends meet their neighbours: frame 600 gives 0.5, frame 5100 gives 300 * 0.7 / 600 + 0.3 =
  // 0.65, and 4800 and 5400 give 1.0 and 0.3.
  if (f < 1200) return static_cast<float>(f) / 1200.0f;
  if (f > 5400) return 0.3f;
  if (f > 4800) return static_cast<float>(5400 - f) * 0.7f / 600.0f + 0.3f;
  return 1.0f;
}

// Blue until frame 1200, warm after 2400, a straight shift between.
void BaseColours(int32_t f, Rgb* a, Rgb* b) {
  if (f < 1200) {
    *a = {0.2f, 0.3f, 0.8f};
    *b = {0.1f, 0.25f, 0.7f};
  } else if (f <= 2400) {
    // At frame 1800, t is 0.5 and a is {0.55, 0.465, 0.675}; at t = 1 both colours equal the warm
    // values below, so the shift has no jump.
    const float t = static_cast<float>(f - 1200) / 1200.0f;
    *a = {0.2f + 0.7f * t, 0.3f + 0.33f * t, 0.8f - 0.25f * t};
    *b = {0.1f + 0.75f * t, 0.25f + 0.35f * t, 0.7f - 0.2f * t};
  } else {
    *a = {0.9f, 0.63f, 0.55f};
    *b = {0.85f, 0.6f, 0.5f};
  }
}

// A square of side `size` centred on the field.
Selene::RectF Centred(float size) {
  // A square larger than the field gets a negative origin, for example size 530 gives (-137,
  // -145).
  return {(256.0f - size) / 2.0f, (240.0f - size) / 2.0f, size, size};
}

}  // namespace

void DrawRotatingSquares(Selene::ISpriteRenderer& sprites, Selene::ITexture* sheet, int32_t frame) {
  const auto f = static_cast<float>(frame);
  // sizeA swings between 380 and 680 and sizeB between 380 and 740, so neither square is ever
  // smaller than the field.
  const float sizeA = std::sin(f / 140.0f) * 150.0f + 530.0f;
  const float sizeB = std::cos(f / 133.0f) * 180.0f + 560.0f;
  // A makes one turn every 480 frames in the negative direction, and B one turn every 780 frames
  // the other way.
  const float angleA = -f * 2.0f * kPi / 480.0f;
  const float angleB = f * 2.0f * kPi / 780.0f;
  const float k = Fade(frame);
  Rgb a, b;
  BaseColours(frame, &a, &b);
  // Every other frame (shifted by one between the two) the alpha pulses up.
  const auto p = static_cast<float>((frame + 1) / 2 % 2);
  // p is 1 on frames 1, 2, 5, 6 and so on, and q on frames 2, 3, 6, 7, so each raises its square's
  // alpha from 0.6 by up to 0.1 for two frames out of four, one frame apart.
  const auto q = static_cast<float>(frame / 2 % 2);
  const Selene::ColorF colourA{a.r + 0.1f * std::sin(f / 31.0f), a.g + 0.1f * std::sin(f / 17.0f),
                               a.b + 0.1f * std::sin(f / 23.0f),
                               (0.6f + p * (0.05f * std::sin(f / 30.0f) + 0.05f)) * k};
  const Selene::ColorF colourB{b.r + 0.1f * std::cos(f / 33.0f), b.g + 0.1f * std::cos(f / 19.0f),
                               b.b + 0.1f * std::cos(f / 27.0f),
                               (0.6f + q * (0.05f * std::sin(-f / 33.0f) + 0.05f)) * k};
  // Both squares use the same 128 by 128 cell of the sheet.
  const Selene::RectF src{256.0f, 0.0f, 128.0f, 128.0f};
  const Selene::Point2DF centre{0.0f, 0.0f};
  sprites.DrawSquareRotate(Centred(sizeA), kSquarePriority, colourA, src, sheet, 1, 0,
                           Selene::AB_BLEND, angleA, centre);
  sprites.DrawSquareRotate(Centred(sizeB), kSquarePriority, colourB, src, sheet, 1, 0,
                           Selene::AB_BLEND, angleB, centre);
}

void DrawTutorialStripes(Selene::ISpriteRenderer& sprites, int32_t frame) {
  // c runs from 0.075 to 0.175 and b from 0.21 to 0.37, so the fill stays blue-dominant.
  const float s = std::sin(static_cast<float>(frame) / 15.0f);
  const float c = 0.05f * s + 0.025f + 0.1f;
  const float b = 0.08f * s + 0.04f + 0.25f;
  sprites.FillRect({0.0f, 0.0f, 256.0f, 240.0f}, PRIORITY_BG, {c, c, b, 0.65f}, Selene::AB_BLEND);
  const Selene::ColorF line{c, c, 2.0f * b, 0.65f};
  // top runs from 0 to 39, so the lowest of the six lines lies at 239 at most; frame 50 puts them
  // at 25, 65, ..., 225.
  const int32_t top = frame / 2 % 40;
  for (int32_t k = 0; k < 6; ++k) {
    sprites.FillRect({0.0f, static_cast<float>(top + 40 * k), 256.0f, 1.0f}, PRIORITY_BG, line,
                     Selene::AB_BLEND);
  }
  for (int32_t k = 0; k < 6; ++k) {
    // Integer division puts the lines at x 0, 42, 85, 128, 170 and 213, with none at the right
    // edge.
    sprites.FillRect({static_cast<float>(256 * k / 6), 0.0f, 1.0f, 240.0f}, PRIORITY_BG, line,
                     Selene::AB_BLEND);
  }
}
