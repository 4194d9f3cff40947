// One frame's batch of 4000 sprites over 8 priorities: queueing, the
// priority sort and the submission to SDL's command queue. The GPU work is
// not timed.
// Runs headless on the offscreen video driver unless another is set.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "graphics/read_back.h"
#include "selene/Selene.h"

namespace {

using namespace Selene;

// A 16x16 white PNG.
std::vector<uint8_t> WhitePng() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
  std::vector<uint8_t> out(16 * 1024);
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  IMG_SavePNG_RW(s, rw, 0);
  out.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

void BM_SpriteBatch4000(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ICore* core = CreateCore();
  if (!core->OpenWindow("bench", 640, 480, 1, 1) || !core->CreateGraphicsManager({0, 3}, false)) {
    state.SkipWithError("no window or renderer");
    core->Release();
    return;
  }
  IGraphicsManager* gm = core->GetGraphicsManager();
  ITexture* target = gm->CreateRenderTarget({320, 240}, 11, 0, "bench");
  ISpriteRenderer* sprites = gm->CreateSpriteRenderer();
  const std::vector<uint8_t> png = WhitePng();
  std::vector<ITexture*> textures;
  for (int i = 0; i < 4; ++i) {
    textures.push_back(
        gm->CreateTextureFromMemory(png.data(), static_cast<int32_t>(png.size()), "t", 0));
  }
  gm->SetRenderTarget(target);
  uint32_t seed = 1;
  for (auto _ : state) {
    sprites->Begin();
    for (int i = 0; i < 4000; ++i) {
      seed = seed * 214013u + 2531011u;
      const float x = static_cast<float>((seed >> 16) % 320);
      const float y = static_cast<float>((seed >> 8) % 240);
      // Each priority layer is one kind of object (bullets, enemies,
      // effects, ...) with its own sheet and blend; calls interleave layers.
      const int32_t layer = static_cast<int32_t>(seed % 8);
      sprites->DrawSquare({x, y, 16, 16}, layer, {1, 1, 1, 0.8f}, {0, 0, 16, 16},
                          textures[layer % 4], 0, 0, layer % 3 == 0 ? 2 : 1);
    }
    sprites->End();
    state.PauseTiming();
    gm->EndFrame();
    // Waits for the GPU so that its threads do not run into the next batch.
    Selene::impl::ReadTargetPixels(gm, {0, 0, 1, 1});
    state.ResumeTiming();
  }
  for (ITexture* t : textures) t->Release();
  sprites->Release();
  gm->SetRenderTarget(nullptr);
  target->Release();
  core->Release();
}
BENCHMARK(BM_SpriteBatch4000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
