// Drawing tools and the palette shared by the pack's art files.
#pragma once

#include <string>

#include "image.h"

namespace packgen {

inline constexpr double kPi = 3.14159265358979323846;

// One palette for the whole pack: dark ink outlines, bright bullet cores,
// saturated bullet rims, warm items, the player in white with red (type A)
// or blue (type B).
inline constexpr Rgba kInk = rgb(22, 14, 36);
inline constexpr Rgba kWhite = rgb(255, 255, 255);
inline constexpr Rgba kBulletRim[5] = {rgb(255, 214, 40), rgb(255, 64, 72), rgb(60, 120, 255),
                                       rgb(200, 80, 255), rgb(60, 220, 90)};  // Y R B P G
inline constexpr Rgba kSkin = rgb(252, 214, 184);
inline constexpr Rgba kItemGold = rgb(255, 190, 60);
inline constexpr Rgba kItemBlue = rgb(110, 200, 255);

// A round bullet: white core fading into the rim colour, dark edge.
void RoundBullet(Image& img, double cx, double cy, double r, Rgba rim);

// A soft blob for additive glows (alpha falls off to the rim).
void Glow(Image& img, double cx, double cy, double rx, double ry, Rgba c = kWhite);

void Diamond(Image& img, double cx, double cy, double rx, double ry, Rgba c);

// A 5x7 capital letter (A..Z; anything else draws nothing) at `scale`.
void Letter(Image& img, char ch, int x, int y, int scale, Rgba c);
// A row of capital letters, six cells apart at `scale`.
void Label(Image& img, const std::string& s, int x, int y, int scale, Rgba c);

}  // namespace packgen
