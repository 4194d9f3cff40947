// The scripts' spawning functions: every form of Create and the laser
// functions, the icicle, blue laser, items and aimed bullets, what each
// records for _bullet, the second-loop speed-up, bad kinds, exhausted pools,
// and clearing the screen from the script of an actor it erases.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "actors/actor_list.h"
#include "actors/last_created_bullet.h"
#include "actors/player.h"

namespace {

constexpr AnimationType kAnim = 3600;
constexpr BulletType kSpawner = 0x170;  // an enemy, not a boss, whose death spawns once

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

  for (const char* bad :
       {"Create(0, 300, 3600, 1, 2, 0)", "Create(0, 300, 3600, {}, 1, 2, 0, 0)",
        "Create('a', 300, 3600, 1, 2, 0, 0)", "CreateLaser(1, 3600, 0, 0, 0, 2, 4)",
        "CreateStaticLaser(1, 3600, {}, 0, 0, 0, 2, 4, 9)", "CreateBulletAim(3600, 0, 0)",
        "CreateIcicle(0, 0, 0)", "Explode(1)", "PutItems(1, 2)", "CreateScoreText(1, 2, 3)"}) {
    SCOPED_TRACE(bad);
    ASSERT_NE(luaL_dostring(L, bad), 0);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("No matching overload"), std::string::npos);
    lua_pop(L, 1);
  }
}

// Actor types and animations are enumerations: a number is truncated toward
// zero, and a numeric string is taken as its number, in every spawning
// function and form; the list kind stays an integer, which takes no string.
TEST_F(SpawnFunctionsTest, TypesAndAnimationsAreTruncatedNumbersOrNumericStrings) {
  const struct {
    const char* call;
    int32_t kind;
    BulletType type;
  } cases[] = {
      {"Create(0, 300.9, 3600.9, 1, 2, 0, 0)", LIST_ENEMY, 300},
      {"Create(2, '300', '3600', 1, 2, 0, 0)", LIST_EFFECT, 300},
      {"Create(0, -300.9, ' 3600.5 ', 1, 2, 0, 0, {})", LIST_ENEMY, -300},
      {"Create(3, '300.7', 3600.2, 'mover', 1, 2, 0, 0)", LIST_ITEM, 300},
      {"Create(1, 300.5, '3600', nil, 1, 2, 0, 0, {})", LIST_BULLET, 300},
      {"CreateItem(3, '514', 3600.99, 1, 2, 0, 0)", LIST_ITEM, 514},
      {"CreateBulletAim('3600.9', 1, 2, 0)", LIST_BULLET, 0},
      {"CreateLaser(1, 3600.9, 1, 2, 0, 0, 6, 50)", LIST_BULLET, 0},
      {"CreateLaser(0, '3600', 1, 2, 0, 0, 6, 50, {})", LIST_ENEMY, 0},
      {"CreateStaticLaser(1, '3600.5', 'mover', 1, 2, 0, 0, 6, 50)", LIST_BULLET, 0},
      {"CreateSpriteLaser(2, 3600.5, nil, 1, 2, 0, 0, 6, 50, {})", LIST_EFFECT, 1024},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    LastCreatedBullet = nullptr;
    Run(c.call);
    Bullet* b = Created(c.kind);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type, c.type);
    EXPECT_EQ(b->animType, kAnim);
  }

  for (const char* bad : {"Create('0', 300, 3600, 1, 2, 0, 0)", "Create(0, 'x', 3600, 1, 2, 0, 0)",
                          "CreateItem(3, 514, '', 1, 2, 0, 0)", "CreateBulletAim(true, 1, 2, 0)",
                          "CreateLaser('1', 3600, 1, 2, 0, 0, 6, 50)"}) {
    SCOPED_TRACE(bad);
    ASSERT_NE(luaL_dostring(L, bad), 0);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("No matching overload"), std::string::npos);
    lua_pop(L, 1);
  }
}

// In the second loop only the first form of Create and CreateLaser into the
// enemy bullet list, and every aimed bullet, speed up, by 1.2 in single
// precision, and never for an actor without an animation.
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
      {1, "CreateLaser(1, 3600, 0, 0, 0, 2, 4, 9)", LIST_BULLET, fast},
      {1, "CreateLaser(1, -1, 0, 0, 0, 2, 4, 9)", LIST_BULLET, 2.0f},
      {1, "CreateLaser(0, 3600, 0, 0, 0, 2, 4, 9)", LIST_ENEMY, 2.0f},
      {1, "CreateLaser(1, 3600, 0, 0, 0, 2, 4, 9, {})", LIST_BULLET, 2.0f},
      {1, "CreateLaser(1, 3600, 'mover', 0, 0, 0, 2, 4, 9)", LIST_BULLET, 2.0f},
      {1, "CreateLaser(1, 3600, 'mover', 0, 0, 0, 2, 4, 9, {})", LIST_BULLET, 2.0f},
      {0, "CreateLaser(1, 3600, 0, 0, 0, 2, 4, 9)", LIST_BULLET, 2.0f},
      {1, "CreateStaticLaser(1, 3600, 0, 0, 0, 2, 4, 9)", LIST_BULLET, 2.0f},
      {1, "CreateSpriteLaser(1, 3600, 0, 0, 0, 2, 4, 9)", LIST_BULLET, 2.0f},
      {1, "CreateIcicle(0, 0, 0, 2)", LIST_BULLET, 2.0f},
      {1, "CreateBlueLaser(0, 0, 0, 2, 4, 9)", LIST_BULLET, 2.0f},
      {1, "CreateItem(1, 0, 3600, 0, 0, 0, 2)", LIST_BULLET, 2.0f},
      {1, "CreateBulletAim(3600, 0, 0, 2)", LIST_BULLET, fast},
      {1, "CreateBulletAim(-1, 0, 0, 2)", LIST_BULLET, 2.0f},
      {0, "CreateBulletAim(3600, 0, 0, 2)", LIST_BULLET, 2.0f},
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

// Every form of the three laser functions: the list, the type (by kind for
// sprite lasers), the mode, the colour, the drawn angle, the sizes, and the
// update function and vars of the form.
TEST_F(SpawnFunctionsTest, LaserFormsSetModeColourAndDrawAngle) {
  struct Case {
    const char* call;
    int32_t kind;
    BulletType type;
    int32_t mode;
    bool script;
    bool vars;
  };
  const std::vector<Case> cases = {
      {"CreateLaser(1, 710, 10, 20, 90, 2, 6, 50)", LIST_BULLET, 0, BulletLaser::kLaser1, false,
       false},
      {"CreateLaser(0, 710, 10, 20, 90, 2, 6, 50, {k = 5})", LIST_ENEMY, 0, BulletLaser::kLaser1,
       false, true},
      {"CreateLaser(2, 710, 'mover', 10, 20, 90, 2, 6, 50)", LIST_EFFECT, 0, BulletLaser::kLaser1,
       true, false},
      {"CreateLaser(3, 710, 'mover', 10, 20, 90, 2, 6, 50, {k = 5})", LIST_ITEM, 0,
       BulletLaser::kLaser1, true, true},
      {"CreateLaser(4, 710, nil, 10, 20, 90, 2, 6, 50)", LIST_SHOT, 0, BulletLaser::kLaser1, false,
       false},
      {"CreateStaticLaser(5, 710, 10, 20, 90, 2, 6, 50)", LIST_BOMB, 0, BulletLaser::kLaserStatic,
       false, false},
      {"CreateStaticLaser(1, 710, 10, 20, 90, 2, 6, 50, {k = 5})", LIST_BULLET, 0,
       BulletLaser::kLaserStatic, false, true},
      {"CreateStaticLaser(1, 710, 'mover', 10, 20, 90, 2, 6, 50)", LIST_BULLET, 0,
       BulletLaser::kLaserStatic, true, false},
      {"CreateStaticLaser(1, 710, nil, 10, 20, 90, 2, 6, 50, {k = 5})", LIST_BULLET, 0,
       BulletLaser::kLaserStatic, false, true},
      {"CreateSpriteLaser(0, 710, 10, 20, 90, 2, 6, 50)", LIST_ENEMY, 256,
       BulletLaser::kLaserSprite, false, false},
      {"CreateSpriteLaser(1, 710, 10, 20, 90, 2, 6, 50, {k = 5})", LIST_BULLET, 0,
       BulletLaser::kLaserSprite, false, true},
      {"CreateSpriteLaser(2, 710, 'mover', 10, 20, 90, 2, 6, 50)", LIST_EFFECT, 1024,
       BulletLaser::kLaserSprite, true, false},
      {"CreateSpriteLaser(0, 710, 'mover', 10, 20, 90, 2, 6, 50, {k = 5})", LIST_ENEMY, 256,
       BulletLaser::kLaserSprite, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    Run(std::string(c.call) + "; assert(_bullet() ~= nil)");
    Bullet* b = Created(c.kind);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->poolKind, POOL_LASER);
    auto* laser = static_cast<BulletLaser*>(b);
    EXPECT_EQ(laser->type, c.type);
    EXPECT_EQ(laser->laserMode, c.mode);
    EXPECT_EQ(laser->animType, 710);
    EXPECT_EQ(laser->drawAngle, 90.0f);
    EXPECT_EQ(laser->angle, 90.0f);
    EXPECT_EQ(laser->speed, 2.0f);
    EXPECT_EQ(laser->width, 6.0f);
    EXPECT_EQ(laser->baseWidth, 6.0f);
    EXPECT_EQ(laser->length, 50.0f);
    EXPECT_FALSE(laser->isdead);
    EXPECT_EQ(static_cast<bool>(laser->updateScript), c.script);
    EXPECT_EQ(static_cast<bool>(laser->vars), c.vars);
    if (c.mode != BulletLaser::kLaserSprite) {
      EXPECT_EQ(laser->glowRect.x, 43.0f);  // the blue laser colour
    }
    if (c.script) {
      laser->StepScript();
      lua_getglobal(L, "seenVars");
      EXPECT_EQ(lua_isnil(L, -1) ? -1 : lua_tointeger(L, -1), c.vars ? 5 : -1);
      lua_pop(L, 1);
      Run("seenVars = nil");
    }
  }
}

// A sprite laser keeps its graphic: it does not take the laser colour of its
// animation (582 would put the glow at x 103).
TEST_F(SpawnFunctionsTest, SpriteLasersTakeNoLaserColour) {
  Run("CreateStaticLaser(1, 582, 0, 0, 0, 0, 1, 1)");
  auto* coloured = static_cast<BulletLaser*>(Created(LIST_BULLET));
  ASSERT_NE(coloured, nullptr);
  EXPECT_EQ(coloured->glowRect.x, 103.0f);
  ClearActorList(*Game::Instance().enemyBulletList);
  coloured->glowRect.x = 0.0f;
  Run("CreateSpriteLaser(1, 582, 0, 0, 0, 0, 1, 1)");
  auto* sprite = static_cast<BulletLaser*>(Created(LIST_BULLET));
  ASSERT_NE(sprite, nullptr);
  EXPECT_NE(sprite->glowRect.x, 103.0f);
  EXPECT_EQ(sprite->animType, 582);
}

TEST_F(SpawnFunctionsTest, IcicleBlueLaserAndItem) {
  Game::Instance().rank = 1;
  Run("CreateIcicle(10, 20, 90, 3)");
  auto* icicle = static_cast<BulletLaser*>(Created(LIST_BULLET));
  ASSERT_NE(icicle, nullptr);
  EXPECT_EQ(icicle->poolKind, POOL_LASER);
  EXPECT_EQ(icicle->type, 0);
  EXPECT_EQ(icicle->animType, 712);
  EXPECT_EQ(icicle->laserMode, BulletLaser::kLaserSprite);
  EXPECT_EQ(icicle->width, 5.0f);
  EXPECT_EQ(icicle->length, 28.0f);
  EXPECT_EQ(icicle->drawAngle, 90.0f);
  EXPECT_EQ(icicle->speed, 3.0f);

  Run("CreateBlueLaser(10, 20, 45, 3, 6, 50)");
  auto* blue = static_cast<BulletLaser*>(Created(LIST_BULLET));
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->type, 0);
  EXPECT_EQ(blue->animType, 710);
  EXPECT_EQ(blue->glowRect.x, 43.0f);
  EXPECT_EQ(blue->laserMode, BulletLaser::kLaser1);
  EXPECT_EQ(blue->width, 6.0f);
  EXPECT_EQ(blue->length, 50.0f);
  EXPECT_EQ(blue->drawAngle, 45.0f);
  EXPECT_EQ(blue->speed, 3.0f);

  Run("CreateItem(3, 514, 3600, 10, 20, 45, 3)");
  Bullet* item = Created(LIST_ITEM);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->poolKind, POOL_ITEM);
  EXPECT_EQ(item->type, 514);
  EXPECT_EQ(item->animType, kAnim);
  EXPECT_EQ(item->x, 10.0f);
  EXPECT_EQ(item->angle, 45.0f);
  EXPECT_EQ(item->speed, 3.0f);
}

// The aimed bullet flies at the player's direction cut to a multiple of 4
// degrees toward zero; without a player it flies straight up. A player
// straight below (179.99959 degrees, by the program's 3.1416) is fired at
// 176, one straight right or left at 88 or -88.
TEST_F(SpawnFunctionsTest, AimedBulletsFlyInStepsOfFourDegrees) {
  const struct {
    double aim;  // degrees from (100, 100) to the player
    float angle;
  } kCases[] = {{7.9, 4.0f},     {-7.9, -4.0f},   {3.9, 0.0f},     {-3.9, 0.0f},
                {8.1, 8.0f},     {179.5, 176.0f}, {-91.0, -88.0f}, {0.0, 0.0f},
                {180.0, 176.0f}, {90.0, 88.0f},   {-90.0, -88.0f}};
  Game& g = Game::Instance();
  g.player = std::make_shared<PlayerOA>();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.aim);
    const double r = c.aim * 3.141592653589793 / 180.0;
    g.player->x = static_cast<float>(100.0 + 100.0 * std::sin(r));
    g.player->y = static_cast<float>(100.0 - 100.0 * std::cos(r));
    Run("CreateBulletAim(3600, 100, 100, 2)");
    Bullet* b = Created(LIST_BULLET);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->angle, c.angle);
    EXPECT_EQ(b->type, 0);
    EXPECT_EQ(b->animType, kAnim);
    EXPECT_EQ(b->x, 100.0f);
    EXPECT_EQ(b->speed, 2.0f);
  }
  g.player.reset();
  Run("CreateBulletAim(3600, 100, 100, 2)");
  ASSERT_NE(Created(LIST_BULLET), nullptr);
  EXPECT_EQ(Created(LIST_BULLET)->angle, 0.0f);
}

// Only the Create family records its actor: explosions, drops, texts and the
// erasers leave _bullet as it was, and each does its own work.
TEST_F(SpawnFunctionsTest, OnlyTheCreateFamilySetsBullet) {
  Game& g = Game::Instance();
  g.achievements = std::make_shared<Achievement>();
  Run("Create(2, 300, 3600, 1, 2, 0, 0)");
  Bullet* kept = LastCreatedBullet;
  ASSERT_NE(kept, nullptr);
  struct Case {
    const char* call;
    const ActorList* list;
    size_t least, most;  // how many actors the call adds to `list`
  };
  const std::vector<Case> cases = {
      {"Explode(5, 6)", g.effectList, 5, 8},
      {"Explode(5, 6, 50)", g.effectList, 5, 8},
      {"PutItems(5, 6, 3)", g.itemList, 3, 3},
      {"PutSmallItems(5, 6, 2, true)", g.itemList, 2, 2},
      {"PutSmallItems(5, 6, 2, false)", g.itemList, 2, 2},
      {"CreateScoreText(5, 6, 500, 1)", g.effectList, 1, 1},
      {"EraseAllBullet()", g.enemyBulletList, 0, 0},
      {"EraseAllEnemy()", g.enemyList, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    const size_t before = c.list->size();
    Run(std::string(c.call) + "; assert(_bullet() ~= nil)");
    EXPECT_EQ(LastCreatedBullet, kept);
    EXPECT_GE(c.list->size() - before, c.least);
    EXPECT_LE(c.list->size() - before, c.most);
  }
  g.achievements.reset();
}

// No items and no random draw for a count of zero or below.
TEST_F(SpawnFunctionsTest, PutItemsOfNoneOrFewerDoNothing) {
  platform::SeedRandom(7);
  const uint32_t state = platform::RandomState();
  for (const char* call : {"PutItems(5, 6, 0)", "PutItems(5, 6, -3)",
                           "PutSmallItems(5, 6, 0, true)", "PutSmallItems(5, 6, -1, false)"}) {
    SCOPED_TRACE(call);
    Run(call);
    EXPECT_TRUE(Game::Instance().itemList->empty());
    EXPECT_EQ(platform::RandomState(), state);
  }
}

// A kind naming no list, or no sprite laser type, spawns nothing, takes no
// actor from a pool and leaves _bullet nil.
TEST_F(SpawnFunctionsTest, BadKindsCreateNothing) {
  ActorPools& pools = ActorPools::Instance();
  for (const char* call : {
           "CreateLaser(6, 3600, 0, 0, 0, 2, 4, 9)",
           "CreateLaser(-1, 3600, 0, 0, 0, 2, 4, 9, {})",
           "CreateStaticLaser(9, 3600, 'mover', 0, 0, 0, 2, 4, 9)",
           "CreateStaticLaser(6, 3600, 'mover', 0, 0, 0, 2, 4, 9, {})",
           "CreateSpriteLaser(3, 3600, 0, 0, 0, 2, 4, 9)",
           "CreateSpriteLaser(5, 3600, 0, 0, 0, 2, 4, 9, {})",
           "CreateSpriteLaser(-1, 3600, 'mover', 0, 0, 0, 2, 4, 9)",
           "CreateSpriteLaser(4, 3600, 'mover', 0, 0, 0, 2, 4, 9, {})",
           "CreateItem(6, 514, 3600, 0, 0, 0, 2)",
           "CreateItem(-1, 514, 3600, 0, 0, 0, 2)",
       }) {
    SCOPED_TRACE(call);
    Run("Create(0, 300, 3600, 1, 2, 0, 0)");
    ASSERT_NE(LastCreatedBullet, nullptr);
    const int32_t lasers = pools.lasers.index();
    const int32_t items = pools.items.index();
    Run(std::string(call) + "; assert(_bullet() == nil)");
    EXPECT_EQ(LastCreatedBullet, nullptr);
    EXPECT_EQ(pools.lasers.index(), lasers);
    EXPECT_EQ(pools.items.index(), items);
  }
}

// With a pool used up every function drawing on it spawns nothing, skips its
// adjustments and leaves _bullet nil.
TEST_F(SpawnFunctionsTest, ExhaustedPoolsCreateNothing) {
  const struct {
    PoolKind pool;
    std::vector<const char*> calls;
  } kCases[] = {
      {POOL_LASER,
       {"CreateLaser(1, 3600, 0, 0, 0, 2, 4, 9)", "CreateLaser(1, 3600, 0, 0, 0, 2, 4, 9, {})",
        "CreateLaser(1, 3600, 'mover', 0, 0, 0, 2, 4, 9)",
        "CreateLaser(1, 3600, 'mover', 0, 0, 0, 2, 4, 9, {})",
        "CreateStaticLaser(1, 3600, 0, 0, 0, 2, 4, 9)",
        "CreateSpriteLaser(1, 3600, 0, 0, 0, 2, 4, 9)", "CreateIcicle(0, 0, 0, 2)",
        "CreateBlueLaser(0, 0, 0, 2, 4, 9)"}},
      {POOL_ITEM, {"CreateItem(1, 514, 3600, 0, 0, 0, 2)"}},
      {POOL_BULLET, {"CreateBulletAim(3600, 0, 0, 2)"}},
  };
  ActorList& bullets = *Game::Instance().enemyBulletList;
  Bullet marker;
  for (const auto& c : kCases) {
    std::vector<std::shared_ptr<Bullet>> held;
    while (auto a = CreateActorOfKind(c.pool)) held.push_back(std::move(a));
    for (const char* call : c.calls) {
      SCOPED_TRACE(call);
      LastCreatedBullet = &marker;
      Run(std::string(call) + "; assert(_bullet() == nil)");
      EXPECT_EQ(LastCreatedBullet, nullptr);
      EXPECT_TRUE(bullets.empty());
    }
    for (auto& a : held) ReleaseActorToPool(std::move(a));
  }
}

// An actor whose own update script clears the screen dies with the others;
// the rest of its current step still runs, its script is released once that
// step returns and it is never resumed again. Actors a death script appends
// during the pass are erased too.
TEST_F(SpawnFunctionsTest, ErasingFromTheScriptOfAnErasedActor) {
  Game& g = Game::Instance();
  g.achievements = std::make_shared<Achievement>();
  g.ratio = 1;
  StoreBulletSetting(kSpawner, BulletSetting(1, 0, 0, 1, false, "spawner"));
  Run(R"(
    function eraser(b)
      _G[eraseWith]()
      after = b.isdead
      coroutine.yield(0)
      resumed = true
      return 1
    end
    spawner = {dead = function(b)
      if not spawned then
        spawned = true
        Create(spawnKind, 300, 3600, b.x, b.y, 0, 0)
      end
    end})");
  const struct {
    const char* eraseWith;
    int32_t kind;
    int32_t ratio;  // after erasing the eraser, the spawner and its child
  } kCases[] = {{"EraseAllBullet", LIST_BULLET, 4}, {"EraseAllEnemy", LIST_ENEMY, 1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.eraseWith);
    g.ratio = 1;
    const std::string kind = std::to_string(c.kind);
    Run(std::string("eraseWith = '") + c.eraseWith + "'; spawnKind = " + kind +
        "; spawned = nil; after = nil; resumed = nil");
    Run("Create(" + kind + ", " + std::to_string(kSpawner) + ", 3600, 0, 0, 0, 0)");
    Run("Create(" + kind + ", 300, 3600, 'eraser', 0, 0, 0, 0)");
    Bullet* eraser = LastCreatedBullet;
    ASSERT_NE(eraser, nullptr);
    eraser->StepScript();
    ActorList& list = *GetActorList(c.kind);
    ASSERT_EQ(list.size(), 3u);  // the spawner's child was appended and erased too
    for (const auto& a : list) EXPECT_TRUE(a->isdead);
    EXPECT_EQ(g.ratio, c.ratio);
    Run("assert(after == true)");
    EXPECT_FALSE(eraser->updateScript);
    EXPECT_EQ(CoroutinePool::Instance().FreeCount(), CoroutinePool::kSize);
    eraser->StepScript();
    Run("assert(resumed == nil)");
    ClearActorList(list);
  }
  StoreBulletSetting(kSpawner, BulletSetting());
  Run("eraser, spawner, eraseWith, spawnKind, spawned, after, resumed = nil");
  g.achievements.reset();
  g.unlockQueue.clear();
  g.scorePopups.clear();
  g.ratio = 1;
}

}  // namespace
