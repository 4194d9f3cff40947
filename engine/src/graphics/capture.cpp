#include "graphics/capture.h"

#include <SDL_image.h>

#include <cinttypes>
#include <cstdio>

namespace Selene::impl {

std::string CapturePath(const std::string& dir, int64_t frame) {
  char name[40];
  std::snprintf(name, sizeof name, "frame-%06" PRId64 ".png", frame);
  return dir + "/" + name;
}

bool CaptureWindow(SDL_Renderer* renderer, const std::string& path) {
  SDL_Texture* target = SDL_GetRenderTarget(renderer);
  SDL_SetRenderTarget(renderer, nullptr);
  int w = 0, h = 0;
  bool ok = false;
  SDL_Surface* image = nullptr;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
    image = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  }
  if (image != nullptr && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                               image->pixels, image->pitch) == 0) {
    ok = IMG_SavePNG(image, path.c_str()) == 0;
  }
  if (!ok) std::fprintf(stderr, "capture %s failed: %s\n", path.c_str(), SDL_GetError());
  SDL_FreeSurface(image);
  SDL_SetRenderTarget(renderer, target);
  return ok;
}

}  // namespace Selene::impl
