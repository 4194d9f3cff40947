// The engine module as the program uses it: loaded with dlopen from the
// build's bin directory, a headless window at scale 2, a scene drawn into the
// 320x240 render target at several priorities, blitted to the window, and a
// capture written through the hooks; pixels of the capture are checked.
#include <SDL_image.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "selene/Selene.h"
#include "support/png_image.h"

namespace {

namespace fs = std::filesystem;
using namespace Selene;

constexpr float kPi = 3.14159265358979f;

// The scene, in render-target pixels.
void DrawScene(ISpriteRenderer* sprites, ITexture* quads) {
  const ColorF white{1, 1, 1, 1};
  // 2x2 texture: red, green / blue, white.
  sprites->DrawSquare({20, 20, 40, 40}, 1, white, {0, 0, 2, 2}, quads, 0, 0, 1);
  // Yellow under the sprite's lower-right quarter.
  sprites->FillRect({40, 40, 40, 40}, 0, {1, 1, 0, 1}, 1);
  // Magenta drawn first at a higher priority stays above a later sprite.
  sprites->FillRect({100, 20, 40, 40}, 5, {1, 0, 1, 1}, 0);
  sprites->DrawSquare({100, 20, 40, 40}, 2, white, {0, 0, 2, 2}, quads, 0, 0, 1);
  // A red bar 60x20 turned a quarter clockwise about (230, 50): 20x60.
  sprites->DrawSquareRotate({200, 40, 60, 20}, 3, white, {0, 0, 1, 1}, quads, 0, 0, 1, kPi / 2,
                            {0, 0});
  // A quad whose fourth corner lies inside the first triangle: green
  // triangle (40,120) (140,120) (40,220).
  const Point2DF corners[4] = {{40, 120}, {140, 120}, {40, 220}, {60, 140}};
  const ColorF green[4] = {{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}};
  sprites->DrawQuad(corners, 4, green, {1, 1, 1, 1}, quads, 0, 0, 0);
  // Red at half alpha added to the background.
  sprites->FillRect({200, 150, 40, 40}, 3, {1, 0, 0, 0.5f}, 2);
}

struct Probe {
  int x, y;  // render-target pixel
  uint8_t r, g, b;
};

const Probe kProbes[] = {
    {30, 30, 255, 0, 0},   {50, 30, 0, 255, 0},    {30, 50, 0, 0, 255},  {50, 50, 255, 255, 255},
    {70, 70, 255, 255, 0}, {120, 40, 255, 0, 255}, {230, 25, 255, 0, 0}, {230, 75, 255, 0, 0},
    {250, 50, 0, 0, 64},   {110, 140, 0, 255, 0},  {110, 190, 0, 0, 64}, {220, 170, 128, 0, 64},
    {5, 5, 0, 0, 64},      {319, 239, 0, 0, 64},
};

TEST(EngineModule, DrawsAPrioritisedSceneAtScaleTwoAndCapturesIt) {
  const char* binDir = std::getenv("QV_BIN_DIR");
  ASSERT_NE(binDir, nullptr);
  const fs::path dir = fs::temp_directory_path() / ("qv_engine_e2e_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  setenv("QV_CAPTURE_DIR", dir.c_str(), 1);
  setenv("QV_CAPTURE_FRAMES", "1", 1);
  setenv("QV_MAX_FRAMES", "1", 1);
  setenv("QV_UNTHROTTLED", "1", 1);

  void* module = dlopen((fs::path(binDir) / "Selene.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto create = reinterpret_cast<CreateCoreFn>(dlsym(module, "CreateCore"));
  auto liveCount = reinterpret_cast<int32_t (*)()>(dlsym(module, "SeleneLiveObjectCount"));
  ASSERT_NE(create, nullptr);
  ASSERT_NE(liveCount, nullptr);

  ICore* core = create();
  ASSERT_TRUE(core->OpenWindow("QUORVELTAN", 640, 480, 1, 1));
  ASSERT_TRUE(core->CreateGraphicsManager({0, 3}, true));
  IGraphicsManager* gm = core->GetGraphicsManager();
  ITexture* target = gm->CreateRenderTarget({320, 240}, 11, 0, "NODATA");
  ASSERT_NE(target, nullptr);
  ISpriteRenderer* sprites = gm->CreateSpriteRenderer();
  const std::vector<uint8_t> png =
      EncodePng(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
  ITexture* quads =
      gm->CreateTextureFromMemory(png.data(), static_cast<int32_t>(png.size()), "quads.png", 0);
  ASSERT_NE(quads, nullptr);

  int frames = 0;
  while (core->Run(60)) {
    ++frames;
    gm->Clear(1, 0, {0, 0, 0, 1});
    core->BeginDrawing();
    gm->SetRenderTarget(target);
    gm->Clear(1, 0, {0, 0, 0.25f, 1});
    sprites->Begin();
    DrawScene(sprites, quads);
    sprites->End();
    gm->SetRenderTarget(nullptr);
    sprites->Begin();
    sprites->DrawSquare({0, 0, 640, 480}, 16, {1, 1, 1, 1}, {0, 0, 320, 240}, target, 0, 0, 0);
    sprites->End();
    core->EndDrawing();
    gm->EndFrame();
  }
  EXPECT_EQ(frames, 1);

  quads->Release();
  sprites->Release();
  target->Release();
  EXPECT_EQ(core->Release(), 0);
  EXPECT_EQ(liveCount(), 0);
  EXPECT_EQ(dlclose(module), 0);
  for (const char* name :
       {"QV_CAPTURE_DIR", "QV_CAPTURE_FRAMES", "QV_MAX_FRAMES", "QV_UNTHROTTLED"})
    unsetenv(name);

  const std::optional<PngImage> img = ReadPng((dir / "frame-000001.png").string());
  ASSERT_TRUE(img) << IMG_GetError();
  ASSERT_EQ(img->w, 640);
  ASSERT_EQ(img->h, 480);
  for (const Probe& p : kProbes) {
    // Both window pixels of the scaled render-target pixel.
    for (int d : {0, 1}) {
      const uint8_t* at = img->At(2 * p.x + d, 2 * p.y + d);
      EXPECT_NEAR(at[0], p.r, 1) << "at " << p.x << "," << p.y;
      EXPECT_NEAR(at[1], p.g, 1) << "at " << p.x << "," << p.y;
      EXPECT_NEAR(at[2], p.b, 1) << "at " << p.x << "," << p.y;
    }
  }
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
