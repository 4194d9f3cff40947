// Textures: decoded images (uploaded once, with a second premultiplied copy
// for the blend formulas that need one) and render targets.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "common/object.h"
#include "graphics/device.h"

namespace Selene::impl {

class Texture final : public RefCounted<ITexture> {
 public:
  // Uploads RGBA8 pixels (rows top to bottom); null when the renderer refuses.
  static Texture* FromPixels(std::shared_ptr<Device> device, int width, int height,
                             const uint8_t* rgba);
  static Texture* RenderTarget(std::shared_ptr<Device> device, int width, int height);

  Point2DI GetSize() override { return {width_, height_}; }

  // The SDL texture to draw with, sampled as asked. A render target has no
  // premultiplied copy and answers its only texture.
  SDL_Texture* Prepare(bool premultiplied, bool linear);
  SDL_Texture* Target() const { return straight_; }
  bool IsRenderTarget() const { return premultiplied_ == nullptr; }

 private:
  Texture(std::shared_ptr<Device> device, int width, int height);
  ~Texture() override;

  std::shared_ptr<Device> device_;
  int width_;
  int height_;
  SDL_Texture* straight_ = nullptr;
  SDL_Texture* premultiplied_ = nullptr;
  bool straightLinear_ = false;
  bool premultipliedLinear_ = false;
};

}  // namespace Selene::impl
