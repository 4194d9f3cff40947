// One frame's batch of 4000 sprites over 8 priorities, two ways: through the
// sprite renderer (queueing, ordering by priority, submission to SDL's
// command queue), and handed straight to SDL by code that already knows the
// layers, the least any batch can do; and the two in turn on the same frames,
// for their ratio. The GPU work is not timed.
// Runs headless on the offscreen video driver unless another is set.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "graphics/read_back.h"
#include "selene/Selene.h"

namespace {

using namespace Selene;

constexpr int kSprites = 4000;
constexpr int kLayers = 8;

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

// The i-th sprite of a frame: each priority layer is one kind of object
// (bullets, enemies, effects, ...) with its own sheet and blend; calls
// interleave layers.
struct Sprite {
  float x, y;
  int32_t layer;
};
Sprite NextSprite(uint32_t& seed) {
  seed = seed * 214013u + 2531011u;
  return {static_cast<float>((seed >> 16) % 320), static_cast<float>((seed >> 8) % 240),
          static_cast<int32_t>(seed % kLayers)};
}
int32_t BlendOf(int32_t layer) { return layer % 3 == 0 ? 2 : 1; }

// A core drawing every frame on a 320x240 target, with four textures.
class Scene {
 public:
  explicit Scene(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("QV_DRAW_ALL", "1", 1);
    core_ = CreateCore();
    if (!core_->OpenWindow("bench", 640, 480, 1, 1) ||
        !core_->CreateGraphicsManager({0, 3}, false)) {
      state.SkipWithError("no window or renderer");
      return;
    }
    gm_ = core_->GetGraphicsManager();
    target_ = gm_->CreateRenderTarget({320, 240}, 11, 0, "bench");
    const std::vector<uint8_t> png = WhitePng();
    for (ITexture*& t : textures_) {
      t = gm_->CreateTextureFromMemory(png.data(), static_cast<int32_t>(png.size()), "t", 0);
    }
    gm_->SetRenderTarget(target_);
  }
  ~Scene() {
    for (ITexture* t : textures_) {
      if (t != nullptr) t->Release();
    }
    if (gm_ != nullptr) gm_->SetRenderTarget(nullptr);
    if (target_ != nullptr) target_->Release();
    core_->Release();
  }
  bool ok() const { return gm_ != nullptr; }
  IGraphicsManager* gm() const { return gm_; }
  ITexture* texture(int32_t layer) const { return textures_[layer % 4]; }

  // Ends the frame and waits for the GPU, so that its threads do not run
  // into the next batch; not timed.
  void FinishFrame(benchmark::State& state) {
    state.PauseTiming();
    gm_->EndFrame();
    Selene::impl::ReadTargetPixels(gm_, {0, 0, 1, 1});
    state.ResumeTiming();
  }

 private:
  ICore* core_ = nullptr;
  IGraphicsManager* gm_ = nullptr;
  ITexture* target_ = nullptr;
  std::array<ITexture*, 4> textures_{};
};

// One frame through the sprite renderer: queued between Begin and End,
// submitted at End. Kept out of line so that a profiler can count it alone.
[[gnu::noinline]] void BatchFrame(ISpriteRenderer* sprites, const Scene& scene, uint32_t& seed) {
  sprites->Begin();
  for (int i = 0; i < kSprites; ++i) {
    const Sprite s = NextSprite(seed);
    sprites->DrawSquare({s.x, s.y, 16, 16}, s.layer, {1, 1, 1, 0.8f}, {0, 0, 16, 16},
                        scene.texture(s.layer), 0, 0, BlendOf(s.layer));
  }
  sprites->End();
}

// The same sprites written as SDL vertices into one array per layer, then
// one geometry call per layer in priority order, each layer with a white
// 16x16 texture of its own.
class StraightToSdl {
 public:
  explicit StraightToSdl(const Scene& scene) : renderer_(Selene::impl::RendererOf(scene.gm())) {
    const std::vector<uint8_t> white(16 * 16 * 4, 255);
    for (int32_t layer = 0; layer < kLayers; ++layer) {
      sheets_[layer] =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 16, 16);
      SDL_UpdateTexture(sheets_[layer], nullptr, white.data(), 16 * 4);
      SDL_SetTextureBlendMode(sheets_[layer],
                              BlendOf(layer) == 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    }
    for (int q = 0; q < kSprites; ++q) {
      for (int corner : {0, 1, 2, 2, 1, 3}) indices_.push_back(q * 4 + corner);
    }
  }
  ~StraightToSdl() {
    for (SDL_Texture* t : sheets_) SDL_DestroyTexture(t);
  }

  [[gnu::noinline]] void Frame(uint32_t& seed) {
    const SDL_Color colour{255, 255, 255, 204};
    for (auto& l : layers_) l.clear();
    for (int i = 0; i < kSprites; ++i) {
      const Sprite s = NextSprite(seed);
      std::vector<SDL_Vertex>& v = layers_[s.layer];
      v.push_back({{s.x, s.y}, colour, {0, 0}});
      v.push_back({{s.x + 16, s.y}, colour, {1, 0}});
      v.push_back({{s.x, s.y + 16}, colour, {0, 1}});
      v.push_back({{s.x + 16, s.y + 16}, colour, {1, 1}});
    }
    for (int32_t layer = 0; layer < kLayers; ++layer) {
      const std::vector<SDL_Vertex>& v = layers_[layer];
      if (v.empty()) continue;
      const int quads = static_cast<int>(v.size() / 4);
      SDL_RenderGeometry(renderer_, sheets_[layer], v.data(), quads * 4, indices_.data(),
                         quads * 6);
    }
  }

 private:
  SDL_Renderer* renderer_;
  std::array<SDL_Texture*, kLayers> sheets_{};
  std::array<std::vector<SDL_Vertex>, kLayers> layers_;
  std::vector<int> indices_;
};

void BM_SpriteBatch4000(benchmark::State& state) {
  Scene scene(state);
  if (!scene.ok()) return;
  ISpriteRenderer* sprites = scene.gm()->CreateSpriteRenderer();
  uint32_t seed = 1;
  for (auto _ : state) {
    BatchFrame(sprites, scene, seed);
    scene.FinishFrame(state);
  }
  sprites->Release();
}
BENCHMARK(BM_SpriteBatch4000)->Unit(benchmark::kMicrosecond);

void BM_SpritesStraightToSdl4000(benchmark::State& state) {
  Scene scene(state);
  if (!scene.ok()) return;
  StraightToSdl straight(scene);
  uint32_t seed = 1;
  for (auto _ : state) {
    straight.Frame(seed);
    scene.FinishFrame(state);
  }
}
BENCHMARK(BM_SpritesStraightToSdl4000)->Unit(benchmark::kMicrosecond);

// Both ways in turn on the same frames of sprites, in one process and one
// renderer, the one that goes first alternating: what the machine's load
// does to one way it does to the other within microseconds, so their ratio
// holds on a busy machine where two separate measurements drift apart.
// Reports each way's mean frame (wall clock and the thread's CPU time) and
// the ratios batch / straight.
void BM_BatchOverStraight4000(benchmark::State& state) {
  Scene scene(state);
  if (!scene.ok()) return;
  ISpriteRenderer* sprites = scene.gm()->CreateSpriteRenderer();
  StraightToSdl straight(scene);
  using Clock = std::chrono::steady_clock;
  auto threadCpu = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  struct Totals {
    double wall = 0.0, cpu = 0.0;
  } batch, raw;
  auto timed = [&](Totals& totals, auto&& frame) {
    const double cpu0 = threadCpu();
    const Clock::time_point t0 = Clock::now();
    frame();
    totals.wall += std::chrono::duration<double>(Clock::now() - t0).count();
    totals.cpu += threadCpu() - cpu0;
    scene.FinishFrame(state);
  };
  uint32_t seed = 1;
  bool batchFirst = true;
  for (auto _ : state) {
    const uint32_t frameSeed = seed;
    uint32_t s1 = frameSeed, s2 = frameSeed;
    if (batchFirst) {
      timed(batch, [&] { BatchFrame(sprites, scene, s1); });
      timed(raw, [&] { straight.Frame(s2); });
    } else {
      timed(raw, [&] { straight.Frame(s2); });
      timed(batch, [&] { BatchFrame(sprites, scene, s1); });
    }
    seed = s1;
    batchFirst = !batchFirst;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["batch_us"] = batch.wall / n * 1e6;
  state.counters["straight_us"] = raw.wall / n * 1e6;
  state.counters["ratio"] = batch.wall / raw.wall;
  state.counters["cpu_ratio"] = batch.cpu / raw.cpu;
  sprites->Release();
}
BENCHMARK(BM_BatchOverStraight4000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
