// Image decoding: PNG through SDL2_image. The size is read from the header
// first, so a file claiming an enormous image is refused before anything is
// allocated for it.
#include <SDL_image.h>

#include <climits>
#include <cstring>

#include "common/factories.h"

namespace Selene::impl {
namespace {

// Larger than any texture a renderer is sure to accept.
constexpr uint32_t kMaxSide = 8192;

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The signature and a first IHDR chunk with a size within bounds.
bool PngHeaderAcceptable(const uint8_t* p, size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 24 || std::memcmp(p, kSignature, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0) {
    return false;
  }
  const uint32_t w = BigEndian32(p + 16);
  const uint32_t h = BigEndian32(p + 20);
  return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide;
}

}  // namespace

bool DecodeImage(const void* data, size_t size, int& width, int& height,
                 std::vector<uint8_t>& rgba) {
  if (data == nullptr || size > INT_MAX ||
      !PngHeaderAcceptable(static_cast<const uint8_t*>(data), size)) {
    return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (rw == nullptr) return false;
  SDL_Surface* decoded = IMG_LoadPNG_RW(rw);
  SDL_RWclose(rw);
  if (decoded == nullptr) return false;
  // RGBA32 is R, G, B, A in memory order.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (converted == nullptr) return false;
  width = converted->w;
  height = converted->h;
  const size_t row = static_cast<size_t>(width) * 4;
  rgba.resize(row * static_cast<size_t>(height));
  const auto* src = static_cast<const uint8_t*>(converted->pixels);
  for (int y = 0; y < height; ++y) {
    std::memcpy(rgba.data() + row * static_cast<size_t>(y),
                src + static_cast<size_t>(converted->pitch) * static_cast<size_t>(y), row);
  }
  SDL_FreeSurface(converted);
  return true;
}

}  // namespace Selene::impl
