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
  return {ToByte(Clamp01(c.r) * k), ToByte(Clamp01(c.g) * k), ToByte(Clamp01(c.b) * k), ToByte(a)};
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
  Queue(priority, static_cast<Texture*>(texture), filter, blend, pos, &color, src);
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
  Queue(priority, static_cast<Texture*>(texture), filter, blend, pos, &color, src);
}

void SpriteRenderer::DrawQuad(const Point2DF corners[4], int32_t priority, const ColorF colors[4],
                              const RectF& src, ITexture* texture, int32_t filter, int32_t arg,
                              int32_t blend) {
  if (texture == nullptr || corners == nullptr || colors == nullptr) return;
  Queue(priority, static_cast<Texture*>(texture), filter, blend, corners, colors, src, true);
}

void SpriteRenderer::FillRect(const RectF& dst, int32_t priority, const ColorF& color,
                              int32_t blend) {
  Point2DF pos[4];
  RectCorners(dst, pos);
  Queue(priority, nullptr, 0, blend, pos, &color, RectF{});
}

void SpriteRenderer::Queue(int32_t priority, Texture* texture, int32_t filter, int32_t blend,
                           const Point2DF pos[4], const ColorF* colors, const RectF& src,
                           bool perVertexColors) {
  const int32_t code = FoldBlendCode(blend);
  const bool premultiplied = device_->blends[code].premultiplied;
  float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
  bool ownsRef = false;
  if (texture != nullptr) {
    const Point2DI size = texture->GetSize();
    const float iw = 1.0f / static_cast<float>(size.x);
    const float ih = 1.0f / static_cast<float>(size.y);
    u0 = src.x * iw;
    v0 = src.y * ih;
    u1 = (src.x + src.w) * iw;
    v1 = (src.y + src.h) * ih;
    // A run of draws with one texture shares the first one's reference.
    ownsRef = draws_.empty() || draws_.back().texture != texture;
    if (ownsRef) texture->AddRef();
  }
  const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
  const size_t first = vertices_.size();
  vertices_.resize(first + 4);
  SDL_Vertex* v = vertices_.data() + first;
  const SDL_Color uniform = ToVertexColor(colors[0], premultiplied);
  for (int i = 0; i < 4; ++i) {
    v[i].position = {pos[i].x, pos[i].y};
    v[i].color = perVertexColors ? ToVertexColor(colors[i], premultiplied) : uniform;
    v[i].tex_coord = uv[i];
  }
  draws_.push_back(
      {static_cast<uint32_t>(priority) ^ 0x80000000u, texture, code, filter != 0, ownsRef});
}

// A stable radix sort on the biased priority, one byte at a time from the
// lowest; passes where every draw shares the byte are skipped.
void SpriteRenderer::SortByPriority() {
  const size_t n = draws_.size();
  order_.resize(n);
  sortScratch_.resize(n);
  for (size_t i = 0; i < n; ++i) order_[i] = static_cast<uint32_t>(i);
  for (int shift = 0; shift < 32; shift += 8) {
    size_t start[257] = {};
    for (const Draw& d : draws_) ++start[((d.sortKey >> shift) & 0xFFu) + 1];
    if (std::find(start + 1, start + 257, n) != start + 257) continue;
    for (int b = 0; b < 256; ++b) start[b + 1] += start[b];
    for (uint32_t index : order_) {
      sortScratch_[start[(draws_[index].sortKey >> shift) & 0xFFu]++] = index;
    }
    order_.swap(sortScratch_);
  }
}

void SpriteRenderer::Submit() {
  SDL_Renderer* renderer = device_->renderer;
  // Ascending priority: higher ones are drawn later, on top.
  SortByPriority();
  SDL_Texture* batchTexture = nullptr;
  // SDL walks every vertex handed to it, so each batch gets its own.
  auto flush = [&] {
    if (batchIndices_.empty()) return;
    SDL_RenderGeometry(renderer, batchTexture, batchVertices_.data(),
                       static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                       static_cast<int>(batchIndices_.size()));
    batchVertices_.clear();
    batchIndices_.clear();
  };
  const Draw* previous = nullptr;
  for (uint32_t index : order_) {
    const Draw& d = draws_[index];
    const bool sameBatch = previous != nullptr && previous->texture == d.texture &&
                           previous->blend == d.blend && previous->linear == d.linear;
    if (!sameBatch) {
      flush();
      const BlendChoice& choice = device_->blends[d.blend];
      if (d.texture != nullptr) {
        batchTexture = d.texture->Prepare(choice.premultiplied, d.linear);
        SDL_SetTextureBlendMode(batchTexture, choice.mode);
      } else {
        batchTexture = nullptr;
        SDL_SetRenderDrawBlendMode(renderer, choice.mode);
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
  for (Draw& d : draws_) {
    if (d.ownsRef) d.texture->Release();
  }
  draws_.clear();
  vertices_.clear();
}

}  // namespace Selene::impl
