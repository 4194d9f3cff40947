// The graphics manager: the renderer on the core's window, render targets,
// textures from image bytes, and the end of frame (captures, present). Frames
// a drawing-free run does not capture are neither cleared nor presented.
#include <SDL.h>

#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/factories.h"
#include "common/hooks.h"
#include "common/object.h"
#include "graphics/capture.h"
#include "graphics/color.h"
#include "graphics/device.h"
#include "graphics/inert_objects.h"
#include "graphics/read_back.h"
#include "graphics/sprite_renderer.h"
#include "graphics/texture.h"

namespace Selene::impl {
namespace {

// "opengles2" draws every blend formula exactly; any other renderer is a
// fallback (the software one refuses every custom blend mode).
SDL_Renderer* OpenRenderer(SDL_Window* window, bool vsync) {
  const Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  // Draws are queued by SDL and sent to the GPU in batches.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "opengles2") == 0) {
      if (SDL_Renderer* r = SDL_CreateRenderer(window, i, flags | SDL_RENDERER_ACCELERATED)) {
        return r;
      }
    }
  }
  if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags)) return r;
  return SDL_CreateRenderer(window, -1, 0);
}

class GraphicsManager final : public RefCounted<IGraphicsManager> {
 public:
  GraphicsManager(std::shared_ptr<Device> device, std::shared_ptr<ImageAhead> ahead)
      : device_(std::move(device)), ahead_(std::move(ahead)) {}

  void Clear(int32_t, int32_t, const ColorF& c) override {
    if (!device_->Draws()) return;
    SDL_Renderer* r = device_->renderer;
    SDL_SetRenderDrawColor(r, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(r);
  }

  ITexture* CreateRenderTarget(const Point2DI& size, int32_t, int32_t, const char*) override {
    if (size.x <= 0 || size.y <= 0) return nullptr;
    return Texture::RenderTarget(device_, size.x, size.y);
  }

  void SetRenderTarget(ITexture* target) override {
    auto* texture = static_cast<Texture*>(target);
    if (texture != nullptr && !texture->IsRenderTarget()) return;
    if (device_->renderer != nullptr &&
        SDL_SetRenderTarget(device_->renderer, texture ? texture->Target() : nullptr) != 0) {
      return;
    }
    // The selected target stays alive while selected.
    if (texture != nullptr) texture->AddRef();
    SafeRelease(target_);
    target_ = texture;
  }

  ISpriteRenderer* CreateSpriteRenderer() override { return new SpriteRenderer(device_); }
  ILineRenderer* CreateLineRenderer() override { return CreateInertLineRenderer(); }
  IFont* CreateFont(const char*, int32_t, int32_t, int32_t) override { return CreateInertFont(); }

  ITexture* CreateTextureFromMemory(const void* data, int32_t size, const char*, int32_t) override {
    if (size <= 0) return nullptr;
    int w = 0, h = 0;
    ByteBuffer rgba;
    std::optional<DecodedImage> ahead;
    if (ahead_ != nullptr) ahead = ahead_->Take(data, static_cast<size_t>(size));
    // An image decoded ahead without its pixels serves only a run without a
    // renderer.
    if (ahead && ahead->ok && ahead->rgba.empty() && device_->renderer != nullptr) ahead.reset();
    if (ahead) {
      if (!ahead->ok) return nullptr;
      w = ahead->width;
      h = ahead->height;
      if (device_->renderer != nullptr) rgba = std::move(ahead->rgba);
    } else if (device_->renderer == nullptr) {
      // Nothing reads the pixels.
      if (!CheckImage(data, static_cast<size_t>(size), w, h)) return nullptr;
    } else {
      if (!DecodeImage(data, static_cast<size_t>(size), w, h, rgba)) return nullptr;
    }
    // Kept for the premultiplied copy; nothing draws without a renderer.
    std::vector<uint8_t> encoded;
    if (device_->renderer != nullptr) {
      const auto* bytes = static_cast<const uint8_t*>(data);
      encoded.assign(bytes, bytes + size);
    }
    return Texture::FromPixels(device_, w, h, std::move(rgba), std::move(encoded));
  }

  void EndFrame() override {
    const Hooks& hooks = GetHooks();
    const int64_t frame = CurrentFrame();
    if (!device_->Draws()) return;
    if (hooks.WantsCapture(frame)) {
      CaptureWindow(device_->renderer, CapturePath(hooks.captureDir, frame));
    }
    SDL_RenderPresent(device_->renderer);
  }

 private:
  ~GraphicsManager() override {
    SafeRelease(target_);
    // Destroys every SDL texture with it; surviving texture objects see the
    // null renderer.
    if (device_->renderer != nullptr) SDL_DestroyRenderer(device_->renderer);
    device_->renderer = nullptr;
  }

  friend SDL_Renderer* impl::RendererOf(IGraphicsManager* manager);

  std::shared_ptr<Device> device_;
  std::shared_ptr<ImageAhead> ahead_;  // may be null
  Texture* target_ = nullptr;
};

}  // namespace

SDL_Renderer* RendererOf(IGraphicsManager* manager) {
  return static_cast<GraphicsManager*>(manager)->device_->renderer;
}

std::vector<uint8_t> ReadTargetPixels(IGraphicsManager* manager, const RectI& rect) {
  std::vector<uint8_t> rgba(static_cast<size_t>(rect.w) * rect.h * 4);
  const SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
  if (SDL_RenderReadPixels(RendererOf(manager), &r, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                           rect.w * 4) != 0) {
    rgba.clear();
  }
  return rgba;
}

const char* RendererName(IGraphicsManager* manager) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(RendererOf(manager), &info) != 0) return "";
  return info.name;
}

IGraphicsManager* CreateGraphicsManager(SDL_Window* window, bool vsync,
                                        std::shared_ptr<ImageAhead> ahead) {
  auto device = std::make_shared<Device>();
  // A run that never draws a frame needs no renderer (nor its start-up).
  if (!GetHooks().NeedsRenderer()) return new GraphicsManager(std::move(device), std::move(ahead));
  SDL_Renderer* renderer = OpenRenderer(window, vsync);
  if (renderer == nullptr) return nullptr;
  device->renderer = renderer;
  device->blends = ChooseBlendModes(renderer);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    device->maxTextureWidth = info.max_texture_width;
    device->maxTextureHeight = info.max_texture_height;
  }
  return new GraphicsManager(std::move(device), std::move(ahead));
}

}  // namespace Selene::impl
