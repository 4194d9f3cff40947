/*
 * Draws the pack's shared art primitives into a caller's Image: shaded round bullets, soft
 * elliptical glows, diamonds, and 5x7 bitmap capitals for labels. Each helper writes straight
 * through Image calls and keeps no state; the letter table is read-only and private to this file.
 */
#include "art_common.h"

#include <cmath>

namespace packgen {

// A round bullet: white core fading into the rim colour, dark edge.
void RoundBullet(Image& img, double cx, double cy, double r, Rgba rim) {
  // Three bands by the value Disc passes: above 0.82 a dark edge, 0.45 to 0.82 the plain rim,
  // below that a white core whose mix factor climbs from 0 at d=0 to 0.6 at d=0.45.
  img.Disc(cx, cy, r, [rim](double d) {
    if (d > 0.82) return Mix(rim, kInk, 0.35);
    if (d > 0.45) return rim;
    return Mix(kWhite, rim, d / 0.45 * 0.6);
  });
}

// A soft blob for additive glows (alpha falls off to the rim).
void Glow(Image& img, double cx, double cy, double rx, double ry, Rgba c) {
  // The bounding box is widened outward with floor and ceil so the whole ellipse is covered;
  // pixels outside it are skipped by the d < 1 test.
  const int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
  const int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Pixel centres (x + 0.5) are measured in units of the radii, so d reaches 1 on the ellipse;
      // at d = 0.5 the colour is faded by 0.5^1.6, about 0.33.
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d < 1) img.Blend(x, y, Fade(c, std::pow(1 - d, 1.6)));
    }
}

void Diamond(Image& img, double cx, double cy, double rx, double ry, Rgba c) {
  // Vertices run top, right, bottom, left.
  img.FillPolygon({{cx, cy - ry}, {cx + rx, cy}, {cx, cy + ry}, {cx - rx, cy}}, c);
}

// The 5x7 capital letters used for labels drawn into the art.
namespace {
// Each string holds 35 characters, row j column i at index j * 5 + i.
const char* const kLetters[] = {
    // A..Z, rows top to bottom, 5 bits each
    "01110100011000111111100011000110001", "11110100011000111110100011000111110",
    "01110100011000010000100001000101110", "11100100101000110001100011001011100",
    "11111100001000011110100001000011111", "11111100001000011110100001000010000",
    "01110100011000010111100011000101111", "10001100011000111111100011000110001",
    "01110001000010000100001000010001110", "00111000100001000010000101001001100",
    "10001100101010011000101001001010001", "10000100001000010000100001000011111",
    "10001110111010110101100011000110001", "10001100011100110101100111000110001",
    "01110100011000110001100011000101110", "11110100011000111110100001000010000",
    "01110100011000110001101011001001101", "11110100011000111110101001001010001",
    "01111100001000001110000010000111110", "11111001000010000100001000010000100",
    "10001100011000110001100011000101110", "10001100011000110001100010101000100",
    "10001100011000110101101011010101010", "10001100010101000100010101000110001",
    "10001100010101000100001000010000100", "11111000010001000100010001000011111"};
}  // namespace

void Letter(Image& img, char ch, int x, int y, int scale, Rgba c) {
  // The range check keeps the table index within 0..25.
  if (ch < 'A' || ch > 'Z') return;
  const char* bits = kLetters[ch - 'A'];
  for (int j = 0; j < 7; ++j)
    for (int i = 0; i < 5; ++i)
      if (bits[j * 5 + i] == '1') img.FillRect(x + i * scale, y + j * scale, scale, scale, c);
}

// Each glyph is 5 cells wide and the step is 6, so one blank cell separates letters; at scale 2 a
// letter is 10 px wide and the next starts 12 px on. Skipped characters still take their step.
void Label(Image& img, const std::string& s, int x, int y, int scale, Rgba c) {
  for (size_t k = 0; k < s.size(); ++k)
    Letter(img, s[k], x + static_cast<int>(k) * 6 * scale, y, scale, c);
}

}  // namespace packgen
