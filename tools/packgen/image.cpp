/*
 * Implements Image's pixel buffer, its drawing operations and its PNG output, and the Rng
 * generator. Pixels are kept row by row as straight, non-premultiplied RGBA. Every drawing call
 * goes through Set or Blend, which ignore coordinates outside the image, so shapes may cross the
 * edges. EncodePng hands the rows to libpng unchanged, and Rng's xorshift steps repeat the same
 * sequence for the same seed.
 */
#include "image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace packgen {

Rgba Mix(Rgba a, Rgba b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  // The operands are promoted to int, so q below p mixes downwards; mixing 0 and 255 at 0.5 gives
  // 127.5, rounded to 128.
  auto m = [t](uint8_t p, uint8_t q) { return static_cast<uint8_t>(std::lround(p + (q - p) * t)); };
  return Rgba{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba Fade(Rgba c, double k) {
  c.a = static_cast<uint8_t>(std::lround(std::clamp(c.a * k, 0.0, 255.0)));
  return c;
}

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

Rgba Image::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Rgba{};
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Image::Set(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void Image::Blend(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || c.a == 0) return;
  Rgba& d = pixels_[static_cast<size_t>(y) * width_ + x];
  // Source-over on straight alpha: half-transparent white over opaque black gives alpha 1 and red
  // 127.5, rounded to 128. Over a transparent pixel, the source colour is kept as it is, and a
  // fully transparent source changes nothing.
  const double sa = c.a / 255.0, da = d.a / 255.0;
  const double oa = sa + da * (1 - sa);
  if (oa <= 0) {
    d = Rgba{};
    return;
  }
  auto ch = [&](uint8_t s, uint8_t t) {
    return static_cast<uint8_t>(std::lround((s * sa + t * da * (1 - sa)) / oa));
  };
  d = Rgba{ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), static_cast<uint8_t>(std::lround(oa * 255))};
}

void Image::FillRect(int x, int y, int w, int h, Rgba c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void Image::BlendRect(int x, int y, int w, int h, Rgba c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Blend(i, j, c);
}

void Image::FrameRect(int x, int y, int w, int h, Rgba c) {
  for (int i = x; i < x + w; ++i) {
    Set(i, y, c);
    Set(i, y + h - 1, c);
  }
  for (int j = y; j < y + h; ++j) {
    Set(x, j, c);
    Set(x + w - 1, j, c);
  }
}

void Image::Disc(double cx, double cy, double r, const std::function<Rgba(double)>& f) {
  if (r <= 0) return;
  // Scans the bounding box and tests each pixel's centre, x + 0.5 and y + 0.5.
  const int x0 = static_cast<int>(std::floor(cx - r)), x1 = static_cast<int>(std::ceil(cx + r));
  const int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
      if (d <= 1.0) Blend(x, y, f(d));
    }
}

void Image::FillCircle(double cx, double cy, double r, Rgba c) {
  Disc(cx, cy, r, [c](double) { return c; });
}

void Image::Ring(double cx, double cy, double r, double thickness, Rgba c) {
  // Only d from (r - thickness) / r up to 1 gets colour, so r 10 and thickness 2 colour the outer
  // 2 pixels. The transparent result inside is skipped by Blend.
  const double inner = (r - thickness) / r;
  Disc(cx, cy, r, [c, inner](double d) { return d >= inner ? c : Rgba{}; });
}

void Image::FillPolygon(const std::vector<Point>& pts, Rgba c) {
  if (pts.size() < 3) return;
  double ymin = pts[0].y, ymax = pts[0].y;
  for (const Point& p : pts) {
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  for (int y = static_cast<int>(std::floor(ymin)); y <= static_cast<int>(std::ceil(ymax)); ++y) {
    const double sy = y + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < pts.size(); ++i) {
      const Point& a = pts[i];
      const Point& b = pts[(i + 1) % pts.size()];
      // Half-open test: a vertex on the scanline counts for one of its edges only, and horizontal
      // edges never match, so the division never sees b.y equal to a.y.
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
        xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    // Even-odd fill between sorted crossing pairs: a pixel is filled when its centre lies between
    // the two, starting at ceil(xs - 0.5).
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x + 0.5 <= xs[i + 1]; ++x)
        Blend(x, y, c);
  }
}

void Image::Line(double x0, double y0, double x1, double y1, Rgba c) {
  // One step per pixel of the longer axis plus one, sampled n + 1 times from end to end, so a
  // zero-length line still sets its pixel.
  const int n = static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))) + 1;
  for (int i = 0; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    Set(static_cast<int>(std::floor(x0 + (x1 - x0) * t)),
        static_cast<int>(std::floor(y0 + (y1 - y0) * t)), c);
  }
}

void Image::Outline(int x, int y, int w, int h, Rgba c) {
  // Solidity, meaning alpha above 96, is taken before drawing, so the new outline does not spread
  // further. A pixel beside a solid one on any of the four sides gets c, unless its own alpha is
  // higher.
  std::vector<bool> solid(static_cast<size_t>(w) * h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) solid[j * w + i] = Get(x + i, y + j).a > 96;
  auto at = [&](int i, int j) { return i >= 0 && j >= 0 && i < w && j < h && solid[j * w + i]; };
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      if (at(i, j)) continue;
      if (at(i - 1, j) || at(i + 1, j) || at(i, j - 1) || at(i, j + 1)) {
        Rgba under = Get(x + i, y + j);
        Set(x + i, y + j, under.a > c.a ? under : c);
      }
    }
}

void Image::Copy(const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) Set(dx + i, dy + j, src.Get(sx + i, sy + j));
}

bool Image::AnyOpaque(int x, int y, int w, int h) const {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (Get(i, j).a) return true;
  return false;
}

std::vector<uint8_t> Image::EncodePng() const {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng long-jumps back here on a write error; the structs are freed and an exception is
  // thrown.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("PNG encoding failed");
  }
  std::vector<uint8_t> out;
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height_; ++y)
    png_write_row(png,
                  reinterpret_cast<png_const_bytep>(&pixels_[static_cast<size_t>(y) * width_]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

uint32_t Rng::Next() {
  // Xorshift with shifts 13, 17 and 5; a non-zero state never turns zero, and the constructor
  // replaces a zero seed.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

// The top 24 bits over 2^24, so the result stays below 1.
double Rng::Unit() { return (Next() >> 8) / 16777216.0; }

// Modulo of the next value; an n of zero or below gives 0 without advancing the state.
int Rng::Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<uint32_t>(n)) : 0; }

}  // namespace packgen
