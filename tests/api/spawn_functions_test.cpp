// The scripts' Create: its four forms, the actor it records for _bullet, the
// second-loop speed-up and what an exhausted pool or an unknown kind gives.
#include <vector>

#include "actor_fixture.h"
#include "actors/actor_list.h"
#include "actors/last_created_bullet.h"

namespace {

constexpr AnimationType kAnim = 3600;

class SpawnFunctionsTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    AnimationSetting::Instance().Register(kAnim, MakeAnim(0, 8, 8, 1, 1, true));
    Run(R"(
      function mover(b)
        seenVars = b.vars and b.vars.k
        b.x = b.x + 1
        coroutine.yield(0)
        return 1
      end)");
  }
  void TearDown() override {
    Run("seenVars = nil");
    ActorTest::TearDown();
  }
  // The actor the last Create recorded, checked to be the last of `kind`'s list.
  Bullet* Created(int32_t kind) {
    Bullet* b = LastCreatedBullet;
    const ActorList& list = *GetActorList(kind);
    EXPECT_TRUE(b != nullptr && !list.empty() && list.back().get() == b);
    return b;
  }
};

TEST_F(SpawnFunctionsTest, FourFormsSpawnIntoTheListOfTheKind) {
  struct Case {
    const char* call;
    int32_t kind;
    bool script;  // started the update function `mover`
    bool vars;
  };
  const std::vector<Case> cases = {
      {"Create(0, 300, 3600, 10, 20, 90, 2)", LIST_ENEMY, false, false},
      {"Create(2, 300, 3600, 10, 20, 90, 2, {k = 5})", LIST_EFFECT, false, true},
      {"Create(3, 300, 3600, 'mover', 10, 20, 90, 2)", LIST_ITEM, true, false},
      {"Create(1, 300, 3600, 'mover', 10, 20, 90, 2, {k = 5})", LIST_BULLET, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    Run(std::string(c.call) + "; assert(_bullet() ~= nil)");
    Bullet* b = Created(c.kind);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type, 300);
    EXPECT_EQ(b->animType, kAnim);
    EXPECT_FALSE(b->isdead);
    EXPECT_EQ(b->x, 10.0f);
    EXPECT_EQ(b->y, 20.0f);
    EXPECT_EQ(b->angle, 90.0f);
    EXPECT_EQ(b->speed, 2.0f);
    EXPECT_EQ(static_cast<bool>(b->updateScript), c.script);
    EXPECT_EQ(static_cast<bool>(b->vars), c.vars);
    if (c.script) {
      EXPECT_EQ(b->tag, "mover");
      b->StepScript();
      EXPECT_EQ(b->x, 11.0f);  // the first step ran the named function
      lua_getglobal(L, "seenVars");
      EXPECT_EQ(lua_isnil(L, -1) ? -1 : lua_tointeger(L, -1), c.vars ? 5 : -1);
      lua_pop(L, 1);
      Run("seenVars = nil");
    }
  }
}

// A nil name takes a form with a name and spawns an actor without an update
// function; arguments that fit no form are a Lua error in the calling script.
TEST_F(SpawnFunctionsTest, NilNameAndArgumentsOfNoForm) {
  Run("Create(0, 300, 3600, nil, 1, 2, 0, 0)");
  Bullet* b = Created(LIST_ENEMY);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->updateScript);
  Run("Create(0, 300, 3600, nil, 1, 2, 0, 0, {k = 1})");
  b = Created(LIST_ENEMY);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->updateScript);
  EXPECT_TRUE(b->vars);

  for (const char* bad : {"Create(0, 300, 3600, 1, 2, 0)", "Create(0, 300, 3600, {}, 1, 2, 0, 0)",
                          "Create('a', 300, 3600, 1, 2, 0, 0)"}) {
    SCOPED_TRACE(bad);
    ASSERT_NE(luaL_dostring(L, bad), 0);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("No matching overload"), std::string::npos);
    lua_pop(L, 1);
  }
}

// In the second loop only the first form into the enemy bullet list speeds up,
// by 1.2 in single precision, and never for an actor without an animation.
TEST_F(SpawnFunctionsTest, SecondLoopSpeedUpOnlyForTheFirstFormOfEnemyBullets) {
  const float fast = static_cast<float>(2.0 * static_cast<double>(1.2f));
  struct Case {
    int32_t rank;
    const char* call;
    int32_t kind;
    float speed;
  };
  const std::vector<Case> cases = {
      {1, "Create(1, 0, 3600, 0, 0, 0, 2)", LIST_BULLET, fast},
      {1, "Create(1, 0, -1, 0, 0, 0, 2)", LIST_BULLET, 2.0f},
      {1, "Create(0, 0, 3600, 0, 0, 0, 2)", LIST_ENEMY, 2.0f},
      {1, "Create(1, 0, 3600, 0, 0, 0, 2, {})", LIST_BULLET, 2.0f},
      {1, "Create(1, 0, 3600, 'mover', 0, 0, 0, 2)", LIST_BULLET, 2.0f},
      {1, "Create(1, 0, 3600, 'mover', 0, 0, 0, 2, {})", LIST_BULLET, 2.0f},
      {0, "Create(1, 0, 3600, 0, 0, 0, 2)", LIST_BULLET, 2.0f},
  };
  EXPECT_EQ(fast, 2.4000001f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    Game::Instance().rank = c.rank;
    Run(c.call);
    Bullet* b = Created(c.kind);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->speed, c.speed);
  }
}

// With the bullet pool used up, or a kind naming no list, Create spawns
// nothing and _bullet gives nil; the pool is not touched for a bad kind.
TEST_F(SpawnFunctionsTest, NothingSpawnedLeavesBulletEmpty) {
  ActorPools& pools = ActorPools::Instance();
  for (const char* call : {"Create(9, 300, 3600, 1, 2, 0, 0)", "Create(-1, 300, 3600, 1, 2, 0, 0)",
                           "Create(6, 300, 3600, 'mover', 1, 2, 0, 0, {})"}) {
    SCOPED_TRACE(call);
    Run("Create(0, 300, 3600, 1, 2, 0, 0)");
    ASSERT_NE(LastCreatedBullet, nullptr);
    const int32_t taken = pools.bullets.index();
    Run(std::string(call) + "; assert(_bullet() == nil)");
    EXPECT_EQ(LastCreatedBullet, nullptr);
    EXPECT_EQ(pools.bullets.index(), taken);
  }

  std::vector<std::shared_ptr<Bullet>> held;
  while (auto a = CreateActorOfKind(POOL_BULLET)) held.push_back(std::move(a));
  const size_t enemies = Game::Instance().enemyList->size();
  for (const char* call :
       {"Create(0, 300, 3600, 1, 2, 0, 0)", "Create(0, 300, 3600, 1, 2, 0, 0, {})",
        "Create(0, 300, 3600, 'mover', 1, 2, 0, 0)",
        "Create(0, 300, 3600, 'mover', 1, 2, 0, 0, {})"}) {
    SCOPED_TRACE(call);
    LastCreatedBullet = held.front().get();
    Run(std::string(call) + "; assert(_bullet() == nil)");
    EXPECT_EQ(LastCreatedBullet, nullptr);
  }
  EXPECT_EQ(Game::Instance().enemyList->size(), enemies);
  for (auto& a : held) ReleaseActorToPool(std::move(a));
}

}  // namespace
