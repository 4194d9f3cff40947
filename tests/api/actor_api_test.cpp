// The actor members as scripts reach them.
#include "actor_fixture.h"
#include "actors/push_actor.h"

#include "actors/last_created_bullet.h"
#include "actors/player.h"

namespace {

// Each test runs Lua snippets against real actors through the same binding path scripts use.
class ActorApiTest : public ActorTest {
 protected:
  // Runs `src` with the global `b` bound to `actor`; returns the error text or "".
  std::string With(Bullet* actor, const std::string& src) {
    // The actor is bound as global `b` before each run, so every snippet sees only the actor
    // passed in.
    PushActor(L, actor);
    lua_setglobal(L, "b");
    // On failure the message is on top of the stack; popping it keeps the stack balanced across
    // the many calls in one test.
    if (luaL_dostring(L, src.c_str()) != 0) {
      std::string e = lua_tostring(L, -1);
      lua_pop(L, 1);
      return e;
    }
    return "";
  }
};

TEST_F(ActorApiTest, BulletPropertiesAndMethods) {
  // Registered so animType reads 3300 and so the check that b.animWait leaves the registered
  // interval at 3 has a value to compare.
  AnimationSetting::Instance().Register(3300, MakeAnim(0, 8, 8, 2, 3, true));
  auto a = SpawnBullet(*Game::Instance().enemyList, 300, 3300, 10, 20, 0, 0);
  Bullet child;
  child.tag = "c";
  // The child is tagged "c" so the script can find it through GetChild and IsExistChildByTag
  // before removing it.
  a->SetChild(&child);
  ASSERT_EQ(With(a.get(), R"(
    b.frame = 3; b.x = 1.5; b.y = 2; b.accel = 0.5; b.angle = 90; b.speed = 2
    b.drawAngle = 45; b.scale = 2; b.priority = 12; b.explode = true; b.filter = true
    b.noosdead = true; b.flag = 9; b.text = "hi"; b.syncParentPos = "2"; b.relx = 1
    b.rely = 2; b.relr = 3; b.type = 999; b.life = 77; b.land = true; b.item = 4; b.sitem = 6
    b.animFrame = 5; b.animWait = 9; b.vars = {k = 1}; b.tag = nil; b.nextupdate = "n"
    b.color = ColorF(0.5, 0.25, 0, 1)
    local c = b.color; c.r = 0   -- a copy
    b.hit = true
    assert(b.ishit == true and b.hit == true and b.bulletHitCount == 0)
    assert(b.animType == 3300 and b.tr == false)
    b:SetColor(0.5, 0.5, 0.5, 0.5)
    b:SpeedChange(4, 10)
    b:AngleChange(0, 180, 3)
    b:DoAnimation(true)
    assert(b:GetAimAngle(1.5, 102) == 0)
    assert(b:IsOutOfScreen() == false)
    assert(b:GetChildCount() == 1 and b:GetChild(0).tag == "c" and b:GetChild(1) == nil)
    assert(b:IsExistChildByTag("c"))
    b:RemoveChildByTag("c")
    b:SetChild(nil)
    b:RemoveChild(5)
    assert(b:GetBulletHit(0) == nil)
    assert(b.vars.k == 1)
  )"),
            "");
  EXPECT_EQ(a->frame, 3);
  EXPECT_EQ(a->x, 1.5f);
  EXPECT_EQ(a->scale, 2.0f);
  // The string "2" written to syncParentPos arrives as SYNC_RT, and `b.tag = nil` arrives as an
  // empty tag.
  EXPECT_EQ(a->syncParentPos, SYNC_RT);
  EXPECT_EQ(a->type, 999);
  EXPECT_EQ(a->tag, "");
  EXPECT_EQ(a->typeSetting.life, 77);
  EXPECT_TRUE(a->typeSetting.land);
  EXPECT_EQ(a->priority, 12);  // land does not move the priority
  EXPECT_EQ(a->animInfo.interval, 9);
  EXPECT_EQ(AnimationSetting::Instance().Get(3300).interval, 3);
  EXPECT_EQ(a->color.r, 0.5f);
  // from is the speed the script set just before calling SpeedChange.
  EXPECT_EQ(a->speedChange.from, 2.0f);
  EXPECT_EQ(a->angleChange.duration, 3);
  EXPECT_EQ(a->animStep, -1);
  EXPECT_EQ(a->nextupdate, "n");
  EXPECT_EQ(a->GetChildCount(), 0);
  EXPECT_TRUE(a->vars);
  // Assigning nil clears vars, and SetAnimation(-1) turns tr on.
  ASSERT_EQ(With(a.get(), "b.vars = nil; b:SetAnimation(-1); assert(b.tr == true)"), "");
  EXPECT_FALSE(a->vars);

  // Only a fragment of each message is matched, through find, so the rest of the error text may
  // vary.
  struct ErrorCase {
    const char* src;
    const char* message;
  } errors[] = {
      {"b.ishit = true", "property 'ishit' is read only"},
      {"b.bulletHitCount = 1", "property 'bulletHitCount' is read only"},
      {"b.animType = 1", "property 'animType' is read only"},
      {"b.text = nil", "No matching overload found"},
      {"b.nextupdate = 5", "No matching overload found"},
      {"b.frame = '3'", "No matching overload found"},
      {"b:DoAnimation(1)", "No matching overload found"},
      {"b:SpeedChange(1)", "No matching overload found"},
  };
  for (const ErrorCase& e : errors) {
    EXPECT_NE(With(a.get(), e.src).find(e.message), std::string::npos) << e.src;
  }
}

// The laser is reached only through the parent's GetChild, so its laser members prove the child
// arrives as a BulletLaser.
TEST_F(ActorApiTest, ParentAndDeadDispatchToTheClass) {
  auto a = SpawnBullet(*Game::Instance().enemyList, 300, -1, 0, 0, 0, 0);
  auto laser = SpawnLaser(*Game::Instance().enemyBulletList, 1, 646, 0, 0, 0, 0, 4, 10);
  a->SetChild(laser.get());
  ASSERT_EQ(With(a.get(), R"(
    local l = b:GetChild(0)
    l.width = 3; l.length = 50; l.lifetime = 20; l.laserAngle = 9
    l:FadeOut(); l:SetLaserColor(710)
    assert(l.width == 3 and l.parent ~= nil)
    l.parent = nil
    b:Dead()
    assert(b.isdead)
  )"),
            "");
  EXPECT_EQ(laser->baseWidth, 3.0f);
  EXPECT_EQ(laser->length, 50.0f);
  EXPECT_TRUE(laser->fading);
  EXPECT_EQ(laser->animType, 710);
  EXPECT_EQ(laser->bodyRect.x, 143.0f);
  EXPECT_EQ(laser->parent, nullptr);
  auto item = SpawnItem(*Game::Instance().itemList, 513, -1, 0, 0, 0, 0);
  // An item spawns as a plain Bullet, so it has no FadeOut.
  EXPECT_EQ(With(item.get(), "assert(b.FadeOut == nil and b.x == 0)"), "");  // a plain Bullet
}

TEST_F(ActorApiTest, PlayerOptionBombAndTheScoreErrors) {
  auto player = std::make_shared<PlayerOA>();
  player->typeSetting.life = 500;
  // Adding 5000 here ends at 35999999999, not 36000004000, while the negative call below subtracts
  // its full 36000000.
  player->score = 35999999000LL;
  ASSERT_EQ(With(player.get(), R"(
    b.life = 3; b.bomb = 100; b.item = 1; b.sitem = 2; b.secret = 4; b.resultstate = 5
    assert(b.isdying == false and b.state == 0 and b.continued == 0)
    b:AddScore(5000)
  )"),
            "");
  EXPECT_EQ(player->life, 3);
  // The script's `b.life` went to the player's own life, so the type setting keeps 500.
  EXPECT_EQ(player->typeSetting.life, 500);  // hidden by the player's own life
  EXPECT_EQ(player->score, 35999999999LL);
  ASSERT_EQ(With(player.get(), "b:AddScore(-36000000000 / 1000)"), "");
  EXPECT_EQ(player->score, 35999999999LL - 36000000);
  // Reading score fails as an unregistered class and writing it finds no overload, so scripts
  // change it only through AddScore.
  EXPECT_NE(With(player.get(), "local s = b.score").find("Trying to use unregistered class"),
            std::string::npos);
  EXPECT_NE(With(player.get(), "b.score = 1").find("No matching overload found"),
            std::string::npos);
  for (const char* ro : {"isdying", "state", "continued"}) {
    EXPECT_NE(With(player.get(), std::string("b.") + ro + " = 1").find("is read only"),
              std::string::npos);
  }

  auto option = std::static_pointer_cast<Option>(CreateActorOfKind(POOL_OPTION));
  option->Reset();
  struct ModeCase {
    int32_t arg, mode;
  } modes[] = {{4, 1}, {-1, -1}, {2, 2}, {3, 0}};
  for (const ModeCase& m : modes) {
    ASSERT_EQ(With(option.get(), "b.no = 3; b:ChangeMode(" + std::to_string(m.arg) + ")"), "");
    EXPECT_EQ(option->mode, m.mode);
  }
  EXPECT_EQ(option->no, 3);
  // The option came from the pool, so it is handed back once the test is done with it.
  ReleaseActorToPool(option);

  auto bomb = SpawnBomb(*Game::Instance().bombList, BULLET_BOMB);
  auto shot = SpawnShot(*Game::Instance().shotList, 95, 0, 0, 0, 0);
  for (Bullet* x : {static_cast<Bullet*>(bomb.get()), static_cast<Bullet*>(shot.get())}) {
    // UpateTrail is called on a bomb and a shot, and x must come back unchanged at 12.
    ASSERT_EQ(With(x, "b.x = 12; b:UpateTrail(); assert(b.x == 12)"), "");
  }
}

// Whatever path hands an actor to a script, it arrives as its most-derived
// bound class (the player types as Player), with that class's members.
TEST_F(ActorApiTest, EveryHandOverGivesTheMostDerivedClass) {
  Game& g = Game::Instance();
  auto option = std::static_pointer_cast<Option>(CreateActorOfKind(POOL_OPTION));
  option->Reset();
  option->no = 6;
  auto playerA = std::make_shared<PlayerOA>();
  auto playerB = std::make_shared<PlayerOB>();
  for (Player* p : {static_cast<Player*>(playerA.get()), static_cast<Player*>(playerB.get())}) {
    p->life = 3;
    p->bomb = 2;
    p->typeSetting.life = 500;
  }
  struct Kind {
    Bullet* actor;
    const char* cls;
    const char* check;  // of a member only that class has, on `v`
  };
  const Kind kinds[] = {
      {SpawnBullet(*g.enemyList, 300, -1, 0, 0, 0, 0).get(), "Bullet", "v.life == 10"},
      {SpawnShot(*g.shotList, -1, 0, 0, 0, 0).get(), "BulletShot", "v.no == nil"},
      {SpawnLaser(*g.enemyBulletList, 1, 646, 0, 0, 0, 0, 4, 10).get(), "BulletLaser",
       "v.length == 10"},
      {SpawnItem(*g.itemList, 513, -1, 0, 0, 0, 0).get(), "Bullet", "v.FadeOut == nil"},
      {option.get(), "Option", "v.no == 6"},
      {SpawnBomb(*g.bombList, BULLET_BOMB).get(), "Bomb", "v.bomb == nil"},
      {playerA.get(), "Player", "v.life == 3 and v.bomb == 2"},
      {playerB.get(), "Player", "v.life == 3 and v.bomb == 2"},
  };
  // This sets life on the Bullet spawned into the enemy list above, so its check `v.life == 10`
  // holds.
  g.enemyList->front()->typeSetting.life = 10;
  // `b` is the holder, unless the path hands over the actor itself.
  const struct {
    const char* path;
    bool self;
  } paths[] = {
      {"b", true},  // actor scripts and their init, render and dead functions
      {"b:GetChild(0)", false},
      {"b:GetBulletHit(0)", false},
      {"b:GetChild(1).parent", false},
      {"_bullet()", false},
      {"GetBulletLaser(b)", true},
  };
  // The holder's children, its hitters, the child's parent and LastCreatedBullet are all pointed
  // at the current actor, so every path reaches it.
  Bullet holder;
  Bullet child;
  for (const Kind& k : kinds) {
    holder.children = {k.actor, &child};
    holder.hitters = {k.actor};
    child.parent = k.actor;
    LastCreatedBullet = k.actor;
    for (const auto& p : paths) {
      // The metatable name is also passed as the assert message, so a failure shows which class
      // actually arrived.
      const std::string src = std::string("local v = ") + p.path + "\nassert(getmetatable(v) == '" +
                              k.cls + "', getmetatable(v))" + "\nassert(" + k.check + ")";
      EXPECT_EQ(With(p.self ? k.actor : &holder, src), "") << k.cls << " via " << p.path;
    }
  }
  // Cleared so later tests do not see a pointer to an actor this test has released.
  LastCreatedBullet = nullptr;
  ReleaseActorToPool(option);
}

}  // namespace
