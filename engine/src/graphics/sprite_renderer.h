// The sprite renderer: queues draws between Begin and End, then submits them
// ordered by priority (stable) in as few geometry calls as the texture,
// sampling and blend changes allow.
//
// Each priority has a layer of its own that receives the vertices of its
// draws in call order, so every vertex is written once, already in the order
// it is submitted in; consecutive draws of a layer that share texture, blend
// and sampling form a run, which goes to SDL as one geometry call with a
// fixed index pattern.
//
// A sprite whose source rectangle leaves its texture is not queued (SDL would
// refuse its whole run for it), and a geometry call SDL refuses all the same
// is dropped; each is reported once on stderr.
//
// Whether the frame is drawn is settled at Begin: in a frame that is not,
// every draw returns before it computes anything.
#pragma once

#include <SDL.h>

#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "common/object.h"
#include "graphics/device.h"
#include "graphics/texture.h"

namespace Selene::impl {

class SpriteRenderer final : public RefCounted<ISpriteRenderer> {
 public:
  explicit SpriteRenderer(std::shared_ptr<Device> device);

  void Begin() override;
  void End() override;
  bool IsDrawing() override { return drawing_; }
  void DrawSquare(const RectF& dst, int32_t priority, const ColorF& color, const RectF& src,
                  ITexture* texture, int32_t filter, int32_t arg, int32_t blend) override;
  void DrawSquareRotate(const RectF& dst, int32_t priority, const ColorF& color, const RectF& src,
                        ITexture* texture, int32_t filter, int32_t arg, int32_t blend, float angle,
                        const Point2DF& centre) override;
  void DrawQuad(const Point2DF corners[4], int32_t priority, const ColorF colors[4],
                const RectF& src, ITexture* texture, int32_t filter, int32_t arg,
                int32_t blend) override;
  void FillRect(const RectF& dst, int32_t priority, const ColorF& color, int32_t blend) override;

 private:
  ~SpriteRenderer() override;

  // Consecutive quads of one layer drawn alike. The run holds a reference to
  // its texture until it is submitted or dropped.
  struct Run {
    Texture* texture;  // null for fills
    int32_t blend;     // folded code
    bool linear;
    uint32_t quads;
  };
  // The draws of one priority: four vertices per quad (corners top-left,
  // top-right, bottom-left, bottom-right), in call order.
  struct Layer {
    int32_t priority;
    std::vector<SDL_Vertex> vertices;  // [0, used) in use
    size_t used;
    std::vector<Run> runs;
  };

  // `colors` is one colour for all four corners, or four with
  // `perVertexColors`.
  void Queue(int32_t priority, Texture* texture, int32_t filter, int32_t blend,
             const Point2DF pos[4], const ColorF* colors, const RectF& src,
             bool perVertexColors = false);
  // The vertex colour of `color`, converted again only when it is not the
  // colour of the draw before.
  SDL_Color VertexColor(const ColorF& color, bool premultiplied) {
    if (premultiplied != lastColor_.premultiplied ||
        std::memcmp(&color, &lastColor_.color, sizeof color) != 0) {
      ConvertColor(color, premultiplied);
    }
    return lastColor_.vertex;
  }
  void ConvertColor(const ColorF& color, bool premultiplied);
  Layer& LayerFor(int32_t priority);
  // LayerFor of a priority with no layer yet or beyond the table.
  Layer& NewOrFarLayer(int32_t priority);
  // Puts a layer of `priority` in use; its index.
  size_t AddLayer(int32_t priority);
  void Submit();
  void Discard();
  void ReportSourceOutside(const RectF& src, const Point2DI& size);
  void ReportRefusal();

  std::shared_ptr<Device> device_;
  bool drawing_ = false;  // whether the frame of the last Begin is drawn
  // Layers in use are [0, layersUsed_); the others keep their storage for
  // later frames.
  std::vector<Layer> layers_;
  size_t layersUsed_ = 0;
  // Priority to layer in use: priorities 0..kNearPriorities-1 by a table
  // (index + 1, 0 for none), the others by a map.
  static constexpr uint32_t kNearPriorities = 64;
  std::array<uint32_t, kNearPriorities> nearLayers_{};
  std::unordered_map<int32_t, size_t> farLayers_;
  // The last colour converted.
  struct ConvertedColor {
    ColorF color;
    bool premultiplied;
    SDL_Color vertex;
  };
  ConvertedColor lastColor_{{}, false, {0, 0, 0, 0}};
  // Scratch of Submit, kept to avoid reallocating every frame.
  std::vector<size_t> order_;
  std::vector<int> quadIndices_;  // 0,1,2, 2,1,3, then the same 4 further on, ...
  bool reportedOutside_ = false;
  bool reportedRefusal_ = false;
};

}  // namespace Selene::impl
