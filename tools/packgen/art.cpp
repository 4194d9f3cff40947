#include "art.h"

#include "art_common.h"
#include "enemy_art.h"

#include <cmath>
#include <string>
#include <utility>

namespace packgen {
namespace {

// ---------------------------------------------------------------- slot 0

// Enemy bullets: one row per colour (Y R B P G) from y 320, rows 36 apart.
Image Chars1() {
  Image img(512, 512);
  for (int c = 0; c < 5; ++c) {
    const int y = 320 + 36 * c;
    const Rgba rim = kBulletRim[c];
    RoundBullet(img, 4, y + 4, 4, rim);   // 1: 8x8 at (0, y)
    RoundBullet(img, 16, y + 6, 6, rim);  // 2: 12x12 at (10, y)
    // 3: a four-pointed star, 12x12 at (24, y)
    img.FillPolygon({{30, y + 0.0},
                     {32, y + 4.0},
                     {36, y + 6.0},
                     {32, y + 8.0},
                     {30, y + 12.0},
                     {28, y + 8.0},
                     {24, y + 6.0},
                     {28, y + 4.0}},
                    rim);
    img.FillCircle(30, y + 6, 2, kWhite);
    img.Outline(24, y, 12, 12, Mix(rim, kInk, 0.5));
    RoundBullet(img, 46, y + 8, 8, rim);  // L: 16x16 at (38, y)
    // LL: 32x32 at (56, y), a large orb with a ring
    img.Disc(72, y + 16, 16, [rim](double d) {
      if (d > 0.9) return Mix(rim, kInk, 0.4);
      if (d > 0.6) return rim;
      if (d > 0.5) return Mix(rim, kWhite, 0.5);
      return Mix(kWhite, rim, d * 0.5);
    });
    // A0: 10x14 arrowhead pointing up at (90, y)
    img.FillPolygon({{95, y + 0.0}, {100, y + 13.0}, {95, y + 10.0}, {90, y + 13.0}}, rim);
    img.FillPolygon({{95, y + 3.0}, {97, y + 9.0}, {93, y + 9.0}}, kWhite);
    // Short laser: 8x16 beam segment at (102, y)
    for (int i = 0; i < 8; ++i) {
      const double d = std::fabs(i + 0.5 - 4) / 4;
      img.FillRect(102 + i, y, 1, 16, d < 0.35 ? kWhite : Fade(rim, 1.2 - d));
    }
    // K0: 8x16 kunai pointing up at (112, y)
    img.FillPolygon({{116, y + 0.0}, {119, y + 7.0}, {116, y + 10.0}, {113, y + 7.0}}, rim);
    img.FillRect(115, y + 10, 2, 5, Mix(rim, kInk, 0.3));
    img.FillCircle(116, y + 14.5, 1.5, rim);
    img.Line(116, y + 2, 116, y + 7, kWhite);
    RoundBullet(img, 125, y + 3, 3, rim);  // S0: 6x6 at (122, y)
  }
  // Icicle (8x28, pointing up), cube (12x12), magic orb (16x16).
  img.FillPolygon({{144, 320.0}, {148, 334.0}, {147, 348.0}, {141, 348.0}, {140, 334.0}},
                  rgb(170, 230, 255));
  img.FillPolygon({{144, 324.0}, {145.5, 334.0}, {144, 346.0}, {142.5, 334.0}}, kWhite);
  img.FillRect(151, 321, 10, 10, kBulletRim[2]);
  img.FillRect(151, 321, 10, 3, rgb(180, 210, 255));
  img.FillRect(158, 321, 3, 10, rgb(30, 60, 160));
  img.FrameRect(150, 320, 12, 12, kInk);
  img.Disc(172, 328, 8, [](double d) {
    if (d > 0.85) return kBulletRim[3];
    if (d > 0.7) return rgb(40, 10, 60);
    return d < 0.3 ? kWhite : Mix(kWhite, kBulletRim[3], d);
  });
  return img;
}

// ---------------------------------------------------------------- slot 1

void PointItem(Image& img, int x, int y, int frame) {
  // A gold gem turning: the width follows the frame.
  const double w = 5.5 * std::fabs(std::cos(frame * kPi / 4)) + 1.5;
  Diamond(img, x + 6, y + 6, w, 5.5, kItemGold);
  Diamond(img, x + 6, y + 5, w * 0.5, 3, rgb(255, 250, 200));
  img.Outline(x, y, 12, 12, rgb(120, 60, 0));
}

void PanelFrame(Image& img) {
  // Side panel 64x240 at (448, 0): dark slate with an inset border; the
  // bottom 64 pixels hold the face window or the marker.
  for (int y = 0; y < 240; ++y)
    for (int x = 448; x < 512; ++x) {
      const double t = y / 240.0;
      Rgba c = Mix(rgb(34, 26, 58), rgb(18, 14, 34), t);
      if (((x + y) & 7) == 0) c = Mix(c, rgb(60, 48, 96), 0.5);
      img.Set(x, y, c);
    }
  img.FillRect(448, 0, 2, 240, rgb(120, 100, 170));
  img.FillRect(450, 0, 1, 240, rgb(60, 48, 96));
  img.FrameRect(451, 1, 60, 238, rgb(80, 64, 120));
  // Separators under the score block and above the face window.
  img.FillRect(452, 44, 58, 1, rgb(90, 74, 140));
  img.FillRect(452, 172, 58, 1, rgb(90, 74, 140));
  // Gauge groove under "BOMB" (the gauge frame effect sits on it).
  img.FillRect(460, 86, 52, 12, rgb(12, 8, 22));
}

void Marker(Image& img, int y, const std::string& text, Rgba colour) {
  for (int j = 0; j < 64; ++j)
    for (int i = 0; i < 64; ++i)
      img.Set(448 + i, y + j, Mix(rgb(20, 14, 36), Mix(colour, kInk, 0.7), j / 64.0));
  img.FrameRect(448, y, 64, 64, colour);
  img.FrameRect(450, y + 2, 60, 60, Mix(colour, kInk, 0.5));
  const int w = static_cast<int>(text.size()) * 12 - 2;
  Label(img, text, 448 + (64 - w) / 2 + 1, y + 26, 2, kInk);
  Label(img, text, 448 + (64 - w) / 2, y + 25, 2, colour);
}

Image Chars2() {
  Image img(512, 512);
  for (int f = 0; f < 4; ++f) PointItem(img, 12 * f, 0, f);  // 61: (0,0) 12x12 x4
  Diamond(img, 4, 20, 3.5, 3.5, kItemBlue);                  // 62: (0,16) 8x8
  img.Set(3, 19, kWhite);
  img.Outline(0, 16, 8, 8, rgb(0, 60, 120));
  Diamond(img, 20, 20, 3.5, 3.5, rgb(140, 255, 140));  // 63: (16,16) 8x8
  img.Set(19, 19, kWhite);
  img.Outline(16, 16, 8, 8, rgb(0, 90, 30));
  // 64: option item (0,28) 16x16: a green orb with an "O".
  RoundBullet(img, 8, 36, 7, rgb(80, 200, 120));
  Letter(img, 'O', 6, 33, 1, kInk);
  // 65: extend (20,28) 16x16: a pink candy.
  img.FillCircle(28, 36, 5.5, rgb(255, 110, 170));
  img.FillPolygon({{20, 32.0}, {23, 36.0}, {20, 40.0}}, rgb(255, 180, 210));
  img.FillPolygon({{36, 32.0}, {33, 36.0}, {36, 40.0}}, rgb(255, 180, 210));
  img.Line(25, 34, 31, 38, kWhite);
  img.Outline(20, 28, 16, 16, rgb(110, 20, 60));
  // 74: life icon (0,48) 10x10: a red heart-like drop.
  img.FillCircle(3, 52, 2.6, rgb(255, 80, 100));
  img.FillCircle(7, 52, 2.6, rgb(255, 80, 100));
  img.FillPolygon({{0.5, 53.0}, {9.5, 53.0}, {5, 58.0}}, rgb(255, 80, 100));
  img.Set(3, 51, kWhite);
  img.Outline(0, 48, 10, 10, kInk);
  // 101..103: bomb gauge frames (0,64), (0,80), (0,96) 44x12.
  const Rgba frames[3] = {rgb(200, 200, 220), rgb(120, 255, 140), rgb(255, 220, 90)};
  for (int k = 0; k < 3; ++k) {
    img.FrameRect(0, 64 + 16 * k, 44, 12, frames[k]);
    img.FrameRect(1, 65 + 16 * k, 42, 10, Fade(Mix(frames[k], kInk, 0.5), 0.8));
  }
  // 104: bomb gauge bar (48,64) 41x10, green with a light top.
  for (int j = 0; j < 10; ++j)
    img.FillRect(48, 64 + j, 41, 1, Mix(rgb(170, 255, 170), rgb(30, 150, 60), j / 9.0));
  // 105: boss life gauge frame (0,112) 72x8; 106: boss life bar (0,124) 67x4.
  img.FrameRect(0, 112, 72, 8, rgb(255, 200, 200));
  for (int j = 0; j < 4; ++j)
    img.FillRect(0, 124 + j, 67, 1, Mix(rgb(255, 200, 120), rgb(220, 40, 40), j / 3.0));
  PanelFrame(img);
  Marker(img, 240, "MILD", rgb(120, 230, 160));
  Marker(img, 304, "EX", rgb(255, 120, 120));
  return img;
}

// ---------------------------------------------------------------- slot 2

Image Explosion() {
  Image img(256, 384);
  // Laser sheet, colour order R B P G Y.
  const Rgba laser[5] = {kBulletRim[1], kBulletRim[2], kBulletRim[3], kBulletRim[4], kBulletRim[0]};
  for (int i = 0; i < 5; ++i) {
    Glow(img, 23 + 20 * i + 10, 16, 10, 10, Mix(laser[i], kWhite, 0.3));
    Glow(img, 23 + 20 * i + 10, 16, 4, 4, kWhite);
    const int x = 124 + 19 * i;
    for (int col = 0; col < 19; ++col) {
      const double d = std::fabs(col + 0.5 - 9.5) / 9.5;
      const Rgba c =
          d < 0.25 ? kWhite : Fade(Mix(laser[i], kWhite, 0.35 * (1 - d)), std::pow(1 - d, 0.7));
      for (int row = 27; row < 45; ++row) {
        // Rows 27..32 fade in towards the tip; 33..44 are the steady beam.
        const double k = row < 33 ? (row - 27 + 0.5) / 6.0 : 1.0;
        img.Set(x + col, row, Fade(c, k));
      }
    }
  }
  // Glows of the bullet shapes 1, 2, 3, L, LL, A0 (white; tinted in play).
  Glow(img, 6, 54, 6, 6);
  Glow(img, 20, 56, 8, 8);
  Glow(img, 36, 56, 8, 8);
  Glow(img, 56, 60, 12, 12);
  Glow(img, 90, 70, 22, 22);
  Glow(img, 119, 58, 7, 10);
  // 66 explosion (0,96) 32x32 x6.
  for (int f = 0; f < 6; ++f) {
    const double t = f / 5.0;
    const double cx = 32 * f + 16, cy = 112;
    img.Disc(cx, cy, 6 + 9 * t, [t](double d) {
      const Rgba hot = Mix(rgb(255, 255, 220), rgb(255, 140, 40), t);
      return Fade(Mix(hot, rgb(140, 30, 20), d), (1 - t * 0.8) * (1 - d * 0.5));
    });
    if (f > 1) img.Ring(cx, cy, 8 + 7 * t, 2, Fade(rgb(255, 220, 160), 1 - t));
  }
  // 67 hit (0,128) 16x16 x4: a white star shrinking.
  for (int f = 0; f < 4; ++f) {
    const double s = 7 - 1.5 * f;
    const double cx = 16 * f + 8, cy = 136;
    img.FillPolygon({{cx, cy - s},
                     {cx + 1.5, cy - 1.5},
                     {cx + s, cy},
                     {cx + 1.5, cy + 1.5},
                     {cx, cy + s},
                     {cx - 1.5, cy + 1.5},
                     {cx - s, cy},
                     {cx - 1.5, cy - 1.5}},
                    Fade(kWhite, 1 - f * 0.2));
  }
  // 68 flash (64,128) 32x32 x5: an expanding ring.
  for (int f = 0; f < 5; ++f)
    img.Ring(64 + 32 * f + 16, 144, 4 + 2.8 * f, 2.5, Fade(rgb(200, 255, 220), 1 - f * 0.18));
  // 69 flash2 (0,160) 24x24 x6: a bright burst.
  for (int f = 0; f < 6; ++f)
    Glow(img, 24 * f + 12, 172, 11 - f * 1.3, 11 - f * 1.3,
         Mix(kWhite, rgb(255, 200, 120), f / 5.0));
  // 70 flash3 (144,160), 72 flashs (200,160), 73 flashs2 (144,170): 8x8 x4
  // sparks; 71 flash4 (176,160) 6x6 x4.
  for (int f = 0; f < 4; ++f) {
    Glow(img, 144 + 8 * f + 4, 164, 4 - 0.6 * f, 4 - 0.6 * f, rgb(220, 255, 200));
    Glow(img, 176 + 6 * f + 3, 163, 3 - 0.5 * f, 3 - 0.5 * f);
    Glow(img, 200 + 8 * f + 4, 164, 4 - 0.7 * f, 4 - 0.7 * f, rgb(255, 240, 180));
    Glow(img, 144 + 8 * f + 4, 174, 4 - 0.7 * f, 4 - 0.7 * f, rgb(180, 220, 255));
  }
  // 75/76 speed (0,184)/(32,184) 16x16 x2: chevrons; 77 bomb (64,184) x2.
  for (int f = 0; f < 2; ++f) {
    for (int k = 0; k < 2; ++k) {
      const Rgba c = k ? rgb(255, 110, 110) : rgb(120, 170, 255);
      const double x = 32 * k + 16 * f, y = 184 + f;
      img.FillPolygon({{x + 8, y + 2},
                       {x + 14, y + 8},
                       {x + 11, y + 8},
                       {x + 8, y + 5},
                       {x + 5, y + 8},
                       {x + 2, y + 8}},
                      c);
      img.FillPolygon({{x + 8, y + 8},
                       {x + 14, y + 14},
                       {x + 11, y + 14},
                       {x + 8, y + 11},
                       {x + 5, y + 14},
                       {x + 2, y + 14}},
                      c);
    }
    Glow(img, 64 + 16 * f + 8, 192, 7 - f, 7 - f, rgb(160, 255, 160));
  }
  // 78/79 texts: one clear pixel each at (96,184)/(98,184) (they draw
  // themselves). 80 circle (100,184) 32x32.
  img.Ring(116, 200, 15, 1.5, kWhite);
  img.Ring(116, 200, 11, 1, Fade(kWhite, 0.5));
  // 81 dead (132,184) 16x16 x4: a red ring spreading.
  for (int f = 0; f < 4; ++f)
    img.Ring(132 + 16 * f + 8, 192, 3 + 1.6 * f, 1.5, Fade(rgb(255, 120, 120), 1 - f * 0.2));
  // 82..87 vanish (Y R B P G W) 16x16 x4: a shrinking sparkle; frame 0 of
  // 87 is also the snow flake.
  const Rgba vanish[6] = {kBulletRim[0], kBulletRim[1], kBulletRim[2],
                          kBulletRim[3], kBulletRim[4], kWhite};
  for (int k = 0; k < 6; ++k) {
    const int x0 = (k % 4) * 64, y0 = 216 + (k / 4) * 16;
    for (int f = 0; f < 4; ++f) {
      const double r = 7 - 1.5 * f;
      Glow(img, x0 + 16 * f + 8, y0 + 8, r, r, Mix(vanish[k], kWhite, 0.4));
      if (f < 3) Glow(img, x0 + 16 * f + 8, y0 + 8, r * 0.4, r * 0.4, kWhite);
    }
  }
  // 88 firep (128,232) 16x16 x2: a flame; 89 arrow (160,232) 16x16.
  for (int f = 0; f < 2; ++f) {
    const double x = 128 + 16 * f;
    img.FillPolygon({{x + 8, 233.0 + f}, {x + 13, 242.0}, {x + 8, 247.0}, {x + 3, 242.0}},
                    rgb(255, 140, 40));
    img.FillPolygon({{x + 8, 238.0 + f}, {x + 10.5, 243.0}, {x + 8, 246.0}, {x + 5.5, 243.0}},
                    rgb(255, 240, 150));
  }
  img.FillPolygon({{168, 233.0},
                   {175, 241.0},
                   {171, 241.0},
                   {171, 247.0},
                   {165, 247.0},
                   {165, 241.0},
                   {161, 241.0}},
                  rgb(255, 230, 80));
  img.Outline(160, 232, 16, 16, kInk);
  // 92/93 lamps (0,256)/(48,256) 24x32 x2; 94 lamp light (96,256) 48x48.
  for (int k = 0; k < 2; ++k)
    for (int f = 0; f < 2; ++f) {
      const int x = 48 * k + 24 * f;
      const int arm = k ? 0 : 1;  // the bracket reaches in from the wall side
      img.FillRect(x + (arm ? 0 : 16), 262, 8, 3, rgb(120, 90, 50));
      img.FillRect(x + 8, 258, 8, 4, rgb(150, 110, 60));
      img.FillPolygon({{x + 7.0, 262}, {x + 17.0, 262}, {x + 15.0, 280}, {x + 9.0, 280}},
                      rgb(255, 230, 150, 220));
      img.FillRect(x + 8, 280, 8, 3, rgb(150, 110, 60));
      Glow(img, x + 12, 271, 3.5, 5 + f, rgb(255, 180, 60));
      img.FillRect(x + 11, 284, 2, 3, rgb(110, 80, 40));
      img.Outline(x, 256, 24, 32, kInk);
    }
  Glow(img, 120, 280, 24, 24, rgb(255, 210, 130));
  return img;
}

// ---------------------------------------------------------------- slot 9

// One 24x28 cell of the player: tilt -1, 0, 1 and an animation row.
void PlayerCell(Image& img, int x, int y, int tilt, int row, bool typeB, bool glow) {
  const Rgba dress = typeB ? rgb(70, 110, 235) : rgb(225, 60, 75);
  const Rgba hair = typeB ? rgb(250, 220, 110) : rgb(90, 50, 40);
  const Rgba trim = kWhite;
  const double cx = x + 12 + tilt * 1.0;
  if (glow) {
    Glow(img, x + 12, y + 15, 11, 13, typeB ? rgb(180, 210, 255) : rgb(255, 200, 200));
    return;
  }
  const double sway = (row - 1) * 0.8;
  // Cape or ribbon tails behind.
  img.FillPolygon({{cx - 6, y + 12.0}, {cx - 9 - tilt - sway, y + 24.0}, {cx - 3, y + 18.0}},
                  Mix(dress, kInk, 0.35));
  img.FillPolygon({{cx + 6, y + 12.0}, {cx + 9 - tilt + sway, y + 24.0}, {cx + 3, y + 18.0}},
                  Mix(dress, kInk, 0.35));
  // Dress.
  img.FillPolygon({{cx - 4, y + 12.0}, {cx + 4, y + 12.0}, {cx + 7, y + 25.0}, {cx - 7, y + 25.0}},
                  dress);
  img.FillRect(static_cast<int>(cx) - 7, y + 23, 14, 2, trim);
  img.FillRect(static_cast<int>(cx) - 1, y + 13, 2, 9, trim);
  // Feet.
  img.FillRect(static_cast<int>(cx) - 4, y + 25, 3, 2, kInk);
  img.FillRect(static_cast<int>(cx) + 1, y + 25, 3, 2, kInk);
  // Head, hair and eyes.
  img.FillCircle(cx, y + 7.5, 5.5, kSkin);
  img.FillPolygon({{cx - 6, y + 7.0},
                   {cx - 5, y + 2.0},
                   {cx, y + 0.5},
                   {cx + 5, y + 2.0},
                   {cx + 6, y + 7.0},
                   {cx + 3, y + 4.5},
                   {cx - 3, y + 4.5}},
                  hair);
  img.FillRect(static_cast<int>(cx - 6 - (tilt < 0 ? 1 : 0)), y + 5, 2, 6, hair);
  img.FillRect(static_cast<int>(cx + 4 + (tilt > 0 ? 1 : 0)), y + 5, 2, 6, hair);
  const int ex = static_cast<int>(cx) + tilt;
  img.FillRect(ex - 3, y + 7, 1, 2, kInk);
  img.FillRect(ex + 2, y + 7, 1, 2, kInk);
  // A ribbon on the hair.
  img.FillPolygon({{cx - 4, y - 0.0},
                   {cx, y + 2.0},
                   {cx + 4, y - 0.0},
                   {cx + 4, y + 3.0},
                   {cx, y + 2.0},
                   {cx - 4, y + 3.0}},
                  typeB ? rgb(120, 170, 255) : rgb(255, 255, 255));
  img.Outline(x, y, 24, 28, kInk);
  // The core: the point that bullets must miss.
  img.FillCircle(x + 12, y + 16, 1.6, kWhite);
  img.Set(x + 12, y + 16, rgb(255, 60, 60));
}

void Shot(Image& img, int x, int y, int variant, bool typeB) {
  static const Rgba tint[6] = {rgb(255, 255, 255), rgb(255, 200, 120), rgb(160, 255, 160),
                               rgb(150, 210, 255), rgb(255, 150, 230), rgb(255, 255, 140)};
  const Rgba base = typeB ? rgb(150, 200, 255) : rgb(255, 160, 170);
  const Rgba c = variant ? tint[variant] : base;
  img.FillPolygon({{x + 5.0, y + 0.0},
                   {x + 9.0, y + 5.0},
                   {x + 7.0, y + 16.0},
                   {x + 3.0, y + 16.0},
                   {x + 1.0, y + 5.0}},
                  Fade(c, 0.85));
  img.FillPolygon({{x + 5.0, y + 2.0},
                   {x + 7.0, y + 6.0},
                   {x + 5.5, y + 15.0},
                   {x + 4.5, y + 15.0},
                   {x + 3.0, y + 6.0}},
                  kWhite);
}

void BombLayers(Image& img, int y, bool typeB) {
  const Rgba c = typeB ? rgb(110, 170, 255) : rgb(120, 255, 140);
  for (int f = 0; f < 2; ++f) {
    // Foot: a bright ellipse 80x32.
    Glow(img, 40 + 80 * f, y + 16, 38, 14 - 2 * f, c);
    Glow(img, 40 + 80 * f, y + 16, 20, 7, kWhite);
    // Column tile: vertical streaks, same at top and bottom rows so that
    // stacked tiles join.
    for (int i = 0; i < 80; ++i) {
      const double d = std::fabs(i + 0.5 - 40) / 40;
      const double streak = 0.55 + 0.45 * std::sin((i + 6 * f) * 0.7);
      const double a = std::pow(1 - d, 0.8) * (0.5 + 0.5 * streak);
      for (int j = 0; j < 32; ++j)
        img.Set(160 + 80 * f + i, y + j, Fade(Mix(c, kWhite, (1 - d) * 0.6), a));
    }
  }
}

void Portrait(Image& img, int x, int y, bool typeB, int frame) {
  const Rgba dress = typeB ? rgb(70, 110, 235) : rgb(225, 60, 75);
  const Rgba hair = typeB ? rgb(250, 220, 110) : rgb(90, 50, 40);
  for (int j = 0; j < 96; ++j)
    img.FillRect(x, y + j, 80, 1, Mix(Mix(dress, kInk, 0.7), kInk, j / 96.0));
  img.FillPolygon(
      {{x + 18.0, y + 96.0}, {x + 26.0, y + 58.0}, {x + 54.0, y + 58.0}, {x + 62.0, y + 96.0}},
      dress);
  img.FillRect(x + 38, y + 60, 4, 36, kWhite);
  img.FillCircle(x + 40, y + 38, 20, kSkin);
  img.FillPolygon({{x + 18.0, y + 42.0},
                   {x + 22.0, y + 20.0},
                   {x + 40.0, y + 14.0},
                   {x + 58.0, y + 20.0},
                   {x + 62.0, y + 42.0},
                   {x + 54.0, y + 28.0},
                   {x + 26.0, y + 28.0}},
                  hair);
  img.FillRect(x + 17, y + 30, 6, 30, hair);
  img.FillRect(x + 57, y + 30, 6, 30, hair);
  const int blink = frame ? 1 : 4;
  img.FillRect(x + 31, y + 38, 4, blink, kInk);
  img.FillRect(x + 45, y + 38, 4, blink, kInk);
  img.FillRect(x + 37, y + 50, 6, 1, rgb(200, 90, 90));
  img.Outline(x, y, 80, 96, kInk);
}

Image Player() {
  Image img(512, 512);
  for (int b = 0; b < 2; ++b)
    for (int row = 0; row < 3; ++row)
      for (int t = 0; t < 3; ++t) {
        const int tilt = 1 - t;  // u = (1 - tilt) * 24
        PlayerCell(img, 144 * b + 24 * t, 28 * row, tilt, row, b == 1, false);
        PlayerCell(img, 144 * b + 72 + 24 * t, 28 * row, tilt, row, b == 1, true);
      }
  for (int k = 0; k < 6; ++k) {
    Shot(img, 12 * k, 88, k, false);  // 95..100 at (12k, 88) 10x16
    Shot(img, 12 * k, 136, k, true);  // type B, 48 pixels lower
  }
  // 108 options (0,184) 12x12 x4: a spinning orb.
  for (int f = 0; f < 4; ++f) {
    img.FillCircle(12 * f + 6, 190, 5, rgb(230, 230, 255));
    const double a = f * kPi / 4;
    img.FillCircle(12 * f + 6 + 2.5 * std::cos(a), 190 + 2.5 * std::sin(a), 1.6, rgb(255, 90, 120));
    img.FillCircle(12 * f + 6 - 2.5 * std::cos(a), 190 - 2.5 * std::sin(a), 1.6, rgb(90, 140, 255));
    img.Outline(12 * f, 184, 12, 12, kInk);
  }
  BombLayers(img, 200, false);  // 110 (0,200) 80x32 x2, 111 (160,200) 80x32 x2
  BombLayers(img, 264, true);   // type B, 64 pixels lower
  // 112/113 rings (0,336)/(0,360) 64x20 x6: an ellipse that widens and fades.
  for (int k = 0; k < 2; ++k)
    for (int f = 0; f < 6; ++f) {
      const Rgba c = k ? rgb(150, 200, 255) : rgb(170, 255, 170);
      const double rx = 14 + 3.4 * f, ry = 4 + 1.0 * f;
      const double cx = 64 * f + 32, cy = 336 + 24 * k + 10;
      for (int j = -10; j < 10; ++j)
        for (int i = -32; i < 32; ++i) {
          const double d = std::hypot((i + 0.5) / rx, (j + 0.5) / ry);
          if (std::fabs(d - 1) < 0.18)
            img.Blend(static_cast<int>(cx) + i, static_cast<int>(cy) + j, Fade(c, 1 - f / 6.0));
        }
    }
  // 90/91 portraits (320,0)/(320,96) 80x96 x2.
  for (int f = 0; f < 2; ++f) {
    Portrait(img, 320 + 80 * f, 0, false, f);
    Portrait(img, 320 + 80 * f, 96, true, f);
  }
  return img;
}

// ---------------------------------------------------------------- slot 8

Image BgObjects() {
  Image img(512, 448);
  // 4096 crystal (0,0); 4097 coin (16,0); 4098 flower (32,0).
  Diamond(img, 8, 8, 5, 7, rgb(140, 230, 255));
  Diamond(img, 7, 6, 2, 3, kWhite);
  img.Outline(0, 0, 16, 16, kInk);
  img.FillCircle(24, 8, 6, kItemGold);
  img.FillRect(23, 4, 2, 8, rgb(200, 130, 20));
  img.Outline(16, 0, 16, 16, kInk);
  for (int p = 0; p < 5; ++p) {
    const double a = p * 2 * kPi / 5;
    img.FillCircle(40 + 3.5 * std::sin(a), 8 - 3.5 * std::cos(a), 2.6, rgb(255, 170, 210));
  }
  img.FillCircle(40, 8, 2, rgb(255, 230, 80));
  img.Outline(32, 0, 16, 16, kInk);
  // 4112 "B" book (0,16); 4128 dango (0,32); 4144 mega point (0,48).
  img.FillRect(2, 18, 12, 12, rgb(160, 60, 200));
  img.FillRect(2, 18, 2, 12, rgb(100, 30, 130));
  Letter(img, 'B', 6, 20, 1, kWhite);
  img.Outline(0, 16, 16, 16, kInk);
  img.Line(3, 46, 13, 34, rgb(180, 140, 90));
  img.FillCircle(5.5, 43.5, 2.6, rgb(255, 160, 190));
  img.FillCircle(8, 40, 2.6, kWhite);
  img.FillCircle(10.5, 36.5, 2.6, rgb(150, 220, 120));
  img.Outline(0, 32, 16, 16, kInk);
  Diamond(img, 8, 56, 7, 7, kItemGold);
  Letter(img, 'P', 6, 53, 1, kInk);
  img.Outline(0, 48, 16, 16, rgb(120, 60, 0));
  return img;
}

// ---------------------------------------------------------------- slot 10

void Face(Image& img, int x, int y, Rgba hair, Rgba eyes, uint32_t seed) {
  Rng rng(seed);
  img.FillRect(x, y, 32, 32, Mix(hair, kInk, 0.8));
  img.FillCircle(x + 16, y + 18, 10, kSkin);
  img.FillPolygon({{x + 5.0, y + 20.0},
                   {x + 7.0, y + 7.0},
                   {x + 16.0, y + 4.0},
                   {x + 25.0, y + 7.0},
                   {x + 27.0, y + 20.0},
                   {x + 22.0, y + 12.0},
                   {x + 10.0, y + 12.0}},
                  hair);
  const int len = 8 + rng.Below(10);
  img.FillRect(x + 4, y + 14, 3, len, hair);
  img.FillRect(x + 25, y + 14, 3, len, hair);
  img.FillRect(x + 11, y + 17, 3, 3, eyes);
  img.FillRect(x + 18, y + 17, 3, 3, eyes);
  img.Set(x + 11, y + 17, kWhite);
  img.Set(x + 18, y + 17, kWhite);
  img.FillRect(x + 15, y + 24, 2, 1, rgb(200, 90, 90));
  img.FrameRect(x, y, 32, 32, kInk);
}

void Icon(Image& img, int x, int y, int id) {
  static const Rgba tones[6] = {rgb(255, 200, 80),  rgb(120, 220, 255), rgb(140, 255, 150),
                                rgb(255, 130, 170), rgb(200, 150, 255), rgb(255, 255, 255)};
  const Rgba c = tones[id / 10];
  img.FillRect(x, y, 20, 20, Mix(c, kInk, 0.75));
  img.Disc(x + 10, y + 10, 8,
           [c](double d) { return d > 0.8 ? Mix(c, kInk, 0.3) : Mix(kWhite, c, d); });
  // A different small mark on every icon: a polygon with 3..7 corners.
  const int n = 3 + id % 5;
  std::vector<Point> pts;
  for (int k = 0; k < n; ++k) {
    const double a = k * 2 * kPi / n + id;
    pts.push_back({x + 10 + 4.5 * std::sin(a), y + 10 - 4.5 * std::cos(a)});
  }
  img.FillPolygon(pts, Mix(c, kInk, 0.6));
  img.FrameRect(x, y, 20, 20, c);
}

Image Faces() {
  Image img(320, 224);
  // Window (0,0,64,64): a framed dark pane.
  img.FillRect(0, 0, 64, 64, rgb(16, 12, 30));
  img.FrameRect(0, 0, 64, 64, rgb(150, 130, 210));
  img.FrameRect(1, 1, 62, 62, rgb(60, 48, 100));
  img.FrameRect(15, 2, 34, 34, rgb(100, 84, 160));
  // Faces 1..8 at (32(id+1), 0), hair in the colour of the speaker's text.
  const Rgba hair[8] = {rgb(255, 128, 128), rgb(204, 204, 77), rgb(77, 166, 255),
                        rgb(60, 120, 220),  rgb(77, 217, 102), rgb(227, 132, 227),
                        rgb(150, 150, 250), rgb(255, 77, 77)};
  for (int id = 1; id <= 8; ++id)
    Face(img, 32 * (id + 1), 0, hair[id - 1], rgb(40, 20, 60), 100 + id);
  // Locked achievement (1,65): a grey padlock.
  img.FillRect(1, 65, 20, 20, rgb(40, 36, 52));
  img.Ring(11, 72, 5, 1.5, rgb(160, 160, 170));
  img.FillRect(5, 73, 12, 9, rgb(160, 160, 170));
  img.FillRect(10, 76, 2, 3, rgb(40, 36, 52));
  img.FrameRect(1, 65, 20, 20, rgb(100, 100, 110));
  for (int i = 0; i < 55; ++i) Icon(img, (i % 10) * 22 + 1, (i / 10) * 22 + 87, i);
  return img;
}

// ---------------------------------------------------------------- slot 11

Image Bgfx() {
  Image img(512, 512);
  // Title square (0,0,256,256): a magic circle on a dark field. The title
  // lays three turning copies of it under the menu, so it stays dark and its
  // lines faint: the dimmest menu items must read over it.
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const double dx = x + 0.5 - 128, dy = y + 0.5 - 128;
      const double r = std::hypot(dx, dy), a = std::atan2(dy, dx);
      double v = 0.12 + 0.05 * std::sin(a * 6 + r * 0.05);
      if (std::fabs(r - 110) < 2 || std::fabs(r - 90) < 1.2 || std::fabs(r - 50) < 1) v = 0.32;
      if (r < 110 && r > 90 && std::fmod(a + kPi, kPi / 12) < 0.03) v = 0.28;
      img.Set(x, y, Mix(rgb(6, 4, 20), rgb(110, 95, 180), v));
    }
  for (int k = 0; k < 6; ++k) {
    const double a0 = k * kPi / 3, a1 = a0 + 2 * kPi / 3;
    img.Line(128 + 90 * std::cos(a0), 128 + 90 * std::sin(a0), 128 + 90 * std::cos(a1),
             128 + 90 * std::sin(a1), rgb(42, 36, 78));
  }
  // Stage background square (256,0,128,128): a stained-glass pattern in
  // light tones (tinted in play).
  Rng rng(77);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const int cell = (x / 16) * 8 + y / 16;
      const double v = 0.6 + 0.4 * ((cell * 37 + 11) % 7) / 6.0;
      Rgba c = Mix(rgb(120, 120, 140), kWhite, v);
      if (x % 16 == 0 || y % 16 == 0) c = rgb(60, 60, 80);
      if ((x + y) % 32 == 0 || (x - y + 128) % 32 == 0) c = rgb(90, 90, 110);
      img.Set(256 + x, y, c);
    }
  // Band (0,310,320,70): a gradient strip with light edges and the game's
  // name across it, dark-rimmed so it reads over whatever shows through.
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 320; ++x) {
      const double d = std::fabs(y + 0.5 - 35) / 35;
      Rgba c = Mix(rgb(70, 36, 110), rgb(20, 10, 40), d);
      if (y == 2 || y == 67) c = rgb(230, 210, 255);
      img.Set(x, 310 + y, Fade(c, 1 - d * 0.3));
    }
  const std::string name = "QUORVELTAN";
  const int scale = 4, nameX = (320 - (6 * 10 - 1) * scale) / 2, nameY = 310 + (70 - 7 * scale) / 2;
  for (int dy = -1; dy <= 3; ++dy)
    for (int dx = -1; dx <= 3; ++dx) Label(img, name, nameX + dx, nameY + dy, scale, kInk);
  Label(img, name, nameX + 1, nameY + 1, scale, rgb(190, 90, 30));
  Label(img, name, nameX, nameY, scale, rgb(255, 226, 120));
  // Logo: the ten letters of the title in 45x49 cells, first image (gold)
  // at (45i, 382) and second image (white flash) at (45i, 431).
  const std::string title = "QUORVELTAN";
  for (int i = 0; i < 10; ++i) {
    for (int k = 0; k < 2; ++k) {
      const int x = 45 * i, y = 382 + 49 * k;
      const Rgba face = k ? kWhite : rgb(255, 210, 90);
      const Rgba side = k ? rgb(255, 240, 200) : rgb(190, 90, 30);
      Letter(img, title[i], x + 8, y + 7, 5, side);
      Letter(img, title[i], x + 6, y + 5, 5, face);
      img.Outline(x, y, 45, 49, kInk);
    }
  }
  return img;
}

// ---------------------------------------------------------------- slot 12

void Sky(Image& img, int x, int y, Rgba top, Rgba bottom) {
  for (int j = 0; j < 96; ++j) img.FillRect(x, y + j, 128, 1, Mix(top, bottom, j / 95.0));
}

// Four 128x96 pictures: route B on the top row, route A on the bottom one,
// each story's first picture on the left.
Image Epilogue() {
  Image img(256, 192);
  // The two girls of the story, small, feet at (x, y): Orlix in red, Kolven
  // in purple with her pointed hat.
  const auto orlix = [&img](double x, double y, Rgba dress, Rgba skin) {
    img.FillCircle(x, y - 42, 9, skin);
    img.FillPolygon({{x - 10, y}, {x - 6, y - 32}, {x + 6, y - 32}, {x + 10, y}}, dress);
  };
  const auto kolven = [&img](double x, double y) {
    img.FillCircle(x, y - 44, 9, kSkin);
    img.FillPolygon({{x - 10, y}, {x - 6, y - 34}, {x + 6, y - 34}, {x + 10, y}},
                    rgb(120, 80, 200));
    img.FillPolygon({{x - 10, y - 46}, {x, y - 64}, {x + 10, y - 46}}, rgb(60, 40, 90));
  };
  // Route B, first: Orlix reaches the mansion at dusk; its windows are dark
  // and its door stands open on nobody.
  Sky(img, 0, 0, rgb(60, 30, 90), rgb(240, 140, 90));
  img.FillRect(30, 40, 68, 50, rgb(40, 20, 40));
  img.FillPolygon({{26, 40.0}, {64, 18.0}, {102, 40.0}}, rgb(30, 14, 30));
  for (int w = 0; w < 4; ++w) img.FillRect(38 + 16 * w, 50, 6, 8, rgb(70, 50, 80));
  img.FillRect(58, 70, 12, 20, rgb(12, 6, 14));
  img.FillRect(0, 88, 128, 8, rgb(30, 20, 30));
  orlix(104, 92, rgb(150, 40, 60), rgb(200, 160, 140));
  img.FillRect(110, 66, 4, 4, rgb(255, 230, 120));  // the lost thing she came to give back
  // Route B, second: years later, Orlix under the night sky, where Kolven's
  // face shows faintly among the stars.
  Sky(img, 128, 0, rgb(20, 20, 60), rgb(200, 110, 120));
  for (int s = 0; s < 20; ++s) img.Set(128 + (s * 53) % 128, (s * 29) % 50, kWhite);
  img.FillCircle(214, 30, 12, rgb(252, 214, 184, 50));
  img.FillPolygon({{200.0, 26}, {214.0, 2}, {228.0, 26}}, rgb(160, 130, 230, 60));
  img.FillCircle(176, 58, 9, rgb(40, 24, 40));
  img.FillPolygon({{166, 96.0}, {170, 66.0}, {182, 66.0}, {186, 96.0}}, rgb(40, 24, 40));
  // Route A, first: Orlix finds Kolven, who shows off a new fan of bullets.
  Sky(img, 0, 96, rgb(90, 60, 120), rgb(250, 200, 150));
  orlix(40, 192, rgb(225, 60, 75), kSkin);
  kolven(86, 192);
  for (int k = 0; k < 7; ++k) {
    const double a = kPi * (0.15 + 0.7 * k / 6.0);
    img.FillCircle(86 + 30 * std::cos(a), 148 - 30 * std::sin(a), 3.5, kBulletRim[k % 5]);
    img.FillCircle(86 + 30 * std::cos(a), 148 - 30 * std::sin(a), 1.5, kWhite);
  }
  // Route A, second: the arcade's lights beside the shrine gate at dusk.
  Sky(img, 128, 96, rgb(10, 10, 30), rgb(60, 30, 80));
  const Rgba gate = rgb(200, 50, 40);
  img.FillRect(130, 124, 22, 3, gate);
  img.FillRect(132, 130, 18, 2, gate);
  img.FillRect(134, 124, 3, 68, gate);
  img.FillRect(145, 124, 3, 68, gate);
  img.FillRect(160, 140, 84, 52, rgb(40, 30, 50));
  Rng rng(5);
  for (int k = 0; k < 12; ++k) {
    const Rgba c = kBulletRim[rng.Below(5)];
    img.FillRect(166 + (k % 6) * 12, 148 + (k / 6) * 16, 8, 10, c);
  }
  Label(img, "GAME", 178, 118, 2, rgb(255, 220, 120));
  return img;
}

// ---------------------------------------------------------------- chips

struct ChipTheme {
  Rgba ground, ground2, path, wall, accent, water;
  uint32_t seed;
};

void Chip(Image& img, int v, const ChipTheme& t, Rng& rng) {
  const int x = 16 * (v % 16), y = 16 * (v / 16);
  const int kind = (v / 16) % 6;
  auto noisy = [&](Rgba a, Rgba b, double amount) {
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 16; ++i) img.Set(x + i, y + j, Mix(a, b, rng.Unit() * amount));
  };
  switch (kind) {
    case 0:  // plain ground
      noisy(t.ground, t.ground2, 0.35);
      break;
    case 1:  // ground with tufts
      noisy(t.ground, t.ground2, 0.25);
      for (int k = 0; k < 3; ++k) {
        const int px = x + 2 + rng.Below(11), py = y + 3 + rng.Below(10);
        img.FillRect(px, py, 1, 2, t.accent);
        img.FillRect(px + 2, py - 1, 1, 3, t.accent);
      }
      break;
    case 2:  // floor tiles
      noisy(t.path, Mix(t.path, kInk, 0.3), 0.2);
      img.FrameRect(x, y, 16, 16, Mix(t.path, kInk, 0.45));
      if (v % 2) img.FillRect(x + 7, y, 1, 16, Mix(t.path, kInk, 0.45));
      break;
    case 3:  // wall bricks
      for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
          const bool mortar = j % 8 == 7 || ((i + (j / 8) * 8) % 16 == 15);
          img.Set(x + i, y + j,
                  mortar ? Mix(t.wall, kInk, 0.5) : Mix(t.wall, t.ground2, rng.Unit() * 0.2));
        }
      break;
    case 4:  // ground edge against the floor (top half ground, bottom floor)
      noisy(t.path, Mix(t.path, kInk, 0.3), 0.2);
      for (int i = 0; i < 16; ++i) {
        const int h = 6 + ((i * 7 + v) % 4);
        for (int j = 0; j < h; ++j)
          img.Set(x + i, y + j, Mix(t.ground, t.ground2, rng.Unit() * 0.3));
      }
      break;
    case 5:  // objects: a rock or bush on ground
      noisy(t.ground, t.ground2, 0.3);
      img.FillCircle(x + 8, y + 9, 5.5, t.accent);
      img.FillCircle(x + 6.5, y + 7.5, 2, Mix(t.accent, kWhite, 0.4));
      img.Outline(x, y, 16, 16, Mix(t.accent, kInk, 0.6));
      break;
  }
}

Image ChipSheet(const ChipTheme& t) {
  Image img(256, 256);
  Rng rng(t.seed);
  for (int v = 0; v < 256; ++v) {
    if (v == 15 || v == 255) continue;  // empty chips
    // Value 96 is the animated water chip: its five frames are drawn from
    // (16k, 112), the cells of values 112..116; its own cell shows frame 0.
    const int frame = v == 96 ? 0 : (v >= 112 && v <= 116 ? v - 112 : -1);
    if (frame < 0) {
      Chip(img, v, t, rng);
      continue;
    }
    const int x = 16 * (v % 16), y = 16 * (v / 16);
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 16; ++i) {
        const double w =
            std::sin((i + 3.2 * frame) * 0.8) + std::sin((j * 0.9 + i * 0.3 - 2.5 * frame) * 0.7);
        img.Set(x + i, y + j, Mix(t.water, kWhite, 0.15 + 0.12 * w));
      }
  }
  return img;
}

}  // namespace

std::vector<Texture> BuildArt() {
  std::vector<Texture> out;
  Image chars1 = Chars1();
  Image bgobj = BgObjects();
  DrawStage1Enemies(chars1, bgobj);
  DrawStage2Enemies(chars1, bgobj);
  DrawStage3Enemies(chars1, bgobj);
  DrawExtraAndTutorialEnemies(chars1, bgobj);
  out.push_back({"img/chars1.png", std::move(chars1)});
  out.push_back({"img/chars2.png", Chars2()});
  out.push_back({"img/explosion.png", Explosion()});
  out.push_back({"img/bgobj.png", std::move(bgobj)});
  out.push_back({"img/player.png", Player()});
  out.push_back({"img/face.png", Faces()});
  out.push_back({"img/bgfx.png", Bgfx()});
  out.push_back({"img/ed.png", Epilogue()});
  // Chip sheets: forest, snow field, mansion, cellar.
  out.push_back(
      {"mapchip.png", ChipSheet({rgb(70, 130, 60), rgb(40, 90, 40), rgb(170, 150, 110),
                                 rgb(120, 110, 100), rgb(110, 180, 80), rgb(50, 110, 180), 1})});
  out.push_back(
      {"mapchip2.png", ChipSheet({rgb(225, 235, 245), rgb(180, 195, 220), rgb(150, 170, 200),
                                  rgb(120, 130, 160), rgb(90, 140, 110), rgb(90, 150, 200), 2})});
  out.push_back(
      {"mapchip3.png", ChipSheet({rgb(120, 70, 50), rgb(90, 50, 40), rgb(150, 40, 60),
                                  rgb(110, 90, 80), rgb(200, 160, 80), rgb(70, 60, 120), 3})});
  out.push_back(
      {"mapchipEx.png", ChipSheet({rgb(60, 40, 60), rgb(40, 25, 45), rgb(90, 30, 40),
                                   rgb(70, 60, 80), rgb(170, 60, 90), rgb(120, 30, 50), 4})});
  return out;
}

}  // namespace packgen
