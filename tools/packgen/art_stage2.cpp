// The enemies and bosses of stage 2, the snow field: icy blues with dark
// outlines, so that they stand apart from the bullets' white cores.
//   enemy sheet, y 80..111: jewels (blue, purple, green), the drifters
//   facing left and right, the snowball and the bit core, the bit, the
//   falling and the hanging icicle, the crystal; y 112..159: Pelko.
//   background-object sheet, y 160..239: Tuvro.
#include <cmath>
#include <vector>

#include "art_common.h"
#include "enemy_art.h"

namespace packgen {

namespace {

constexpr Rgba kIce = rgb(170, 225, 255);
constexpr Rgba kIceDeep = rgb(70, 130, 210);
constexpr Rgba kFrost = rgb(225, 245, 255);

// A gem of 16 by 16 at (x, y); the second frame's glint sits lower.
void Jewel(Image& img, int x, int y, Rgba c, int frame) {
  Diamond(img, x + 8, y + 8, 6, 7, Mix(c, kInk, 0.2));
  img.FillPolygon({{x + 8.0, y + 1.0}, {x + 14.0, y + 8.0}, {x + 8.0, y + 8.0}},
                  Mix(c, kWhite, 0.35));
  img.FillRect(x + 6, y + 4 + 3 * frame, 2, 2, kWhite);
  img.Outline(x, y, 16, 16, kInk);
}

// A snow sprite of 24 by 24 facing left or right, wings up or down.
void Drifter(Image& img, int x, int y, bool left, int frame) {
  const double s = left ? -1 : 1;
  const double cx = x + 12, cy = y + 13;
  const double lift = frame == 0 ? -4 : 1;
  for (int side = -1; side <= 1; side += 2) {
    img.FillPolygon(
        {{cx + side * 2.0, cy - 1}, {cx + side * 10.0, cy - 6 + lift}, {cx + side * 9.0, cy + 3}},
        Fade(kIce, 0.85));
  }
  img.FillPolygon({{cx - 5, cy + 9}, {cx + 5, cy + 9}, {cx + 3, cy}, {cx - 3, cy}}, kIceDeep);
  img.FillCircle(cx, cy - 4, 4.5, kSkin);
  img.FillPolygon({{cx - 5, cy - 5}, {cx + 5, cy - 5}, {cx + 3, cy - 10}, {cx - 3, cy - 10}},
                  kFrost);
  img.FillRect(static_cast<int>(cx + s * 2 - (left ? 1 : 0)), static_cast<int>(cy - 4), 1, 2, kInk);
  img.Outline(x, y, 24, 24, kInk);
}

// A round body of 32 by 32 with a face: the snowball (light) or the bit
// core (steel with a glowing ring).
void Ball(Image& img, int x, int y, bool core, int frame) {
  const double cx = x + 16, cy = y + 16;
  if (core) {
    img.FillCircle(cx, cy, 12, rgb(90, 100, 140));
    img.Ring(cx, cy, 12, 2, frame == 0 ? kIce : kIceDeep);
    img.FillCircle(cx, cy, 5, frame == 0 ? rgb(120, 220, 255) : rgb(80, 160, 230));
    img.FillCircle(cx - 1.5, cy - 1.5, 1.5, kWhite);
  } else {
    img.FillCircle(cx, cy, 12, kFrost);
    img.FillCircle(cx + 3, cy + 3, 9, Mix(kFrost, kIceDeep, 0.25));
    img.FillRect(x + 10, y + 12 + frame, 3, 4, kInk);
    img.FillRect(x + 19, y + 12 + frame, 3, 4, kInk);
    img.FillRect(x + 13, y + 20, 6, 2, rgb(90, 60, 120));
  }
  img.Outline(x, y, 32, 32, kInk);
}

// The bit: a small cross turned by frame * 22.5 degrees.
void Bit(Image& img, int x, int y, int frame) {
  const double a = frame * kPi / 8, cx = x + 8, cy = y + 8;
  std::vector<Point> pts;
  for (int k = 0; k < 8; ++k) {
    const double r = k % 2 == 0 ? 6.5 : 3;
    const double t = a + k * kPi / 4;
    pts.push_back({cx + r * std::sin(t), cy - r * std::cos(t)});
  }
  img.FillPolygon(pts, kIceDeep);
  img.FillCircle(cx, cy, 2.5, kIce);
  img.Outline(x, y, 16, 16, kInk);
}

// An icicle of 16 by 32, point down; hanging ones wear a cap of snow.
void Icicle(Image& img, int x, int y, bool hanging) {
  img.FillPolygon({{x + 3.0, y + 4.0}, {x + 13.0, y + 4.0}, {x + 8.0, y + 31.0}}, kIce);
  img.FillPolygon({{x + 8.0, y + 4.0}, {x + 13.0, y + 4.0}, {x + 8.0, y + 31.0}}, kIceDeep);
  img.Line(x + 6, y + 7, x + 7.5, y + 24, kFrost);
  if (hanging) {
    img.FillCircle(x + 8, y + 4, 4.5, kFrost);
    img.FillCircle(x + 5, y + 5, 2.5, kFrost);
    img.FillCircle(x + 11, y + 5, 2.5, kFrost);
  }
  img.Outline(x, y, 16, 32, kInk);
}

// The crystal: a six-sided violet prism with a glint that moves.
void Crystal(Image& img, int x, int y, int frame) {
  const double cx = x + 16, cy = y + 16;
  const Rgba violet = rgb(190, 120, 240);
  img.FillPolygon({{cx, cy - 13},
                   {cx + 9, cy - 6},
                   {cx + 9, cy + 6},
                   {cx, cy + 13},
                   {cx - 9, cy + 6},
                   {cx - 9, cy - 6}},
                  violet);
  img.FillPolygon({{cx, cy - 13}, {cx + 9, cy - 6}, {cx, cy}, {cx - 9, cy - 6}},
                  Mix(violet, kWhite, 0.4));
  img.FillPolygon({{cx, cy}, {cx + 9, cy + 6}, {cx, cy + 13}}, Mix(violet, kInk, 0.35));
  img.FillRect(x + 11 + 6 * frame, y + 8 + 4 * frame, 2, 2, kWhite);
  img.Outline(x, y, 32, 32, kInk);
}

// Pelko, 48 by 48: a hooded girl in a blue cloak that flutters.
void Pelko(Image& img, int x, int y, int frame) {
  const double cx = x + 24;
  const double flap = frame == 0 ? 0 : 3;
  img.FillPolygon({{cx - 6, y + 18.0},
                   {cx + 6, y + 18.0},
                   {cx + 17 + flap, y + 44.0},
                   {cx, y + 40.0},
                   {cx - 17 - flap, y + 44.0}},
                  kIceDeep);
  img.FillPolygon({{cx - 4, y + 22.0}, {cx + 4, y + 22.0}, {cx + 7, y + 40.0}, {cx - 7, y + 40.0}},
                  kFrost);
  img.FillCircle(cx, y + 14, 10, rgb(120, 170, 240));
  img.FillCircle(cx, y + 15, 7, kSkin);
  img.FillRect(static_cast<int>(cx) - 4, y + 14, 2, 3, kInk);
  img.FillRect(static_cast<int>(cx) + 2, y + 14, 2, 3, kInk);
  img.FillPolygon({{cx - 9, y + 9.0}, {cx + 9, y + 9.0}, {cx, y + 2.0}}, kFrost);
  img.Outline(x, y, 48, 48, kInk);
}

// Tuvro, 80 by 80: a frost giant's head and shoulders, horns of ice, eyes
// that glow brighter in the second frame.
void Tuvro(Image& img, int x, int y, int frame) {
  const double cx = x + 40;
  img.FillPolygon({{cx - 36, y + 70.0},
                   {cx - 26, y + 44.0},
                   {cx + 26, y + 44.0},
                   {cx + 36, y + 70.0},
                   {cx, y + 78.0}},
                  rgb(60, 90, 150));
  img.FillCircle(cx, y + 38, 20, rgb(110, 160, 220));
  img.FillPolygon({{cx - 14, y + 24.0}, {cx - 30, y + 2.0}, {cx - 8, y + 18.0}}, kIce);
  img.FillPolygon({{cx + 14, y + 24.0}, {cx + 30, y + 2.0}, {cx + 8, y + 18.0}}, kIce);
  img.FillPolygon({{cx - 16, y + 44.0}, {cx + 16, y + 44.0}, {cx, y + 62.0}}, kFrost);
  const Rgba eye = frame == 0 ? rgb(120, 240, 255) : rgb(230, 255, 255);
  img.FillRect(static_cast<int>(cx) - 11, y + 34, 7, 3, eye);
  img.FillRect(static_cast<int>(cx) + 5, y + 34, 7, 3, eye);
  img.FillRect(static_cast<int>(cx) - 5, y + 46, 10, 2, kInk);
  img.Outline(x, y, 80, 80, kInk);
}

}  // namespace

void DrawStage2Enemies(Image& chars1, Image& bgobj) {
  const Rgba jewels[3] = {rgb(80, 150, 255), rgb(190, 100, 240), rgb(80, 210, 120)};
  for (int k = 0; k < 3; ++k)
    for (int f = 0; f < 2; ++f) Jewel(chars1, 32 * k + 16 * f, 80, jewels[k], f);
  for (int f = 0; f < 2; ++f) {
    Drifter(chars1, 96 + 24 * f, 80, true, f);
    Drifter(chars1, 144 + 24 * f, 80, false, f);
    Ball(chars1, 192 + 32 * f, 80, false, f);
    Ball(chars1, 256 + 32 * f, 80, true, f);
    Crystal(chars1, 416 + 32 * f, 80, f);
    Pelko(chars1, 48 * f, 112, f);
    Tuvro(bgobj, 80 * f, 160, f);
  }
  for (int f = 0; f < 4; ++f) Bit(chars1, 320 + 16 * f, 80, f);
  Icicle(chars1, 384, 80, false);
  Icicle(chars1, 400, 80, true);
}

}  // namespace packgen
