// The enemies and bosses of stage 1, the forest road: green sprouts, blue
// swoops, pink bloomers, green wisps, a tree stump turret and a jewel
// carrier on the enemy sheet (y 0..79); the wood sprite Dwela and the great
// Dwela on the background-object sheet (y 64..159). Animated enemies have
// two frames side by side; the right-facing look comes first, the
// left-facing one is its mirror.
#include <cmath>

#include "art_common.h"
#include "enemy_art.h"

namespace packgen {
namespace {

constexpr Rgba kLeaf = rgb(90, 200, 70);
constexpr Rgba kLeafDark = rgb(40, 120, 40);
constexpr Rgba kSwoop = rgb(70, 140, 240);
constexpr Rgba kPetal = rgb(240, 110, 190);
constexpr Rgba kBark = rgb(130, 85, 50);
constexpr Rgba kGold = rgb(255, 210, 70);

// Copies the box mirrored left to right into another place of the same image.
void Mirror(Image& img, int sx, int sy, int w, int h, int dx, int dy) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) img.Set(dx + w - 1 - i, dy + j, img.Get(sx + i, sy + j));
}

// Two eyes looking to the right.
void Eyes(Image& img, double cx, double cy, double gap) {
  for (double ex : {cx - gap / 2 + 1, cx + gap / 2 + 1}) {
    img.FillCircle(ex, cy, 1.8, kWhite);
    img.FillCircle(ex + 0.7, cy + 0.3, 1.0, kInk);
  }
}

// A sprout: a round green seed with a leaf on its head (the leaf swings).
void Sprout(Image& img, int x, int y, int f) {
  const double cx = x + 16, cy = y + 18;
  const double sway = f ? 3 : -3;
  img.FillPolygon({{cx, cy - 8}, {cx + 4 + sway, cy - 15}, {cx + 9 + sway, cy - 13}}, kLeaf);
  img.FillPolygon({{cx, cy - 8}, {cx - 5 + sway, cy - 14}, {cx - 8 + sway, cy - 11}}, kLeafDark);
  img.FillCircle(cx, cy, 8, Mix(kLeaf, kWhite, 0.15));
  img.FillCircle(cx - 2.5, cy - 3, 3, Mix(kLeaf, kWhite, 0.55));
  Eyes(img, cx, cy, 6);
  img.Outline(x, y, 32, 32, kInk);
}

// A swoop: a blue bird seen from above, wings up or down.
void Swoop(Image& img, int x, int y, int f) {
  const double cx = x + 16, cy = y + 16;
  const double wing = f ? 6 : 11;
  const Rgba dark = Mix(kSwoop, kInk, 0.35);
  img.FillPolygon({{cx - 3, cy - 2}, {cx - 15, cy - wing}, {cx - 12, cy + 3}}, dark);
  img.FillPolygon({{cx + 3, cy - 2}, {cx + 15, cy - wing}, {cx + 12, cy + 3}}, dark);
  Diamond(img, cx, cy + 1, 6, 10, kSwoop);
  img.FillCircle(cx, cy - 3, 4, Mix(kSwoop, kWhite, 0.4));
  Eyes(img, cx, cy - 3, 4);
  img.Outline(x, y, 32, 32, kInk);
}

// A bloomer: a pink flower whose petals turn a little between frames.
void Bloomer(Image& img, int x, int y, int f) {
  const double cx = x + 16, cy = y + 16;
  for (int k = 0; k < 6; ++k) {
    const double a = k * kPi / 3 + (f ? kPi / 12 : 0);
    img.FillCircle(cx + 8.5 * std::cos(a), cy + 8.5 * std::sin(a), 5,
                   k % 2 ? kPetal : Mix(kPetal, kWhite, 0.3));
  }
  img.FillCircle(cx, cy, 6, kGold);
  Eyes(img, cx, cy, 5);
  img.Outline(x, y, 32, 32, kInk);
}

// A wisp: a glowing green flame with small wings.
void Wisp(Image& img, int x, int y, int f) {
  const double cx = x + 16, cy = y + 17;
  const double wing = f ? 4 : 8;
  img.FillPolygon({{cx - 4, cy}, {cx - 14, cy - wing}, {cx - 12, cy + 5}}, Mix(kLeaf, kWhite, 0.5));
  img.FillPolygon({{cx + 4, cy}, {cx + 14, cy - wing}, {cx + 12, cy + 5}}, Mix(kLeaf, kWhite, 0.5));
  img.FillPolygon({{cx, cy - 14}, {cx + 7, cy}, {cx, cy + 8}, {cx - 7, cy}}, kLeafDark);
  img.FillCircle(cx, cy + 1, 6, kLeaf);
  img.FillCircle(cx, cy + 2, 3, Mix(kLeaf, kWhite, 0.7));
  Eyes(img, cx, cy - 1, 5);
  img.Outline(x, y, 32, 32, kInk);
}

// A stump: a cut tree trunk seen from above, its rings around a glaring eye.
void Stump(Image& img, int x, int y) {
  const double cx = x + 16, cy = y + 16;
  for (int k = 0; k < 5; ++k) {
    const double a = k * 2 * kPi / 5 + 0.3;
    img.FillCircle(cx + 12 * std::cos(a), cy + 12 * std::sin(a), 3.5, Mix(kBark, kInk, 0.3));
  }
  img.FillCircle(cx, cy, 12, kBark);
  img.Ring(cx, cy, 9, 1, Mix(kBark, kWhite, 0.3));
  img.Ring(cx, cy, 5.5, 1, Mix(kBark, kWhite, 0.3));
  img.FillCircle(cx, cy, 3.5, rgb(255, 90, 60));
  img.FillCircle(cx, cy, 1.5, kInk);
  img.Outline(x, y, 32, 32, kInk);
}

// A jewel carrier: a gold gem whose glint moves round in four frames.
void Jewel(Image& img, int x, int y, int f) {
  const double cx = x + 16, cy = y + 16;
  img.FillPolygon(
      {{cx - 10, cy - 3}, {cx - 5, cy - 9}, {cx + 5, cy - 9}, {cx + 10, cy - 3}, {cx, cy + 11}},
      kGold);
  img.FillPolygon({{cx - 5, cy - 9}, {cx + 5, cy - 9}, {cx + 3, cy - 3}, {cx - 3, cy - 3}},
                  Mix(kGold, kWhite, 0.5));
  img.FillPolygon({{cx - 10, cy - 3}, {cx - 3, cy - 3}, {cx, cy + 11}}, Mix(kGold, kInk, 0.25));
  const double a = f * kPi / 2;
  img.FillCircle(cx + 4 * std::cos(a), cy - 2 + 4 * std::sin(a), 1.6, kWhite);
  img.Outline(x, y, 32, 32, kInk);
}

// A wood sprite, 64 by 64: wings, a leaf dress, a face under green hair.
// `lean` tilts her to the right (positive) or left while she glides;
// `great` gives the larger wings and the golden crown of the great Dwela.
void Sprite(Image& img, int x, int y, double lean, bool great) {
  const double cx = x + 32 + lean * 3, cy = y + 32;
  const Rgba wing = great ? rgb(255, 235, 150, 200) : rgb(190, 255, 190, 190);
  const double span = great ? 30 : 25;
  img.FillPolygon({{cx - 3, cy - 4}, {cx - span, cy - 20}, {cx - span + 4, cy + 6}}, wing);
  img.FillPolygon({{cx + 3, cy - 4}, {cx + span, cy - 20}, {cx + span - 4, cy + 6}}, wing);
  img.FillPolygon({{cx - 2, cy + 2},
                   {cx - 16 - lean * 3, cy + 26},
                   {cx + 16 - lean * 3, cy + 26},
                   {cx + 2, cy + 2}},
                  great ? rgb(60, 150, 70) : kLeaf);
  img.FillPolygon({{cx, cy + 4}, {cx - 6 - lean * 2, cy + 26}, {cx + 6 - lean * 2, cy + 26}},
                  Mix(kLeafDark, kInk, 0.2));
  img.FillCircle(cx, cy - 8, 9, kSkin);
  img.FillPolygon({{cx - 10, cy - 9},
                   {cx - 7, cy - 19},
                   {cx + 7, cy - 19},
                   {cx + 10, cy - 9},
                   {cx + 6, cy - 13},
                   {cx - 6, cy - 13}},
                  great ? rgb(50, 150, 80) : rgb(60, 190, 90));
  img.FillRect(static_cast<int>(cx - 10), static_cast<int>(cy - 10), 3, 10, rgb(60, 170, 80));
  img.FillRect(static_cast<int>(cx + 8), static_cast<int>(cy - 10), 3, 10, rgb(60, 170, 80));
  for (double ex : {cx - 3.5 + lean, cx + 3.5 + lean}) {
    img.FillCircle(ex, cy - 7, 1.8, rgb(40, 110, 50));
    img.FillCircle(ex + 0.4, cy - 7.5, 0.7, kWhite);
  }
  if (great) {
    img.FillPolygon({{cx - 8, cy - 18},
                     {cx - 6, cy - 26},
                     {cx - 3, cy - 20},
                     {cx, cy - 28},
                     {cx + 3, cy - 20},
                     {cx + 6, cy - 26},
                     {cx + 8, cy - 18}},
                    kGold);
  } else {
    img.FillPolygon({{cx - 2, cy - 18}, {cx + 6, cy - 25}, {cx + 9, cy - 21}}, kLeaf);
  }
  img.Outline(x, y, 64, 64, kInk);
}

}  // namespace

void DrawStage1Enemies(Image& chars1, Image& bgobj) {
  // Row y 0: right-facing pairs of frames, each followed by its mirror.
  struct Two {
    void (*draw)(Image&, int, int, int);
    int x;
  };
  for (const Two& t : {Two{Sprout, 0}, Two{Swoop, 128}, Two{Bloomer, 256}, Two{Wisp, 384}}) {
    for (int f = 0; f < 2; ++f) t.draw(chars1, t.x + 32 * f, 0, f);
    for (int f = 0; f < 2; ++f) Mirror(chars1, t.x + 32 * f, 0, 32, 32, t.x + 64 + 32 * f, 0);
  }
  // Row y 40: the stump, then the jewel carrier's four frames.
  Stump(chars1, 0, 40);
  for (int f = 0; f < 4; ++f) Jewel(chars1, 32 + 32 * f, 40, f);
  // The sprites: still, leaning left, leaning right; Dwela then the great
  // Dwela.
  const double leans[3] = {0, -1, 1};
  for (int k = 0; k < 3; ++k) {
    Sprite(bgobj, 64 * k, 64, leans[k], false);
    Sprite(bgobj, 192 + 64 * k, 64, leans[k], true);
  }
}

}  // namespace packgen
