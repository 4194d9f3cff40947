// The sprite renderer: queues draws between Begin and End, then submits them
// ordered by priority (stable) in as few geometry calls as the texture,
// sampling and blend changes allow.
#pragma once

#include <SDL.h>

#include <memory>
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

  // One queued quad: vertices [4*index, 4*index+4) of `vertices_`, corners
  // top-left, top-right, bottom-left, bottom-right.
  struct Draw {
    uint32_t sortKey;  // the priority biased to sort as unsigned
    Texture* texture;  // kept alive until submitted; null for fills
    int32_t blend;     // folded code
    bool linear;
    bool ownsRef;  // holds the reference for its run of same-texture draws
  };

  // `colors` is one colour for all four corners, or four with
  // `perVertexColors`.
  void Queue(int32_t priority, Texture* texture, int32_t filter, int32_t blend,
             const Point2DF pos[4], const ColorF* colors, const RectF& src,
             bool perVertexColors = false);
  // Draw indices into `order_` by ascending priority, call order kept.
  void SortByPriority();
  void Submit();
  void Discard();

  std::shared_ptr<Device> device_;
  std::vector<Draw> draws_;
  std::vector<SDL_Vertex> vertices_;
  // Scratch of Submit, kept to avoid reallocating every frame.
  std::vector<uint32_t> order_;
  std::vector<uint32_t> sortScratch_;
  std::vector<SDL_Vertex> batchVertices_;
  std::vector<int> batchIndices_;
};

}  // namespace Selene::impl
