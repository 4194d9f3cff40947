// Image decoding through SDL2_image (formats told apart by their contents).
#include <SDL_image.h>

#include <climits>
#include <cstring>

#include "common/factories.h"

namespace Selene::impl {

bool DecodeImage(const void* data, size_t size, int& width, int& height,
                 std::vector<uint8_t>& rgba) {
  if (data == nullptr || size == 0 || size > INT_MAX) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (rw == nullptr) return false;
  SDL_Surface* decoded = IMG_Load_RW(rw, 1);
  if (decoded == nullptr) return false;
  // ABGR8888 is R, G, B, A in memory order on little-endian machines.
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
  return width > 0 && height > 0;
}

}  // namespace Selene::impl
