// Shared fixture of the actor tests: a script host, empty actor lists and the
// fake engine's recording sprite renderer.
#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "actors/actor_list.h"
#include "actors/actor_pool.h"
#include "actors/coroutine.h"
#include "core/game.h"
#include "core/registry.h"
#include "fake_engine.h"
#include "platform/random.h"
#include "script/script.h"
#include "test_script_api.h"

using DrawCall = fake::SpriteCall;

// Stands in for a texture slot; only its address matters.
class DummyTexture final : public Selene::ITexture {
 public:
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  Selene::Point2DI GetSize() override { return {256, 256}; }
};

inline AnimationInfo MakeAnim(int32_t texture, float w, float h, int32_t frames, int32_t interval,
                              bool loop) {
  AnimationInfo a;
  a.texture = texture;
  a.x = 0.0f;
  a.y = 0.0f;
  a.w = w;
  a.h = h;
  a.frames = frames;
  a.interval = interval;
  a.loop = loop;
  return a;
}

class ActorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L = host_.Acquire();
    Game& g = Game::Instance();
    for (ActorList** l : {&g.enemyBulletList, &g.enemyList, &g.itemList, &g.effectList, &g.shotList,
                          &g.optionList, &g.bombList}) {
      if (*l == nullptr) *l = new ActorList();
    }
    g.spriteRenderer = &sprites;
    for (auto& t : g.textures) t = nullptr;
    g.textures[0] = &tex0;
    g.textures[2] = &tex2;
    g.scrollSpeed = 0.0f;
    g.scrollAngle = 0.0f;
    g.rank = 0;
    g.player.reset();
  }
  void TearDown() override {
    Game& g = Game::Instance();
    for (ActorList* l : {g.enemyBulletList, g.enemyList, g.itemList, g.effectList, g.shotList,
                         g.optionList, g.bombList}) {
      ClearActorList(*l);
    }
    ActorPools& p = ActorPools::Instance();
    EXPECT_EQ(p.bullets.index(), -1);
    EXPECT_EQ(p.items.index(), -1);
    EXPECT_EQ(CoroutinePool::Instance().FreeCount(), CoroutinePool::kSize);
    g.spriteRenderer = nullptr;
    // The textures are this fixture's own: no later test may release them.
    for (auto& t : g.textures) t = nullptr;
    g.player.reset();
    host_.Release();
  }
  // An enemy at (100, 100) running the update function `func`.
  static std::shared_ptr<Bullet> SpawnScripted(const std::string& func) {
    return SpawnScriptBullet(*Game::Instance().enemyList, 300, -1, func, 100, 100, 0, 0);
  }
  // One frame of an actor as the stage runs it.
  static void Frame(Bullet& b) {
    if (!b.isdead) b.Update();
    if (!b.isdead) b.PostUpdate();
  }
  // Runs Lua source in the game's state; fails the test on an error.
  void Run(const std::string& src) {
    ASSERT_EQ(luaL_dostring(L, src.c_str()), 0) << lua_tostring(L, -1);
  }

  lua_State* L = nullptr;
  fake::RecordingSprites sprites;
  DummyTexture tex0, tex2;

 private:
  SharedScriptHost host_;
};
