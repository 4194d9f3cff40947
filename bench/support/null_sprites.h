// A sprite renderer that draws nothing and counts the sprites it is handed,
// for benchmarks that time the game's side of drawing alone.
#pragma once

#include <cstdint>

#include "selene/Selene.h"

class NullSprites final : public Selene::ISpriteRenderer {
 public:
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  void Begin() override {}
  void End() override {}
  bool IsDrawing() override { return true; }
  void DrawSquare(const Selene::RectF&, int32_t, const Selene::ColorF&, const Selene::RectF&,
                  Selene::ITexture*, int32_t, int32_t, int32_t) override {
    ++draws;
  }
  void DrawSquareRotate(const Selene::RectF&, int32_t, const Selene::ColorF&, const Selene::RectF&,
                        Selene::ITexture*, int32_t, int32_t, int32_t, float,
                        const Selene::Point2DF&) override {
    ++draws;
  }
  void DrawQuad(const Selene::Point2DF[4], int32_t, const Selene::ColorF[4], const Selene::RectF&,
                Selene::ITexture*, int32_t, int32_t, int32_t) override {}
  void FillRect(const Selene::RectF&, int32_t, const Selene::ColorF&, int32_t) override {}

  int64_t draws = 0;  // squares handed over, rotated or not
};
