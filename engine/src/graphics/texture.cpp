#include "graphics/texture.h"

#include <utility>
#include <vector>

#include "common/factories.h"

namespace Selene::impl {
namespace {

SDL_Texture* Upload(SDL_Renderer* renderer, int width, int height, const uint8_t* rgba) {
  SDL_Texture* t =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (t == nullptr) return nullptr;
  if (SDL_UpdateTexture(t, nullptr, rgba, width * 4) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  return t;
}

// Sets the sampling of `texture` if it differs. SDL applies a scale mode at
// once, not in order with the draws it has queued, and rebinds the texture
// behind its own back: queued draws are flushed first, and the caller draws
// with this texture next, which restores SDL's idea of the bound texture.
void SetSampling(SDL_Renderer* renderer, SDL_Texture* texture, bool linear, bool& current) {
  if (current == linear) return;
  SDL_RenderFlush(renderer);
  SDL_SetTextureScaleMode(texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  current = linear;
}

}  // namespace

Texture::Texture(std::shared_ptr<Device> device, int width, int height, bool renderTarget)
    : device_(std::move(device)),
      size_{width, height},
      inverseWidth_(1.0f / static_cast<float>(width)),
      inverseHeight_(1.0f / static_cast<float>(height)),
      renderTarget_(renderTarget) {}

Texture::~Texture() {
  if (device_->renderer == nullptr) return;  // destroyed with the renderer, or never made
  if (straight_ != nullptr) SDL_DestroyTexture(straight_);
  if (premultiplied_ != nullptr) SDL_DestroyTexture(premultiplied_);
}

Texture* Texture::FromPixels(std::shared_ptr<Device> device, int width, int height, ByteBuffer rgba,
                             std::vector<uint8_t> encoded) {
  if (device->renderer != nullptr && !device->Accepts(width, height)) return nullptr;
  auto* texture = new Texture(std::move(device), width, height, false);
  texture->pixels_ = std::move(rgba);
  texture->encoded_ = std::move(encoded);
  return texture;
}

Texture* Texture::RenderTarget(std::shared_ptr<Device> device, int width, int height) {
  SDL_Renderer* renderer = device->renderer;
  auto* texture = new Texture(std::move(device), width, height, true);
  if (renderer == nullptr) return texture;
  texture->straight_ =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  if (texture->straight_ == nullptr) {
    texture->Release();
    return nullptr;
  }
  SDL_SetTextureScaleMode(texture->straight_, SDL_ScaleModeNearest);
  return texture;
}

SDL_Texture* Texture::UploadPixels() {
  // Creating a texture binds it behind SDL's queued draws.
  SDL_RenderFlush(device_->renderer);
  SDL_Texture* t = Upload(device_->renderer, size_.x, size_.y, pixels_.data());
  ByteBuffer().swap(pixels_);
  return t;
}

SDL_Texture* Texture::MakePremultiplied() {
  int width = 0, height = 0;
  ByteBuffer rgba;
  const bool decoded = DecodeImage(encoded_.data(), encoded_.size(), width, height, rgba);
  std::vector<uint8_t>().swap(encoded_);  // one attempt only
  if (!decoded || width != size_.x || height != size_.y) return nullptr;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    const unsigned a = rgba[i + 3];
    for (size_t c = 0; c < 3; ++c)
      rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
  }
  // Creating a texture binds it behind SDL's queued draws.
  SDL_RenderFlush(device_->renderer);
  return Upload(device_->renderer, width, height, rgba.data());
}

SDL_Texture* Texture::Prepare(bool premultiplied, bool linear) {
  if (straight_ == nullptr) {
    if (pixels_.empty()) return nullptr;
    straight_ = UploadPixels();
    if (straight_ == nullptr) {
      std::vector<uint8_t>().swap(encoded_);
      return nullptr;
    }
  }
  if (premultiplied && premultiplied_ == nullptr && !encoded_.empty()) {
    premultiplied_ = MakePremultiplied();
  }
  if (premultiplied && premultiplied_ != nullptr) {
    SetSampling(device_->renderer, premultiplied_, linear, premultipliedLinear_);
    return premultiplied_;
  }
  SetSampling(device_->renderer, straight_, linear, straightLinear_);
  return straight_;
}

}  // namespace Selene::impl
