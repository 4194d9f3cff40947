/*
 * Begin clears any leftover queue and fixes whether this frame draws. Each draw turns its
 * rectangle or quad into four corner positions and hands them to Queue, which picks the priority's
 * layer, extends its last run or opens a new one, and writes four vertices. End submits the layers
 * in ascending priority and then Discard drops the runs' texture references and resets the layer
 * bookkeeping while keeping vertex storage for the next frame.
 */
#include "graphics/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "graphics/color.h"

namespace Selene::impl {
namespace {

// With premultiplication the colour channels are scaled by the clamped alpha, e.g. (1, 0.5, 0,
// 0.5) becomes bytes 128, 64, 0, 128; without it they are only clamped.
inline SDL_Color ToVertexColor(const ColorF& c, bool premultiplied) {
  const float a = Clamp01(c.a);
  const float k = premultiplied ? a : 1.0f;
  return {ToByte(Clamp01(c.r) * k), ToByte(Clamp01(c.g) * k), ToByte(Clamp01(c.b) * k), ToByte(a)};
}

// SDL refuses a whole geometry call when one texture coordinate lies outside
// 0..1; a sprite whose source leaves its texture is therefore not queued.
bool InsideTexture(float u) { return u >= 0.0f && u <= 1.0f; }

// The order matches the header's corner order and the 0,1,2 / 2,1,3 index pattern Submit uses, so
// the two triangles cover the rectangle.
void RectCorners(const RectF& r, Point2DF out[4]) {
  out[0] = {r.x, r.y};
  out[1] = {r.x + r.w, r.y};
  out[2] = {r.x, r.y + r.h};
  out[3] = {r.x + r.w, r.y + r.h};
}

}  // namespace

SpriteRenderer::SpriteRenderer(std::shared_ptr<Device> device) : device_(std::move(device)) {}

SpriteRenderer::~SpriteRenderer() { Discard(); }

// Discarding first means a Begin with no End in between drops the draws queued since the earlier
// Begin.
void SpriteRenderer::Begin() {
  Discard();
  drawing_ = device_->Draws();
}

// Draws is asked again here, so a frame that stops drawing between Begin and End submits nothing;
// the queue is dropped either way.
void SpriteRenderer::End() {
  if (device_->Draws()) Submit();
  Discard();
}

void SpriteRenderer::DrawSquare(const RectF& dst, int32_t priority, const ColorF& color,
                                const RectF& src, ITexture* texture, int32_t filter, int32_t arg,
                                int32_t blend) {
  if (!drawing_ || texture == nullptr) return;
  Point2DF pos[4];
  RectCorners(dst, pos);
  Queue(priority, static_cast<Texture*>(texture), filter, blend, pos, &color, src);
}

void SpriteRenderer::DrawSquareRotate(const RectF& dst, int32_t priority, const ColorF& color,
                                      const RectF& src, ITexture* texture, int32_t filter,
                                      int32_t arg, int32_t blend, float angle,
                                      const Point2DF& centre) {
  // The arg parameter does not affect the result.
  if (!drawing_ || texture == nullptr) return;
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
  if (!drawing_ || texture == nullptr || corners == nullptr || colors == nullptr) return;
  Queue(priority, static_cast<Texture*>(texture), filter, blend, corners, colors, src, true);
}

void SpriteRenderer::FillRect(const RectF& dst, int32_t priority, const ColorF& color,
                              int32_t blend) {
  if (!drawing_) return;
  Point2DF pos[4];
  RectCorners(dst, pos);
  // A fill has no texture, so the empty source is never turned into texture coordinates.
  Queue(priority, nullptr, 0, blend, pos, &color, RectF{});
}

SpriteRenderer::Layer& SpriteRenderer::LayerFor(int32_t priority) {
  // A negative priority casts to a huge unsigned value, so it misses the table and goes to the map
  // along with priorities of 64 and above.
  if (static_cast<uint32_t>(priority) < kNearPriorities) {
    const uint32_t slot = nearLayers_[static_cast<size_t>(priority)];
    if (slot != 0) return layers_[slot - 1];
  }
  return NewOrFarLayer(priority);
}

SpriteRenderer::Layer& SpriteRenderer::NewOrFarLayer(int32_t priority) {
  if (static_cast<uint32_t>(priority) < kNearPriorities) {
    const size_t index = AddLayer(priority);
    nearLayers_[static_cast<size_t>(priority)] = static_cast<uint32_t>(index) + 1;
    return layers_[index];
  }
  // The map entry is given the index AddLayer is about to return, so the layer is only created the
  // first time the priority is seen in a frame.
  const auto [it, added] = farLayers_.try_emplace(priority, layersUsed_);
  if (added) AddLayer(priority);
  return layers_[it->second];
}

void SpriteRenderer::Queue(int32_t priority, Texture* texture, int32_t filter, int32_t blend,
                           const Point2DF pos[4], const ColorF* colors, const RectF& src,
                           bool perVertexColors) {
  // Unknown codes fold to 1, so the lookup in the eight-entry blend table stays in range.
  const int32_t code = FoldBlendCode(blend);
  const bool premultiplied = device_->blends[code].premultiplied;
  const bool linear = filter != 0;
  float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
  if (texture != nullptr) {
    const float iw = texture->InverseWidth();
    const float ih = texture->InverseHeight();
    // Source pixels become texture coordinates, e.g. x 16 and width 16 on a 64-wide texture give
    // u0 0.25 and u1 0.5.
    u0 = src.x * iw;
    v0 = src.y * ih;
    u1 = (src.x + src.w) * iw;
    v1 = (src.y + src.h) * ih;
    if (!InsideTexture(u0) || !InsideTexture(v0) || !InsideTexture(u1) || !InsideTexture(v1)) {
      ReportSourceOutside(src, texture->GetSize());
      // Returning before LayerFor means a rejected sprite leaves no layer, run or texture
      // reference behind.
      return;
    }
  }
  Layer& layer = LayerFor(priority);
  Run* run = layer.runs.empty() ? nullptr : &layer.runs.back();
  if (run != nullptr && run->texture == texture && run->blend == code && run->linear == linear) {
    ++run->quads;
  } else {
    // This reference keeps the texture alive until Discard releases it, even if the caller
    // releases it before End.
    if (texture != nullptr) texture->AddRef();
    layer.runs.push_back({texture, code, linear, 1});
  }
  // The first corner always uses colors[0]; the lambda fills the other three from the array only
  // for DrawQuad.
  const SDL_Color uniform = VertexColor(colors[0], premultiplied);
  auto colour = [&](int i) {
    return perVertexColors ? ToVertexColor(colors[i], premultiplied) : uniform;
  };
  // The storage only grows; `used` counts the vertices of this batch.
  if (layer.vertices.size() - layer.used < 4) layer.vertices.resize(layer.vertices.size() * 2 + 64);
  // The pointer is taken after the resize, since growing the vector may move its storage.
  SDL_Vertex* v = layer.vertices.data() + layer.used;
  layer.used += 4;
  v[0] = {{pos[0].x, pos[0].y}, uniform, {u0, v0}};
  v[1] = {{pos[1].x, pos[1].y}, colour(1), {u1, v0}};
  v[2] = {{pos[2].x, pos[2].y}, colour(2), {u0, v1}};
  v[3] = {{pos[3].x, pos[3].y}, colour(3), {u1, v1}};
}

void SpriteRenderer::ConvertColor(const ColorF& color, bool premultiplied) {
  lastColor_ = {color, premultiplied, ToVertexColor(color, premultiplied)};
}

size_t SpriteRenderer::AddLayer(int32_t priority) {
  if (layersUsed_ == layers_.size()) layers_.emplace_back();
  layers_[layersUsed_].priority = priority;
  return layersUsed_++;
}

void SpriteRenderer::Submit() {
  SDL_Renderer* renderer = device_->renderer;
  // Ascending priority: higher ones are drawn later, on top.
  order_.clear();
  for (size_t i = 0; i < layersUsed_; ++i) order_.push_back(i);
  std::sort(order_.begin(), order_.end(),
            [this](size_t a, size_t b) { return layers_[a].priority < layers_[b].priority; });
  SDL_Texture* batchTexture = nullptr;
  bool skip = false;  // a texture that could not be uploaded draws nothing
  // Kept across layers, so a run that continues the previous layer's texture, blend and sampling
  // changes no state.
  const Run* previous = nullptr;
  for (const size_t index : order_) {
    const Layer& layer = layers_[index];
    const SDL_Vertex* vertices = layer.vertices.data();
    for (const Run& run : layer.runs) {
      const bool sameState = previous != nullptr && previous->texture == run.texture &&
                             previous->blend == run.blend && previous->linear == run.linear;
      if (!sameState) {
        const BlendChoice& choice = device_->blends[run.blend];
        if (run.texture != nullptr) {
          batchTexture = run.texture->Prepare(choice.premultiplied, run.linear);
          // A texture that fails to upload makes the whole run skip, and a following run in the
          // same state skips too.
          skip = batchTexture == nullptr;
          if (!skip) SDL_SetTextureBlendMode(batchTexture, choice.mode);
        } else {
          batchTexture = nullptr;
          skip = false;
          SDL_SetRenderDrawBlendMode(renderer, choice.mode);
        }
      }
      previous = &run;
      const size_t quads = run.quads;
      if (skip) {
        vertices += quads * 4;
        continue;
      }
      // The index list only grows, so it always covers the longest run seen; quad 1, for example,
      // adds 4,5,6,6,5,7.
      for (size_t q = quadIndices_.size() / 6; q < quads; ++q) {
        const int base = static_cast<int>(q * 4);
        for (int corner : {0, 1, 2, 2, 1, 3}) quadIndices_.push_back(base + corner);
      }
      if (SDL_RenderGeometry(renderer, batchTexture, vertices, static_cast<int>(quads * 4),
                             quadIndices_.data(), static_cast<int>(quads * 6)) != 0) {
        ReportRefusal();
      }
      // Runs of a layer are stored in call order, so advancing by each run's vertex count lines
      // the pointer up with the next run.
      vertices += quads * 4;
    }
  }
}

void SpriteRenderer::ReportSourceOutside(const RectF& src, const Point2DI& size) {
  // Only the first such sprite in this renderer's life is reported.
  if (reportedOutside_) return;
  reportedOutside_ = true;
  std::fprintf(stderr,
               "Selene: a sprite's source (%g, %g, %g, %g) lies outside its %dx%d texture; "
               "such sprites are not drawn\n",
               static_cast<double>(src.x), static_cast<double>(src.y), static_cast<double>(src.w),
               static_cast<double>(src.h), size.x, size.y);
}

void SpriteRenderer::ReportRefusal() {
  if (reportedRefusal_) return;
  reportedRefusal_ = true;
  std::fprintf(stderr, "Selene: the renderer refused a batch of sprites: %s\n", SDL_GetError());
}

void SpriteRenderer::Discard() {
  for (size_t i = 0; i < layersUsed_; ++i) {
    Layer& layer = layers_[i];
    for (Run& run : layer.runs) {
      if (run.texture != nullptr) run.texture->Release();
    }
    layer.runs.clear();
    layer.used = 0;
    // Only table slots of layers in use are cleared, which leaves the whole table zero without
    // rewriting its 64 entries.
    if (static_cast<uint32_t>(layer.priority) < kNearPriorities) {
      nearLayers_[static_cast<size_t>(layer.priority)] = 0;
    }
  }
  layersUsed_ = 0;
  farLayers_.clear();
}

}  // namespace Selene::impl
