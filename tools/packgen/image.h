// RGBA image with the few drawing operations the art generators need, and a
// deterministic PNG encoder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace packgen {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

constexpr Rgba rgb(int r, int g, int b, int a = 255) {
  return Rgba{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
              static_cast<uint8_t>(a)};
}

// Linear mix of two colours, t in 0..1 (alpha mixed too).
Rgba Mix(Rgba a, Rgba b, double t);
// The colour with its alpha scaled by k.
Rgba Fade(Rgba c, double k);

struct Point {
  double x, y;
};

class Image {
 public:
  Image(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Rgba Get(int x, int y) const;
  void Set(int x, int y, Rgba c);    // replaces the pixel; outside is ignored
  void Blend(int x, int y, Rgba c);  // source-over
  void FillRect(int x, int y, int w, int h, Rgba c);
  void BlendRect(int x, int y, int w, int h, Rgba c);
  void FrameRect(int x, int y, int w, int h, Rgba c);
  // Blends f(d) over every pixel whose centre lies within radius r of (cx, cy),
  // d being the distance divided by r (0 at the centre, 1 at the rim).
  void Disc(double cx, double cy, double r, const std::function<Rgba(double)>& f);
  void FillCircle(double cx, double cy, double r, Rgba c);
  void Ring(double cx, double cy, double r, double thickness, Rgba c);
  void FillPolygon(const std::vector<Point>& pts, Rgba c);
  void Line(double x0, double y0, double x1, double y1, Rgba c);
  // Adds a one-pixel outline of colour c around the opaque pixels of the box.
  void Outline(int x, int y, int w, int h, Rgba c);
  // Copies a box of another image (replacing pixels).
  void Copy(const Image& src, int sx, int sy, int w, int h, int dx, int dy);
  // True when some pixel of the box has non-zero alpha.
  bool AnyOpaque(int x, int y, int w, int h) const;

  std::vector<uint8_t> EncodePng() const;

 private:
  int width_, height_;
  std::vector<Rgba> pixels_;
};

// Small deterministic generator (xorshift) for textures and music.
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  uint32_t Next();
  double Unit();     // 0 <= v < 1
  int Below(int n);  // 0 <= v < n
 private:
  uint32_t state_;
};

}  // namespace packgen
