// Textures: decoded images and render targets. An image is uploaded as it is
// the first time it is drawn (its size is known from the decoding, so most
// of a pack's images cost the renderer nothing until a scene shows them); the
// premultiplied copy that some blend formulas need is made the first time one
// of them draws it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/object.h"
#include "common/uninit_buffer.h"
#include "graphics/device.h"

namespace Selene::impl {

class Texture final : public RefCounted<ITexture> {
 public:
  // Keeps RGBA8 pixels (rows top to bottom) decoded from `encoded` until the
  // first draw uploads them; `encoded` is kept to make the premultiplied copy
  // from. Null when the renderer cannot hold a texture of this size. Without
  // a renderer the texture only has its size (pass no pixels).
  static Texture* FromPixels(std::shared_ptr<Device> device, int width, int height, ByteBuffer rgba,
                             std::vector<uint8_t> encoded);
  // Null when the renderer refuses; without a renderer only a size.
  static Texture* RenderTarget(std::shared_ptr<Device> device, int width, int height);

  Point2DI GetSize() override { return size_; }
  // 1 / width and 1 / height: texel coordinates to 0..1.
  float InverseWidth() const { return inverseWidth_; }
  float InverseHeight() const { return inverseHeight_; }

  // The SDL texture to draw with, sampled as asked, uploaded first if it is
  // not yet; null when the upload fails (nothing is drawn). A render target
  // has no premultiplied copy and answers its only texture, as does an image
  // whose copy cannot be made. Queued draws are flushed before an upload.
  SDL_Texture* Prepare(bool premultiplied, bool linear);
  SDL_Texture* Target() const { return straight_; }
  bool IsRenderTarget() const { return renderTarget_; }

 private:
  Texture(std::shared_ptr<Device> device, int width, int height, bool renderTarget);
  ~Texture() override;

  // Uploads the kept pixels and lets them go (one attempt only).
  SDL_Texture* UploadPixels();
  // Decodes the kept image bytes again and uploads them premultiplied.
  SDL_Texture* MakePremultiplied();

  std::shared_ptr<Device> device_;
  Point2DI size_;
  float inverseWidth_;
  float inverseHeight_;
  bool renderTarget_;
  ByteBuffer pixels_;             // the decoded image until it is uploaded
  std::vector<uint8_t> encoded_;  // the image bytes until the copy is made
  SDL_Texture* straight_ = nullptr;
  SDL_Texture* premultiplied_ = nullptr;
  bool straightLinear_ = false;
  bool premultipliedLinear_ = false;
};

}  // namespace Selene::impl
