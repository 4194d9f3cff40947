// Shared fixture of the actor tests: a script host, empty actor lists and a
// sprite renderer that records every draw.
#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "actors/actor_pool.h"
#include "actors/coroutine.h"
#include "core/game.h"
#include "core/registry.h"
#include "platform/random.h"
#include "script/script.h"

// The script API the test program builds its host with: none for the actor
// floor's own tests, the program's for the API tests (one definition in each
// test program).
script::ApiHooks TestScriptApi();

struct DrawCall {
  Selene::RectF dst;
  int32_t priority = 0;
  Selene::ColorF color;
  Selene::RectF src;
  Selene::ITexture* texture = nullptr;
  int32_t filter = 0;
  int32_t blend = 0;
  float angle = 0.0f;
  bool fill = false;
};

class RecordingSpriteRenderer final : public Selene::ISpriteRenderer {
 public:
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  void Begin() override {}
  void End() override {}
  void DrawSquare(const Selene::RectF& dst, int32_t priority, const Selene::ColorF& color,
                  const Selene::RectF& src, Selene::ITexture* texture, int32_t filter, int32_t,
                  int32_t blend) override {
    calls.push_back({dst, priority, color, src, texture, filter, blend, 0.0f, false});
  }
  void DrawSquareRotate(const Selene::RectF& dst, int32_t priority, const Selene::ColorF& color,
                        const Selene::RectF& src, Selene::ITexture* texture, int32_t filter,
                        int32_t, int32_t blend, float angle, const Selene::Point2DF&) override {
    calls.push_back({dst, priority, color, src, texture, filter, blend, angle, false});
  }
  void DrawQuad(const Selene::Point2DF[4], int32_t, const Selene::ColorF[4],
                const Selene::RectF&, Selene::ITexture*, int32_t, int32_t, int32_t) override {}
  void FillRect(const Selene::RectF& dst, int32_t priority, const Selene::ColorF& color,
                int32_t blend) override {
    calls.push_back({dst, priority, color, {}, nullptr, 0, blend, 0.0f, true});
  }
  std::vector<DrawCall> calls;
};

// Stands in for a texture slot; only its address matters.
class DummyTexture final : public Selene::ITexture {
 public:
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  Selene::Point2DI GetSize() override { return {256, 256}; }
};

inline AnimationInfo MakeAnim(int32_t texture, float w, float h, int32_t frames,
                              int32_t interval, bool loop) {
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
    script::Script::Instance().Init(TestScriptApi());
    L = script::Script::Instance().state();
    Game& g = Game::Instance();
    for (ActorList** l : {&g.enemyBulletList, &g.enemyList, &g.itemList, &g.effectList,
                          &g.shotList, &g.optionList, &g.bombList}) {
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
    g.player.reset();
  }
  // Runs Lua source in the game's state; fails the test on an error.
  void Run(const std::string& src) {
    ASSERT_EQ(luaL_dostring(L, src.c_str()), 0) << lua_tostring(L, -1);
  }

  lua_State* L = nullptr;
  RecordingSpriteRenderer sprites;
  DummyTexture tex0, tex2;
};
