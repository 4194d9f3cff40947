#include "graphics/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/color.h"

namespace Selene::impl {
namespace {

SDL_Color ToVertexColor(const ColorF& c, bool premultiplied) {
  const float a = Clamp01(c.a);
  const float k = premultiplied ? a : 1.0f;
  return {ToByte(Clamp01(c.r) * k), ToByte(Clamp01(c.g) * k), ToByte(Clamp01(c.b) * k),
          ToByte(a)};
}

void RectCorners(const RectF& r, Point2DF out[4]) {
  out[0] = {r.x, r.y};
  out[1] = {r.x + r.w, r.y};
  out[2] = {r.x, r.y + r.h};
  out[3] = {r.x + r.w, r.y + r.h};
}

}  // namespace

SpriteRenderer::SpriteRenderer(std::shared_ptr<Device> device) : device_(std::move(device)) {}

SpriteRenderer::~SpriteRenderer() { Discard(); }

void SpriteRenderer::Begin() { Discard(); }

void SpriteRenderer::End() {
  if (device_->renderer != nullptr) Submit();
  Discard();
}

void SpriteRenderer::DrawSquare(const RectF& dst, int32_t priority, const ColorF& color,
                                const RectF& src, ITexture* texture, int32_t filter, int32_t arg,
                                int32_t blend) {
  if (texture == nullptr) return;
  Point2DF pos[4];
  RectCorners(dst, pos);
  const ColorF colors[4] = {color, color, color, color};
  Queue(priority, static_cast<Texture*>(texture), filter, blend, pos, colors, src);
}

void SpriteRenderer::DrawSquareRotate(const RectF& dst, int32_t priority, const ColorF& color,
                                      const RectF& src, ITexture* texture, int32_t filter,
                                      int32_t arg, int32_t blend, float angle,
                                      const Point2DF& centre) {
  if (texture == nullptr) return;
  Point2DF pos[4];
  RectCorners(dst, pos);
  // Positive angles turn from +x towards +y: clockwise with y pointing down.
  const float px = dst.x + dst.w * 0.5f + centre.x;
  const float py = dst.y + dst.h * 0.5f + centre.y;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  for (Point2DF& p : pos) {
    const float dx = p.x - px;
    const float dy = p.y - py;
    p = {px + dx * c - dy * s, py + dx * s + dy * c};
  }
  const ColorF colors[4] = {color, color, color, color};
  Queue(priority, static_cast<Texture*>(texture), filter, blend, pos, colors, src);
}

void SpriteRenderer::DrawQuad(const Point2DF corners[4], int32_t priority, const ColorF colors[4],
                              const RectF& src, ITexture* texture, int32_t filter, int32_t arg,
                              int32_t blend) {
  if (texture == nullptr || corners == nullptr || colors == nullptr) return;
  Queue(priority, static_cast<Texture*>(texture), filter, blend, corners, colors, src);
}

void SpriteRenderer::FillRect(const RectF& dst, int32_t priority, const ColorF& color,
                              int32_t blend) {
  Point2DF pos[4];
  RectCorners(dst, pos);
  const ColorF colors[4] = {color, color, color, color};
  Queue(priority, nullptr, 0, blend, pos, colors, RectF{});
}

void SpriteRenderer::Queue(int32_t priority, Texture* texture, int32_t filter, int32_t blend,
                           const Point2DF pos[4], const ColorF colors[4], const RectF& src) {
  const int32_t code = FoldBlendCode(blend);
  const bool premultiplied = device_->blends[code].premultiplied;
  float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
  if (texture != nullptr) {
    const Point2DI size = texture->GetSize();
    u0 = src.x / static_cast<float>(size.x);
    v0 = src.y / static_cast<float>(size.y);
    u1 = (src.x + src.w) / static_cast<float>(size.x);
    v1 = (src.y + src.h) / static_cast<float>(size.y);
    texture->AddRef();
  }
  const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
  for (int i = 0; i < 4; ++i) {
    vertices_.push_back({{pos[i].x, pos[i].y}, ToVertexColor(colors[i], premultiplied), uv[i]});
  }
  draws_.push_back({priority, texture, code, filter != 0});
}

void SpriteRenderer::Submit() {
  SDL_Renderer* renderer = device_->renderer;
  // Ascending priority (higher drawn later, on top); the queue index in the
  // low bits keeps call order within a priority.
  order_.clear();
  for (size_t i = 0; i < draws_.size(); ++i) {
    const uint32_t biased = static_cast<uint32_t>(draws_[i].priority) ^ 0x80000000u;
    order_.push_back((static_cast<uint64_t>(biased) << 32) | i);
  }
  std::sort(order_.begin(), order_.end());

  SDL_Texture* batchTexture = nullptr;
  SDL_BlendMode batchMode = SDL_BLENDMODE_INVALID;
  auto flush = [&] {
    if (batchIndices_.empty()) return;
    SDL_RenderGeometry(renderer, batchTexture, batchVertices_.data(),
                       static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                       static_cast<int>(batchIndices_.size()));
    batchVertices_.clear();
    batchIndices_.clear();
  };
  const Draw* previous = nullptr;
  for (uint64_t key : order_) {
    const size_t index = static_cast<size_t>(key & 0xFFFFFFFFu);
    const Draw& d = draws_[index];
    const bool sameBatch = previous != nullptr && previous->texture == d.texture &&
                           previous->blend == d.blend && previous->linear == d.linear;
    if (!sameBatch) {
      flush();
      const BlendChoice& choice = device_->blends[d.blend];
      batchMode = choice.mode;
      if (d.texture != nullptr) {
        batchTexture = d.texture->Prepare(choice.premultiplied, d.linear);
        SDL_SetTextureBlendMode(batchTexture, batchMode);
      } else {
        batchTexture = nullptr;
        SDL_SetRenderDrawBlendMode(renderer, batchMode);
      }
    }
    previous = &d;
    const int base = static_cast<int>(batchVertices_.size());
    batchVertices_.insert(batchVertices_.end(), vertices_.begin() + index * 4,
                          vertices_.begin() + index * 4 + 4);
    for (int corner : {0, 1, 2, 2, 1, 3}) batchIndices_.push_back(base + corner);
  }
  flush();
}

void SpriteRenderer::Discard() {
  for (Draw& d : draws_) SafeRelease(d.texture);
  draws_.clear();
  vertices_.clear();
}

}  // namespace Selene::impl
