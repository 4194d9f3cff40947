// The enemies and bosses of the extra stage and the tutorial, in their band
// of the enemy sheet (y 240..319): the cellar's dwellers in dusky purples and
// bronzes with ember eyes, never as bright as a bullet's white core.
//   (0,240) four 32x32 small enemies: bat, knight, lantern, lancer
//   (128,240) four 40x40 larger ones: wheel, bulwark, tutorial target,
//             tutorial sprayer
//   (288,240) 64x64 Brellis; (352,240) 80x80 Ostrave
#include <cmath>
#include <vector>

#include "art_common.h"
#include "enemy_art.h"

namespace packgen {
namespace {

// Palette local to this band: dusky body tones, bronze and steel trim, ember for eyes and lights,
// crimson for cloaks and jewels.
constexpr Rgba kDusk = rgb(88, 60, 120);
constexpr Rgba kDuskDark = rgb(52, 34, 74);
constexpr Rgba kBronze = rgb(176, 124, 64);
constexpr Rgba kSteel = rgb(120, 132, 160);
constexpr Rgba kEmber = rgb(255, 120, 40);
constexpr Rgba kCrimson = rgb(160, 30, 52);

// Two glowing eyes centred on (cx, cy), `gap` apart.
void Eyes(Image& img, double cx, double cy, double gap, double r, Rgba c) {
  // s takes -1 and +1 only, placing the two eyes at cx - gap/2 and cx + gap/2.
  for (int s = -1; s <= 1; s += 2) {
    img.FillCircle(cx + s * gap / 2, cy, r, c);
    // The highlight sits up and left by 0.3 r, with radius 0.4 r, in a colour halfway to white.
    img.FillCircle(cx + s * gap / 2 - r * 0.3, cy - r * 0.3, r * 0.4, Mix(c, kWhite, 0.5));
  }
}

void Bat(Image& img, int ix, int iy) {
  const double x = ix, y = iy;
  const double cx = x + 16, cy = y + 16;
  // Each wing is one five-point polygon mirrored by s; the body disc drawn after it covers the
  // wing roots at the centre.
  for (int s = -1; s <= 1; s += 2) {
    img.FillPolygon({{cx, cy - 3},
                     {cx + s * 15, cy - 9},
                     {cx + s * 12, cy + 2},
                     {cx + s * 8, cy - 1},
                     {cx + s * 5, cy + 6}},
                    kDusk);
  }
  img.FillCircle(cx, cy, 6, kDuskDark);
  Eyes(img, cx, cy - 1, 5, 1.5, kEmber);
  // Every sprite calls Outline last, over the full cell, after all its shapes are in place.
  img.Outline(ix, iy, 32, 32, kInk);
}

void Knight(Image& img, int ix, int iy) {
  const double x = ix, y = iy;
  const double cx = x + 16;
  img.FillPolygon({{cx - 10, y + 28}, {cx + 10, y + 28}, {cx + 12, y + 18}, {cx - 12, y + 18}},
                  Mix(kSteel, kInk, 0.3));
  img.FillCircle(cx, y + 14, 10, kSteel);
  // The dark slit crosses the helmet at y 13..15, and the eyes at y + 14.5 are drawn inside it.
  img.FillRect(static_cast<int>(cx) - 7, iy + 13, 14, 3, kInk);
  Eyes(img, cx, y + 14.5, 7, 1.2, kEmber);
  img.FillPolygon({{cx - 2, y + 4}, {cx + 2, y + 4}, {cx + 6, y + 1}, {cx, y}}, kCrimson);
  img.Outline(ix, iy, 32, 32, kInk);
}

void Lantern(Image& img, int ix, int iy) {
  const double x = ix, y = iy;
  const double cx = x + 16, cy = y + 17;
  // The glow goes down first so the lantern body covers its middle and only the halo shows around
  // it.
  Glow(img, cx, cy, 12, 12, Fade(kEmber, 0.6));
  img.FillRect(static_cast<int>(cx) - 7, iy + 8, 14, 18, Mix(kBronze, kInk, 0.2));
  img.FillRect(static_cast<int>(cx) - 5, iy + 10, 10, 14, rgb(240, 170, 70));
  // Three bars at cx - 4, cx and cx + 4 divide the lit pane.
  for (int i = -1; i <= 1; ++i) {
    img.FillRect(static_cast<int>(cx) + 4 * i, iy + 10, 1, 14, Mix(kBronze, kInk, 0.5));
  }
  img.FillPolygon({{cx - 9, y + 8}, {cx + 9, y + 8}, {cx, y + 2}}, kBronze);
  img.FillRect(static_cast<int>(cx) - 8, iy + 26, 16, 3, kBronze);
  img.Outline(ix, iy, 32, 32, kInk);
}

void Lancer(Image& img, int ix, int iy) {
  const double x = ix, y = iy;
  const double cx = x + 16;
  img.FillPolygon({{cx - 8, y + 6}, {cx + 8, y + 6}, {cx + 5, y + 20}, {cx - 5, y + 20}},
                  rgb(60, 110, 120));
  img.FillPolygon({{cx - 3, y + 20}, {cx + 3, y + 20}, {cx, y + 30}}, rgb(230, 110, 190));
  img.FillCircle(cx, y + 10, 4, Mix(rgb(60, 110, 120), kWhite, 0.25));
  Eyes(img, cx, y + 10, 4, 1, kEmber);
  img.Outline(ix, iy, 32, 32, kInk);
}

void Wheel(Image& img, int ix, int iy) {
  const double x = ix, y = iy;
  // The larger sprites use 40x40 cells, so their centre is at +20.
  const double cx = x + 20, cy = y + 20;
  img.Ring(cx, cy, 16, 4, kBronze);
  for (int k = 0; k < 6; ++k) {
    // Six spokes pi/3 apart, each 14 px long.
    const double a = k * kPi / 3;
    img.Line(cx, cy, cx + 14 * std::cos(a), cy + 14 * std::sin(a), Mix(kBronze, kInk, 0.3));
  }
  for (int k = 0; k < 8; ++k) {
    // Eight studs pi/4 apart, turned 0.2 rad off the spokes; at radius 18 plus their own 2 they
    // reach the cell edge.
    const double a = k * kPi / 4 + 0.2;
    img.FillCircle(cx + 18 * std::cos(a), cy + 18 * std::sin(a), 2, Mix(kBronze, kInk, 0.4));
  }
  img.FillCircle(cx, cy, 5, kDuskDark);
  img.FillCircle(cx, cy, 2, kEmber);
  img.Outline(ix, iy, 40, 40, kInk);
}

void Bulwark(Image& img, int ix, int iy) {
  const double x = ix, y = iy;
  const double cx = x + 20;
  img.FillPolygon(
      {{cx - 16, y + 4}, {cx + 16, y + 4}, {cx + 14, y + 24}, {cx, y + 37}, {cx - 14, y + 24}},
      Mix(kSteel, kInk, 0.25));
  // A smaller pentagon inside the darker one leaves a rim about 3 to 5 px wide.
  img.FillPolygon(
      {{cx - 12, y + 7}, {cx + 12, y + 7}, {cx + 10, y + 22}, {cx, y + 32}, {cx - 10, y + 22}},
      kSteel);
  for (int i = -1; i <= 1; i += 2) {
    img.FillCircle(cx + 9 * i, y + 10, 1.5, Mix(kSteel, kInk, 0.6));
  }
  img.FillCircle(cx, y + 18, 4.5, kInk);
  img.FillCircle(cx, y + 18, 3, kCrimson);
  img.FillCircle(cx - 1, y + 17, 1, kEmber);
  img.Outline(ix, iy, 40, 40, kInk);
}

void Target(Image& img, int ix, int iy) {
  const double x = ix, y = iy;
  const double cx = x + 20, cy = y + 20;
  // Circles go largest first, radii 16, 12, 8, 4, so each smaller one covers the middle of the
  // last and the colours alternate.
  img.FillCircle(cx, cy, 16, rgb(200, 60, 70));
  img.FillCircle(cx, cy, 12, rgb(230, 214, 190));
  img.FillCircle(cx, cy, 8, rgb(200, 60, 70));
  img.FillCircle(cx, cy, 4, rgb(230, 214, 190));
  img.Outline(ix, iy, 40, 40, kInk);
}

void Sprayer(Image& img, int ix, int iy) {
  const double x = ix, y = iy;
  const double cx = x + 20, cy = y + 20;
  // Eight lobes at radius 12, each 5 px, around a central body drawn after them.
  for (int k = 0; k < 8; ++k) {
    const double a = k * kPi / 4;
    img.FillCircle(cx + 12 * std::cos(a), cy + 12 * std::sin(a), 5, rgb(70, 150, 90));
  }
  img.FillCircle(cx, cy, 10, rgb(40, 100, 60));
  img.FillCircle(cx, cy, 6, rgb(120, 200, 110));
  Eyes(img, cx, cy, 6, 1.3, kInk);
  img.Outline(ix, iy, 40, 40, kInk);
}

// Brellis: a hooded sentinel under a ribbed canopy.
void Brellis(Image& img, int ix, int iy) {
  const double x = ix, y = iy;
  const double cx = x + 32;
  img.FillPolygon({{cx - 14, y + 24}, {cx + 14, y + 24}, {cx + 20, y + 60}, {cx - 20, y + 60}},
                  kDuskDark);
  img.FillPolygon({{cx - 6, y + 28}, {cx + 6, y + 28}, {cx + 9, y + 58}, {cx - 9, y + 58}}, kDusk);
  // The canopy: a half disc with ribs and a scalloped rim.
  std::vector<Point> canopy;
  for (int k = 0; k <= 16; ++k) {
    // Angles run from pi to 2 pi, where sin is negative, so the 17 points trace the top half of an
    // ellipse 30 wide and 20 high above y + 24, peaking at y + 4.
    const double a = kPi + k * kPi / 16;
    canopy.push_back({cx + 30 * std::cos(a), y + 24 + 20 * std::sin(a)});
  }
  img.FillPolygon(canopy, rgb(110, 50, 130));
  // Five ribs from the apex near y + 5 to the rim at pi/6 steps; k = 0 and 6 are left out because
  // they fall on the flat base.
  for (int k = 1; k < 6; ++k) {
    const double a = kPi + k * kPi / 6;
    img.Line(cx, y + 5, cx + 30 * std::cos(a), y + 24 + 20 * std::sin(a), rgb(70, 30, 90));
  }
  for (int k = 0; k < 6; ++k) {
    // Six scallop discs from cx - 25 to cx + 25, 10 px apart, along the canopy's base line.
    img.FillCircle(cx - 25 + k * 10, y + 24, 4, rgb(110, 50, 130));
  }
  img.FillRect(static_cast<int>(cx) - 1, iy + 1, 2, 5, kBronze);
  // The face in the hood's shadow.
  img.FillCircle(cx, y + 33, 7, kInk);
  Eyes(img, cx, y + 33, 7, 1.8, kEmber);
  img.Outline(ix, iy, 64, 64, kInk);
}

// Ostrave: the cellar's keeper, a horned mask over a wide crimson cloak.
void Ostrave(Image& img, int ix, int iy) {
  const double x = ix, y = iy;
  const double cx = x + 40;
  // The cloak widens to 72 px at y + 76, inside the 80 px cell.
  img.FillPolygon({{cx - 18, y + 30}, {cx + 18, y + 30}, {cx + 36, y + 76}, {cx - 36, y + 76}},
                  kCrimson);
  img.FillPolygon({{cx - 10, y + 34}, {cx + 10, y + 34}, {cx + 18, y + 74}, {cx - 18, y + 74}},
                  Mix(kCrimson, kInk, 0.45));
  for (int s = -1; s <= 1; s += 2) {
    // Horns mirrored by s rise from the mask's sides to tips at y + 2.
    img.FillPolygon(
        {{cx + s * 10, y + 18}, {cx + s * 30, y + 2}, {cx + s * 24, y + 14}, {cx + s * 16, y + 26}},
        kBronze);
  }
  img.FillCircle(cx, y + 26, 14, rgb(196, 184, 170));
  img.FillPolygon({{cx - 12, y + 30}, {cx + 12, y + 30}, {cx, y + 44}}, rgb(196, 184, 170));
  // The dark band is drawn over the mask so the eyes at y + 24.5 sit inside it.
  img.FillRect(static_cast<int>(cx) - 10, iy + 22, 20, 5, kInk);
  Eyes(img, cx, y + 24.5, 11, 2, kEmber);
  img.Line(cx, y + 30, cx, y + 40, Mix(rgb(196, 184, 170), kInk, 0.5));
  img.FillCircle(cx, y + 52, 4, kBronze);
  img.FillCircle(cx, y + 52, 2, kEmber);
  img.Outline(ix, iy, 80, 80, kInk);
}

}  // namespace

void DrawExtraAndTutorialEnemies(Image& chars1, Image& bgobj) {
  (void)bgobj;  // everything fits the enemy sheet's band
  // Small cells sit 32 apart at x 0..96, larger ones 40 apart from 128 to 248, then Brellis at 288
  // (248 + 40) and Ostrave at 352 (288 + 64), ending at x 432; all share the top edge at y 240.
  Bat(chars1, 0, 240);
  Knight(chars1, 32, 240);
  Lantern(chars1, 64, 240);
  Lancer(chars1, 96, 240);
  Wheel(chars1, 128, 240);
  Bulwark(chars1, 168, 240);
  Target(chars1, 208, 240);
  Sprayer(chars1, 248, 240);
  Brellis(chars1, 288, 240);
  Ostrave(chars1, 352, 240);
}

}  // namespace packgen
