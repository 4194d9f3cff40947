/*
 * Reads the window's pixels back from an SDL renderer and writes them as an RGBA PNG named after
 * the frame number.
 */
#include "graphics/capture.h"

#include <png.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace Selene::impl {
namespace {

// RGBA8 rows top to bottom, `pitch` bytes apart, as an 8-bit RGBA PNG.
bool WritePng(const std::string& path, int width, int height, const void* rgba, int pitch) {
  png_image image;
  // libpng's simplified API needs the struct zeroed, with only version set, before the write.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // Flag 0 writes the 8-bit values as they are, and passing the pitch lets SDL's padded rows be
  // used directly.
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgba, pitch, nullptr) != 0;
  // Copying libpng's message into SDL's error lets CaptureWindow report both kinds of failure
  // through SDL_GetError.
  if (!ok) SDL_SetError("%s", image.message);
  png_image_free(&image);
  return ok;
}

}  // namespace

std::string CapturePath(const std::string& dir, int64_t frame) {
  char name[40];
  // Frame 42 gives "frame-000042.png"; wider numbers are printed in full, and 40 bytes fits any
  // int64_t.
  std::snprintf(name, sizeof name, "frame-%06" PRId64 ".png", frame);
  return dir + "/" + name;
}

bool CaptureWindow(SDL_Renderer* renderer, const std::string& path) {
  // Pixels must be read from the window rather than from the current target texture; the saved
  // target is restored on every path below.
  SDL_Texture* target = SDL_GetRenderTarget(renderer);
  SDL_SetRenderTarget(renderer, nullptr);
  int w = 0, h = 0;
  bool ok = false;
  SDL_Surface* image = nullptr;
  // A zero output size creates no surface, and the capture is reported as failed.
  if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
    image = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  }
  if (image != nullptr && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                               image->pixels, image->pitch) == 0) {
    ok = WritePng(path, w, h, image->pixels, image->pitch);
  }
  if (!ok) std::fprintf(stderr, "capture %s failed: %s\n", path.c_str(), SDL_GetError());
  SDL_FreeSurface(image);
  SDL_SetRenderTarget(renderer, target);
  return ok;
}

}  // namespace Selene::impl
