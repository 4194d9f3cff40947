// A headless core with a 640x480 window, its graphics manager, a 320x240
// render target (selected) and a sprite renderer; pixel read-back and small
// image builders for the graphics tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/read_back.h"
#include "selene/Selene.h"
#include "support/png_image.h"

namespace gfxtest {

using Selene::ColorF;
using Selene::Point2DF;
using Selene::RectF;

using Pixel = std::array<int, 4>;  // r, g, b, a bytes

// Draws every frame while alive, as a run with a display does (tests run with
// QV_HEADLESS=1, which would draw only captured frames).
class DrawEveryFrame {
 public:
  DrawEveryFrame() { setenv("QV_DRAW_ALL", "1", 1); }
  ~DrawEveryFrame() { unsetenv("QV_DRAW_ALL"); }
  DrawEveryFrame(const DrawEveryFrame&) = delete;
  DrawEveryFrame& operator=(const DrawEveryFrame&) = delete;
};

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = CreateCore();
    ASSERT_NE(core_, nullptr);
    ASSERT_TRUE(core_->OpenWindow("test", 640, 480, 1, 1));
    ASSERT_TRUE(core_->CreateGraphicsManager({0, 3}, false));
    gm_ = core_->GetGraphicsManager();
    target_ = gm_->CreateRenderTarget({320, 240}, 11, 0, "target");
    ASSERT_NE(target_, nullptr);
    sprites_ = gm_->CreateSpriteRenderer();
    gm_->SetRenderTarget(target_);
  }

  void TearDown() override {
    for (Selene::ITexture* t : textures_) t->Release();
    if (sprites_ != nullptr) sprites_->Release();
    if (gm_ != nullptr) gm_->SetRenderTarget(nullptr);
    if (target_ != nullptr) target_->Release();
    if (core_ != nullptr) core_->Release();
    EXPECT_EQ(SeleneLiveObjectCount(), 0);
  }

  // A texture from RGBA8 pixels (through PNG bytes), released at tear-down.
  Selene::ITexture* MakeTexture(int w, int h, const std::vector<uint8_t>& rgba) {
    const std::vector<uint8_t> png = EncodePng(w, h, rgba);
    Selene::ITexture* t =
        gm_->CreateTextureFromMemory(png.data(), static_cast<int32_t>(png.size()), "t", 0);
    if (t != nullptr) textures_.push_back(t);
    return t;
  }

  void Clear(const ColorF& c) { gm_->Clear(1, 0, c); }

  Pixel At(int x, int y) {
    const std::vector<uint8_t> p = Selene::impl::ReadTargetPixels(gm_, {x, y, 1, 1});
    if (p.size() != 4) return {-1, -1, -1, -1};
    return {p[0], p[1], p[2], p[3]};
  }

  DrawEveryFrame drawAll_;
  Selene::ICore* core_ = nullptr;
  Selene::IGraphicsManager* gm_ = nullptr;
  Selene::ITexture* target_ = nullptr;
  Selene::ISpriteRenderer* sprites_ = nullptr;
  std::vector<Selene::ITexture*> textures_;
};

// Each channel within `tolerance` of the expected byte.
inline ::testing::AssertionResult Near(const Pixel& got, const Pixel& want, int tolerance = 1) {
  for (int i = 0; i < 4; ++i) {
    if (want[i] < 0) continue;  // channel not checked
    if (std::abs(got[i] - want[i]) > tolerance) {
      return ::testing::AssertionFailure()
             << "got (" << got[0] << "," << got[1] << "," << got[2] << "," << got[3] << ") want ("
             << want[0] << "," << want[1] << "," << want[2] << "," << want[3] << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace gfxtest
