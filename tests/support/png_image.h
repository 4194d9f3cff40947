// PNG files for tests. `ReadPng` decodes one to 8-bit RGBA for tests that
// look at pixels (captures the program wrote, images read from a pack); it
// gives nothing when the file cannot be read or decoded, and IMG_GetError()
// then says why. `SavePng` writes an image back out, for captures kept for a
// person to see; `EncodePng` makes the bytes of a PNG file from pixels.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

struct PngImage {
  int w = 0;
  int h = 0;
  std::vector<uint8_t> rgba;  // w * h pixels of R, G, B, A; rows from the top

  // The four bytes of pixel (x, y).
  const uint8_t* At(int x, int y) const {
    return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 4;
  }
};

// Decodes the image `rw` holds and closes `rw`.
inline std::optional<PngImage> ReadPng(SDL_RWops* rw) {
  if (rw == nullptr) return std::nullopt;
  SDL_Surface* raw = IMG_Load_RW(rw, 1);
  if (raw == nullptr) return std::nullopt;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (s == nullptr) return std::nullopt;
  PngImage image;
  image.w = s->w;
  image.h = s->h;
  image.rgba.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4);
  const size_t rowBytes = static_cast<size_t>(s->w) * 4;
  for (int y = 0; y < s->h; ++y) {
    std::memcpy(image.rgba.data() + y * rowBytes,
                static_cast<const uint8_t*>(s->pixels) + y * s->pitch, rowBytes);
  }
  SDL_FreeSurface(s);
  return image;
}

inline std::optional<PngImage> ReadPng(const std::string& path) {
  return ReadPng(SDL_RWFromFile(path.c_str(), "rb"));
}

// The PNG file held in `size` bytes at `data`.
inline std::optional<PngImage> ReadPngBytes(const void* data, size_t size) {
  if (size == 0) return std::nullopt;
  return ReadPng(SDL_RWFromConstMem(data, static_cast<int>(size)));
}

// The bytes of a PNG file of a w x h image given as RGBA8 pixels, rows top to
// bottom; empty when it cannot be encoded.
inline std::vector<uint8_t> EncodePng(int w, int h, const std::vector<uint8_t>& rgba) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), w, h, 32,
                                                      w * 4, SDL_PIXELFORMAT_RGBA32);
  std::vector<uint8_t> out(64 * 1024 + rgba.size() * 2);
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  const bool ok = s != nullptr && rw != nullptr && IMG_SavePNG_RW(s, rw, 0) == 0;
  out.resize(ok ? static_cast<size_t>(SDL_RWtell(rw)) : 0);
  if (rw != nullptr) SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

inline bool SavePng(const PngImage& image, const std::string& path) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.w, image.h,
                                         32, image.w * 4, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) return false;
  const bool saved = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return saved;
}
