// A few hundred actors of several kinds through the real engine and the real
// sample pack: the engine start-up loads the pack's textures and runs its
// chunks (animations, bullet settings, effect scripts); the actors scene
// (support/actors_scene.h) on the scene stack spawns waves of enemy bullets,
// chained script bullets, sparks, items and shots, updates and draws them
// through the frame loop, and pops itself once every actor has died. A
// capture of a busy frame is checked and kept as qv_actors_capture.png;
// afterwards every pool and all 1024 coroutines are free again.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "actors/actor_pool.h"
#include "actors/coroutine.h"
#include "actors_scene.h"
#include "app/frame_loop.h"
#include "app/shutdown.h"
#include "capture_run.h"
#include "core/game.h"
#include "core/registry.h"
#include "core/scene_list.h"
#include "program_fixture.h"
#include "support/png_image.h"

namespace {

namespace fs = std::filesystem;
using actors_scene::kActorsPerWave;
using actors_scene::kWaves;

constexpr int32_t kMaxFrames = 1500;
constexpr int32_t kCaptureFrame = 70;

int LitPixels(const PngImage& s, std::set<int>* hues) {
  int lit = 0;
  for (int y = 0; y < s.h; ++y) {
    for (int x = 0; x < s.w; ++x) {
      const uint8_t* p = s.At(x, y);
      if (p[0] + p[1] + p[2] < 60) continue;
      ++lit;
      // Coarse colour classes: which of r, g, b clearly lead.
      hues->insert((p[0] > 128) * 4 + (p[1] > 128) * 2 + (p[2] > 128));
    }
  }
  return lit;
}

TEST(ActorsCapture, HundredsOfActorsMoveAnimateChainAndDieOffScreen) {
  const char* bin = std::getenv("QV_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  ASSERT_TRUE(fs::exists(fs::path(bin) / "stg0.spb"));
  // The program's files in a directory of their own: the build's own
  // records (a WAIT setting, say) are neither read nor written.
  const e2e::ProgramDir home;
  fs::copy_file(fs::path(bin) / "stg0.spb", home.path() + "stg0.spb");
  const CaptureRun capture(kMaxFrames, kCaptureFrame);

  const fs::path oldDir = fs::current_path();
  Game& game = Game::Instance();
  ASSERT_TRUE(actors_scene::Start(game, home.path()));
  ASSERT_FALSE(GetTextureSettings().empty());
  actors_scene::RunStats stats;
  game.sceneList->Push(std::make_shared<actors_scene::ActorRunScene>(&stats, kCaptureFrame));
  app::RunFrameLoop(game);
  const bool stackEmptied = game.sceneList->empty();
  app::Finalize(game);
  fs::current_path(oldDir);

  std::printf("%d actors spawned, at most %d alive, all gone after %d frames\n", stats.spawned,
              stats.peak, stats.frames);
  EXPECT_TRUE(stackEmptied) << "still running after " << stats.frames << " frames";
  EXPECT_EQ(stats.spawned, kWaves * kActorsPerWave);
  EXPECT_GT(stats.peak, 150);
  EXPECT_GT(stats.animatedAtCapture, 20);
  EXPECT_EQ(stats.effectsEndedByAnimation, kWaves * 6);
  EXPECT_EQ(actors_scene::LuaInteger("drifterRushes"), kWaves * 4);  // every drifter chained
  const ActorPools& pools = ActorPools::Instance();
  for (int32_t index : {pools.bullets.index(), pools.lasers.index(), pools.shots.index(),
                        pools.options.index(), pools.bombs.index(), pools.items.index()}) {
    EXPECT_EQ(index, -1);
  }
  EXPECT_EQ(CoroutinePool::Instance().FreeCount(), CoroutinePool::kSize);

  const std::optional<PngImage> shot = capture.Frame(kCaptureFrame);
  ASSERT_TRUE(shot) << IMG_GetError();
  ASSERT_EQ(shot->w, 640);
  ASSERT_EQ(shot->h, 480);
  std::set<int> hues;
  EXPECT_GT(LitPixels(*shot, &hues), 5000);
  EXPECT_GE(hues.size(), 5u);  // bullets of several colours, sparks, items
  SavePng(*shot, e2e::KeptCapture("qv_actors_capture.png"));
}

}  // namespace
