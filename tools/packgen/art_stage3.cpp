// The enemies and bosses of stage 3, the mansion: bats, books, a servant, a
// crystal eye, a suit of armour and bookcases on the enemy sheet (y 160..239);
// the two midbosses, the boss, her chandelier and the hidden boss on the
// background-object sheet (y 256..351). Every sprite has a dark outline so
// that it stands out of the dimmed floor.
#include <cmath>

#include "art_common.h"
#include "enemy_art.h"

namespace packgen {

namespace {

constexpr Rgba kGold = rgb(240, 196, 80);
constexpr Rgba kDarkGold = rgb(170, 120, 40);
constexpr Rgba kWood = rgb(120, 72, 40);
constexpr Rgba kDarkWood = rgb(80, 44, 26);
constexpr Rgba kSteel = rgb(170, 176, 196);
constexpr Rgba kDarkSteel = rgb(96, 100, 124);
constexpr Rgba kRedEye = rgb(255, 60, 60);

// A bat with its wings up (frame 0) or down (frame 1), in a 24x16 cell.
void Bat(Image& img, int x, int y, int frame) {
  const double cx = x + 12, cy = y + 8;
  const double tip = frame == 0 ? -6 : 5;
  const Rgba wing = rgb(90, 50, 120);
  img.FillPolygon({{cx - 3, cy - 1}, {cx - 11, cy + tip}, {cx - 8, cy + 3}, {cx - 3, cy + 3}},
                  wing);
  img.FillPolygon({{cx + 3, cy - 1}, {cx + 11, cy + tip}, {cx + 8, cy + 3}, {cx + 3, cy + 3}},
                  wing);
  img.FillCircle(cx, cy + 1, 4, rgb(60, 34, 84));
  img.FillPolygon({{cx - 3, cy - 2}, {cx - 2, cy - 6}, {cx - 1, cy - 2}}, rgb(60, 34, 84));
  img.FillPolygon({{cx + 1, cy - 2}, {cx + 2, cy - 6}, {cx + 3, cy - 2}}, rgb(60, 34, 84));
  img.Set(static_cast<int>(cx) - 2, static_cast<int>(cy), kRedEye);
  img.Set(static_cast<int>(cx) + 1, static_cast<int>(cy), kRedEye);
  img.Outline(x, y, 24, 16, kInk);
}

// A flying book, open like wings, in a 16x20 cell: `cover` colour, a gold
// emblem.
void Book(Image& img, int x, int y, Rgba cover) {
  img.FillRect(x + 2, y + 3, 12, 15, cover);
  img.FillRect(x + 3, y + 4, 10, 2, rgb(250, 240, 220));     // pages along the top
  img.FillRect(x + 7, y + 3, 2, 15, Mix(cover, kInk, 0.5));  // spine
  Diamond(img, x + 8, y + 11, 3, 3, kGold);
  img.Outline(x, y, 16, 20, kInk);
}

// A small servant ghost in a maid's apron, 24x24.
void Servant(Image& img, int x, int y) {
  img.FillPolygon({{x + 12.0, y + 4.0}, {x + 20.0, y + 21.0}, {x + 4.0, y + 21.0}},
                  rgb(50, 40, 80));
  img.FillRect(x + 9, y + 12, 6, 8, rgb(236, 236, 244));
  img.FillCircle(x + 12, y + 8, 5, kSkin);
  img.FillRect(x + 7, y + 3, 10, 2, rgb(236, 236, 244));
  img.Set(x + 10, y + 8, kInk);
  img.Set(x + 14, y + 8, kInk);
  img.Outline(x, y, 24, 24, kInk);
}

// A crystal with an eye, 20x20.
void CrystalEye(Image& img, int x, int y) {
  Diamond(img, x + 10, y + 10, 8, 9, rgb(120, 200, 230));
  Diamond(img, x + 10, y + 10, 5, 6, rgb(200, 240, 255));
  img.FillCircle(x + 10, y + 10, 2.5, kRedEye);
  img.Set(x + 10, y + 10, kInk);
  img.Outline(x, y, 20, 20, kInk);
}

// A walking suit of armour, 32x32.
void Armour(Image& img, int x, int y) {
  img.FillRect(x + 9, y + 12, 14, 12, kSteel);     // chest
  img.FillRect(x + 5, y + 12, 4, 10, kDarkSteel);  // arms
  img.FillRect(x + 23, y + 12, 4, 10, kDarkSteel);
  img.FillRect(x + 10, y + 24, 5, 6, kDarkSteel);  // legs
  img.FillRect(x + 17, y + 24, 5, 6, kDarkSteel);
  img.FillCircle(x + 16, y + 7, 6, kSteel);  // helmet
  img.FillRect(x + 12, y + 6, 8, 2, kInk);   // visor
  img.Set(x + 14, y + 6, kRedEye);
  img.Set(x + 18, y + 6, kRedEye);
  img.FillRect(x + 15, y + 14, 2, 8, kDarkGold);
  img.Outline(x, y, 32, 32, kInk);
}

// A bookcase seen from above and in front, 48x40, with coloured spines.
void Bookcase(Image& img, int x, int y, uint32_t seed) {
  Rng rng(seed);
  img.FillRect(x + 2, y + 2, 44, 36, kWood);
  for (int shelf = 0; shelf < 3; ++shelf) {
    const int sy = y + 5 + 11 * shelf;
    img.FillRect(x + 5, sy, 38, 9, kDarkWood);
    for (int bx = x + 5; bx < x + 42; bx += 3) {
      const Rgba spines[4] = {rgb(170, 50, 60), rgb(60, 90, 160), rgb(60, 130, 80),
                              rgb(200, 170, 90)};
      // One draw a statement: a call's arguments are evaluated in an order each
      // compiler chooses. The colour comes first, as the pack has always had it.
      const Rgba spine = spines[rng.Below(4)];
      const int drop = rng.Below(2);
      img.FillRect(bx, sy + 1 + drop, 2, 8, spine);
    }
  }
  img.FrameRect(x + 2, y + 2, 44, 36, kDarkGold);
  img.Outline(x, y, 48, 40, kInk);
}

// Tambrel, a knight with a round shield for a body, 64x64.
void Tambrel(Image& img, int x, int y) {
  const double cx = x + 32, cy = y + 34;
  img.FillCircle(cx, cy, 22, kDarkSteel);
  img.FillCircle(cx, cy, 18, kSteel);
  img.Ring(cx, cy, 14, 2, kGold);
  for (int k = 0; k < 8; ++k) {
    const double a = k * kPi / 4;
    img.FillCircle(cx + 18 * std::cos(a), cy + 18 * std::sin(a), 2, kGold);  // jingles
  }
  img.FillCircle(cx, y + 12, 9, kSteel);
  img.FillRect(static_cast<int>(cx) - 6, y + 11, 12, 3, kInk);
  img.Set(static_cast<int>(cx) - 3, y + 12, kRedEye);
  img.Set(static_cast<int>(cx) + 2, y + 12, kRedEye);
  img.FillPolygon({{cx - 2, y + 1.0}, {cx + 2, y + 1.0}, {cx, y + 5.0}},
                  rgb(200, 40, 60));  // plume
  Diamond(img, cx, cy, 6, 7, kRedEye);
  img.Outline(x, y, 64, 64, kInk);
}

// One of Tambrel's gauntlets, 32x32, the fingers left or right.
void Gauntlet(Image& img, int x, int y, bool left) {
  const int dir = left ? -1 : 1;
  img.FillCircle(x + 16, y + 16, 9, kSteel);
  for (int f = 0; f < 3; ++f)
    img.FillRect(x + 16 + dir * 8 - (left ? 6 : 0), y + 10 + 5 * f, 6, 3, kDarkSteel);
  img.FillCircle(x + 16, y + 16, 3, kGold);
  img.Outline(x, y, 32, 32, kInk);
}

// Vesprin, a wasp lady with four wings, 64x64.
void Vesprin(Image& img, int x, int y) {
  const double cx = x + 32;
  const Rgba wingC = rgb(200, 230, 255, 190);
  img.FillPolygon({{cx - 4, y + 24.0}, {cx - 30, y + 10.0}, {cx - 26, y + 26.0}}, wingC);
  img.FillPolygon({{cx + 4, y + 24.0}, {cx + 30, y + 10.0}, {cx + 26, y + 26.0}}, wingC);
  img.FillPolygon({{cx - 4, y + 30.0}, {cx - 26, y + 40.0}, {cx - 14, y + 44.0}}, wingC);
  img.FillPolygon({{cx + 4, y + 30.0}, {cx + 26, y + 40.0}, {cx + 14, y + 44.0}}, wingC);
  for (int band = 0; band < 5; ++band) {
    img.FillRect(static_cast<int>(cx) - 7 + band / 2, y + 30 + 5 * band, 14 - band, 5,
                 band % 2 ? kInk : rgb(250, 200, 40));
  }
  img.FillPolygon({{cx - 3, y + 55.0}, {cx + 3, y + 55.0}, {cx, y + 62.0}}, kInk);  // sting
  img.FillRect(static_cast<int>(cx) - 6, y + 20, 12, 10, rgb(250, 200, 40));
  img.FillCircle(cx, y + 13, 7, kSkin);
  img.FillRect(static_cast<int>(cx) - 7, y + 5, 14, 4, rgb(250, 200, 40));  // hair
  img.Line(cx - 3, y + 6, cx - 8, y + 0.5, kInk);                           // feelers
  img.Line(cx + 3, y + 6, cx + 8, y + 0.5, kInk);
  img.Set(static_cast<int>(cx) - 3, y + 13, kInk);
  img.Set(static_cast<int>(cx) + 2, y + 13, kInk);
  img.Outline(x, y, 64, 64, kInk);
}

// Lorvandel, the lady of the mansion in a wide violet gown, 72x80.
void Lorvandel(Image& img, int x, int y) {
  const double cx = x + 36;
  img.FillPolygon(
      {{cx - 8, y + 30.0}, {cx + 8, y + 30.0}, {cx + 30, y + 76.0}, {cx - 30, y + 76.0}},
      rgb(120, 50, 150));
  for (int k = -2; k <= 2; ++k)
    img.Line(cx + 3 * k, y + 34, cx + 11 * k, y + 75, rgb(170, 90, 200));
  img.FillRect(static_cast<int>(cx) - 8, y + 22, 16, 12, rgb(150, 70, 180));  // bodice
  img.FillRect(static_cast<int>(cx) - 14, y + 24, 6, 14, rgb(150, 70, 180));  // sleeves
  img.FillRect(static_cast<int>(cx) + 8, y + 24, 6, 14, rgb(150, 70, 180));
  img.FillCircle(cx, y + 14, 8, kSkin);
  img.FillRect(static_cast<int>(cx) - 10, y + 4, 20, 6, rgb(230, 132, 227));  // hair
  img.FillRect(static_cast<int>(cx) - 11, y + 8, 4, 16, rgb(230, 132, 227));
  img.FillRect(static_cast<int>(cx) + 7, y + 8, 4, 16, rgb(230, 132, 227));
  Diamond(img, cx, y + 2, 4, 3, kGold);  // tiara
  img.Set(static_cast<int>(cx) - 3, y + 14, kInk);
  img.Set(static_cast<int>(cx) + 2, y + 14, kInk);
  Diamond(img, cx, y + 27, 3, 3, kGold);
  img.Outline(x, y, 72, 80, kInk);
}

// The chandelier: a gold ring of arms with candles, 96x48.
void Chandelier(Image& img, int x, int y) {
  const double cx = x + 48, cy = y + 30;
  img.FillRect(static_cast<int>(cx) - 1, y, 3, 20, kDarkGold);  // chain
  img.FillPolygon({{cx - 40, cy}, {cx + 40, cy}, {cx + 30, cy + 8}, {cx - 30, cy + 8}}, kGold);
  img.FillCircle(cx, cy + 6, 6, kDarkGold);
  for (int k = -2; k <= 2; ++k) {
    const double px = cx + 18 * k;
    img.FillRect(static_cast<int>(px) - 2, static_cast<int>(cy) - 9, 4, 9, rgb(250, 245, 225));
    Glow(img, px, cy - 13, 4, 6, rgb(255, 200, 90));
    img.FillCircle(px, cy - 12, 1.5, rgb(255, 250, 200));
  }
  img.Outline(x, y, 96, 48, kInk);
}

// Kolven, the master of the house: horned, in a red cape, 80x88.
void Kolven(Image& img, int x, int y) {
  const double cx = x + 40;
  img.FillPolygon(
      {{cx - 10, y + 26.0}, {cx + 10, y + 26.0}, {cx + 36, y + 84.0}, {cx - 36, y + 84.0}},
      rgb(160, 30, 40));
  img.FillPolygon(
      {{cx - 8, y + 28.0}, {cx + 8, y + 28.0}, {cx + 14, y + 80.0}, {cx - 14, y + 80.0}},
      rgb(40, 30, 60));
  img.FillCircle(cx, y + 18, 10, rgb(210, 200, 220));
  img.FillPolygon({{cx - 8, y + 12.0}, {cx - 18, y + 0.5}, {cx - 4, y + 9.0}}, kDarkGold);  // horns
  img.FillPolygon({{cx + 8, y + 12.0}, {cx + 18, y + 0.5}, {cx + 4, y + 9.0}}, kDarkGold);
  img.FillRect(static_cast<int>(cx) - 10, y + 8, 20, 4, rgb(255, 77, 77));  // hair
  img.Set(static_cast<int>(cx) - 4, y + 18, kRedEye);
  img.Set(static_cast<int>(cx) + 3, y + 18, kRedEye);
  Diamond(img, cx, y + 36, 5, 6, kRedEye);
  img.Outline(x, y, 80, 88, kInk);
}

}  // namespace

void DrawStage3Enemies(Image& chars1, Image& bgobj) {
  Bat(chars1, 0, 160, 0);
  Bat(chars1, 24, 160, 1);
  Book(chars1, 48, 160, rgb(140, 80, 50));
  Book(chars1, 64, 160, rgb(60, 80, 170));
  Book(chars1, 80, 160, rgb(170, 40, 60));
  Servant(chars1, 96, 160);
  CrystalEye(chars1, 120, 160);
  Armour(chars1, 144, 160);
  Bookcase(chars1, 0, 196, 31);
  Bookcase(chars1, 48, 196, 32);

  Tambrel(bgobj, 0, 256);
  Gauntlet(bgobj, 64, 256, true);
  Gauntlet(bgobj, 96, 256, false);
  Vesprin(bgobj, 128, 256);
  Lorvandel(bgobj, 192, 256);
  Chandelier(bgobj, 264, 256);
  Kolven(bgobj, 360, 256);
}

}  // namespace packgen
