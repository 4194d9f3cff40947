// A few hundred actors of several kinds through the real engine and the real
// sample pack: the engine start-up loads the pack's textures and runs its
// chunks (animations, bullet settings, effect scripts); a test scene on the
// scene stack spawns waves of enemy bullets, chained script bullets, sparks,
// items and shots, updates and draws them through the frame loop, and pops
// itself once every actor has died. A capture of a busy frame is checked and
// kept as /tmp/qv_actors_capture.png; afterwards every pool and all 1024
// coroutines are free again.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <lua.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "actors/actor_passes.h"
#include "api/api.h"
#include "app/frame_loop.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "actors/actor_pool.h"
#include "actors/coroutine.h"
#include "core/game.h"
#include "core/scene_list.h"
#include "core/sprite_text.h"
#include "core/scene.h"
#include "core/window_scale.h"
#include "platform/files.h"
#include "platform/random.h"
#include "script/script.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kWaves = 12;
constexpr int32_t kWaveInterval = 10;
constexpr int32_t kMaxFrames = 1500;
constexpr int32_t kCaptureFrame = 70;
constexpr int32_t kDrifterType = 200;

// Drifters wander for 30 frames, then chain to their rush.
constexpr const char* kScripts = R"(
  drifterRushes = 0
  CaptureDrifter = {
    update = function(b)
      for i = 1, 30 do
        b.angle = b.angle + random(7) - 4
        b.drawAngle = b.drawAngle + 12
        if coyield(0) then return 1 end
      end
      b.nextupdate = "CaptureDrifter.rush"
      return 1
    end,
    rush = function(b)
      drifterRushes = drifterRushes + 1
      b:SpeedChange(3.5, 20)
      while not coyield(0) do b.drawAngle = b.drawAngle + 12 end
      return 1
    end,
  }
)";

int32_t Const(const char* name) {
  lua_State* L = script::Script::Instance().state();
  lua_getglobal(L, name);
  const auto v = static_cast<int32_t>(lua_tointeger(L, -1));
  lua_pop(L, 1);
  return v;
}

struct RunStats {
  int32_t spawned = 0;
  int32_t peak = 0;
  int32_t frames = 0;
  int32_t effectsEndedByAnimation = 0;
  int32_t animatedAtCapture = 0;
};
RunStats stats;

void Count(const std::shared_ptr<Bullet>& a) {
  if (a) ++stats.spawned;
}

// The stage's passes over the lists, without collisions. Shots leave their
// trail here, as their own update and drawing will.
class ActorRunScene final : public Scene {
 public:
  ActorRunScene() : Scene(SCENE_TEST) {}

  void Update() override {
    Game& g = Game::Instance();
    if (frame < kWaves * kWaveInterval && frame % kWaveInterval == 0) {
      SpawnWave(frame / kWaveInterval);
    }
    for (auto& a : *g.shotList) {
      if (!a->isdead) a->UpdateTrail();
    }
    for (ActorList* l : Lists()) UpdateActorList(*l);
  }

  void PostUpdate() override {
    Game& g = Game::Instance();
    // Enemies are post-updated first, as in the stage.
    for (ActorList* l : {g.enemyList, g.shotList, g.enemyBulletList, g.itemList, g.effectList}) {
      PostUpdateActorList(*l);
    }
    int32_t alive = 0;
    for (ActorList* l : Lists()) {
      for (const auto& a : *l) {
        if (!a->isdead) {
          ++alive;
          if (frame + 1 == kCaptureFrame && a->animFrame > 0) ++stats.animatedAtCapture;
        } else if ((a->type & kTypeEffect) != 0 &&
                   a->animFrame >= a->animInfo.frames * a->animInfo.interval) {
          ++stats.effectsEndedByAnimation;
        }
      }
    }
    for (ActorList* l : Lists()) RemoveDeadActors(*l);
    stats.peak = std::max(stats.peak, alive);
    ++frame;
    stats.frames = frame;
    done_ = frame > kWaves * kWaveInterval && alive == 0;
  }

  void Render() override {
    Game& g = Game::Instance();
    DrawActorListEffect(*g.enemyBulletList);
    DrawActorList(*g.effectList);
    DrawActorList(*g.itemList);
    DrawActorList(*g.enemyList);
    for (auto& a : *g.shotList) {
      if (!a->isdead) a->RenderTrail();
    }
    DrawActorList(*g.shotList);
    DrawActorList(*g.enemyBulletList);
  }

  void NextScene() override {
    if (done_) Game::Instance().sceneList->Pop();
  }

 private:
  // The lists in the stage's update and removal order.
  static std::array<ActorList*, 5> Lists() {
    Game& g = Game::Instance();
    return {g.shotList, g.enemyBulletList, g.enemyList, g.itemList, g.effectList};
  }

  void SpawnWave(int32_t w) {
    Game& g = Game::Instance();
    const int32_t blocks[5] = {576, 640, 704, 768, 832};
    const int32_t shapes[5] = {0, 1, 2, 3, 5};
    const float cx = w % 2 == 0 ? 72.0f : 184.0f;
    const float cy = 50.0f + 10.0f * static_cast<float>(w % 3);
    for (int32_t i = 0; i < 16; ++i) {
      const float a = static_cast<float>(i) * 22.5f + static_cast<float>(w) * 7.0f;
      const int32_t anim = blocks[w % 5] + shapes[(w + i) % 5];
      Count(SpawnBullet(*g.enemyBulletList, Const("BULLET_NONAME"), anim, cx, cy, a,
                        1.1f + 0.15f * static_cast<float>(i % 3)));
    }
    for (int32_t i = 0; i < 4; ++i) {
      Count(SpawnBullet(*g.enemyList, kDrifterType,
                        i % 2 == 0 ? Const("ANIM_BULLET_MAG") : Const("ANIM_BULLET_CUBE"),
                        128.0f + static_cast<float>(i * 20 - 30), 120.0f,
                        static_cast<float>(90 * i + 45), 0.6f));
    }
    for (int32_t i = 0; i < 6; ++i) {
      const float x = static_cast<float>(platform::Random() % 256);
      const float y = static_cast<float>(platform::Random() % 200 + 20);
      const float a = static_cast<float>(platform::Random() % 360);
      Count(SpawnBullet(*g.effectList, Const("BULLET_EFFECT_FLASH2"),
                        Const("ANIM_EFFECT_FLASH2"), x, y, a, 0.8f));
    }
    for (int32_t i = 0; i < 2; ++i) {
      const bool option = i == 0;
      Count(SpawnItem(*g.itemList, Const(option ? "BULLET_ITEM_OPTION" : "BULLET_ITEM_EXTEND"),
                      Const(option ? "ANIM_ITEM_OPTION" : "ANIM_ITEM_EXTEND"),
                      static_cast<float>(40 + 20 * w + 100 * i), -8.0f, 180.0f, 1.0f));
    }
    for (int32_t i = 0; i < 2; ++i) {
      Count(SpawnShot(*g.shotList, Const("ANIM_SHOT_TEST"), static_cast<float>(120 + 16 * i),
                      230.0f, 0.0f, 5.0f));
    }
  }

  bool done_ = false;
};

int LitPixels(SDL_Surface* s, std::set<int>* hues) {
  int lit = 0;
  for (int y = 0; y < s->h; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const uint8_t* p = row + x * 4;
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
  char pattern[] = "/tmp/qv_actors_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path captures = pattern;
  setenv("QV_UNTHROTTLED", "1", 1);
  setenv("QV_MAX_FRAMES", std::to_string(kMaxFrames).c_str(), 1);
  setenv("QV_CAPTURE_FRAMES", std::to_string(kCaptureFrame).c_str(), 1);
  setenv("QV_CAPTURE_DIR", captures.c_str(), 1);

  // The engine start-up opens "stg0.spb" from the current directory.
  const fs::path oldDir = fs::current_path();
  fs::current_path(bin);
  SetWindowScale(2);
  platform::SeedRandom(0);
  script::Script::Instance().Init(api::ScriptApi());
  Game& game = Game::Instance();
  app::SetEngineLibrary(MakeSharedLibrary(std::string(bin) + "/Selene.so"));
  ASSERT_TRUE(app::Initialize(game));
  ASSERT_FALSE(GetTextureSettings().empty());
  ASSERT_EQ(luaL_dostring(script::Script::Instance().state(), kScripts), 0);
  StoreBulletSetting(kDrifterType, BulletSetting(1, 0, 0, 1, false, "CaptureDrifter"));
  for (ActorList** l : {&game.enemyBulletList, &game.enemyList, &game.itemList, &game.effectList,
                        &game.shotList, &game.optionList, &game.bombList}) {
    *l = new ActorList();
  }
  game.spriteText = new SpriteText(8, 16, game.spriteRenderer, game.textures);
  game.sceneList = new SceneList();
  game.sceneList->Push(std::make_shared<ActorRunScene>());
  app::RunFrameLoop(game);
  const bool stackEmptied = game.sceneList->empty();
  app::Finalize(game);
  fs::current_path(oldDir);

  std::printf("%d actors spawned, at most %d alive, all gone after %d frames\n", stats.spawned,
              stats.peak, stats.frames);
  EXPECT_TRUE(stackEmptied) << "still running after " << stats.frames << " frames";
  EXPECT_EQ(stats.spawned, kWaves * (16 + 4 + 6 + 2 + 2));
  EXPECT_GT(stats.peak, 150);
  EXPECT_GT(stats.animatedAtCapture, 20);
  EXPECT_EQ(stats.effectsEndedByAnimation, kWaves * 6);
  lua_State* L = script::Script::Instance().state();
  lua_getglobal(L, "drifterRushes");
  EXPECT_EQ(lua_tointeger(L, -1), kWaves * 4);  // every drifter chained
  lua_pop(L, 1);
  const ActorPools& pools = ActorPools::Instance();
  for (int32_t index : {pools.bullets.index(), pools.lasers.index(), pools.shots.index(),
                        pools.options.index(), pools.bombs.index(), pools.items.index()}) {
    EXPECT_EQ(index, -1);
  }
  EXPECT_EQ(CoroutinePool::Instance().FreeCount(), CoroutinePool::kSize);

  char frameFile[32];
  std::snprintf(frameFile, sizeof frameFile, "frame-%06d.png", kCaptureFrame);
  SDL_Surface* raw = IMG_Load((captures / frameFile).c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError();
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  ASSERT_EQ(shot->w, 640);
  ASSERT_EQ(shot->h, 480);
  std::set<int> hues;
  EXPECT_GT(LitPixels(shot, &hues), 5000);
  EXPECT_GE(hues.size(), 5u);  // bullets of several colours, sparks, items
  IMG_SavePNG(shot, "/tmp/qv_actors_capture.png");
  SDL_FreeSurface(shot);
  fs::remove_all(captures);
  for (const char* name :
       {"QV_CAPTURE_DIR", "QV_CAPTURE_FRAMES", "QV_MAX_FRAMES", "QV_UNTHROTTLED"}) {
    unsetenv(name);
  }
}

}  // namespace
