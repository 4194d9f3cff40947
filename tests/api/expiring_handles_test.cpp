// What scripts keep of the objects the game destroys during play: the stage
// scene, the players, the player-select previews and the snow effect. A kept
// plain handle refuses use once the game has let its object go; `player` and
// `game.player`, which share the player, keep a replaced player readable and
// writable but refuse to link it. Nothing the game keeps, listed or resting
// in a pool, links to such an object afterwards (under the sanitizer, a read
// of a freed object fails these tests).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/actor_classes.h"
#include "actors/actor_passes.h"
#include "actors/player.h"
#include "actors/player_select.h"
#include "actors/push_actor.h"
#include "actors/roofs.h"
#include "core/registry.h"
#include "screens/scene_player_select.h"
#include "script/bind/object.h"
#include "stage_scene_fixture.h"

namespace {

// The type-0 table keeps every actor its `init` is handed, as any script may:
// every reset of an actor applies type 0, the player's and the snow's too.
constexpr const char* kKeepingInit = R"(
  kept = {}
  Keep = {init = function(b)
    kept[#kept + 1] = b
    if linkTo then linkTo(b) end
  end}
)";

// An animation with one 10 x 10 hit box, for the roof tests.
constexpr int32_t kBoxed = 3590;

class ExpiringHandlesTest : public StageSceneTest {
 protected:
  void SetUp() override {
    StageSceneTest::SetUp();
    AnimationInfo boxed;
    boxed.w = boxed.h = 16.0f;
    boxed.frames = boxed.interval = 1;
    boxed.collisions.push_back({0, 0, 10, 10});
    AnimationSetting::Instance().Register(kBoxed, boxed);
    savedType0_ = LookupBulletSetting(0);
    ASSERT_EQ(Lua(kKeepingInit), "");
    StoreBulletSetting(0, BulletSetting(0, 0, 0, 1, false, "Keep"));
  }
  void TearDown() override {
    StoreBulletSetting(0, savedType0_);
    Lua("kept = nil; Keep = nil; linkTo = nil; s = nil; p = nil; old = nil; viaGame = nil; b = nil;"
        "laser = nil; player = nil\n"
        "collectgarbage()");
    StageSceneTest::TearDown();
    game().player.reset();
  }

  // Runs `src`; "" on success, else the error message.
  std::string Lua(const std::string& src) {
    if (luaL_dostring(L, src.c_str()) == 0) return "";
    std::string message = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "?";
    lua_pop(L, 1);
    return message;
  }
  // The indexes in `kept` of the handles to `object`.
  std::vector<int> KeptHandlesOf(const void* object) {
    std::vector<int> found;
    lua_getglobal(L, "kept");
    for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i) {
      lua_rawgeti(L, -1, i);
      const script::bind::Object* o = script::bind::ToObject(L, -1);
      if (o != nullptr && o->ptr == object) found.push_back(i);
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return found;
  }

  static std::string Collected(const char* cls) {
    return std::string("object of class '") + cls + "' expected, got a collected '" + cls +
           "' object";
  }

 private:
  BulletSetting savedType0_;
};

// `game.gameScene` kept in a global and read in the next game.
TEST_F(ExpiringHandlesTest, StageSceneKeptFromAnEarlierGame) {
  Push(0);
  ASSERT_EQ(Lua("s = game.gameScene; assert(s.stageId == 0)"), "");
  game().sceneList->Pop();  // the scene is destroyed
  Push(1);
  EXPECT_EQ(Lua("return s.stageId"), Collected("SceneActorsTest1"));
  EXPECT_EQ(Lua("s:SetEndStage()"), Collected("SceneActorsTest1"));
  EXPECT_EQ(Lua("assert(game.gameScene.stageId == 1)"), "");
}

// The player kept through its circle effect's `parent`, read in the second
// game, after the first player was let go and freed.
TEST_F(ExpiringHandlesTest, PlayerKeptThroughTheCircleParent) {
  SelectPlayer(game(), 0);
  ASSERT_FALSE(game().player->children.empty());
  PushActor(L, game().player->children.front());
  lua_setglobal(L, "circle");
  ASSERT_EQ(Lua("p = circle.parent; assert(p.x == 128); circle = nil"), "");
  SelectPlayer(game(), 1);
  ASSERT_EQ(Lua("collectgarbage()"), "");  // `player` was the first player's last owner
  EXPECT_EQ(Lua("return p.x"), Collected("Player"));
  EXPECT_EQ(Lua("p.life = 9"), Collected("Player"));
}

// A type's `init` that keeps the player-select previews it is handed, and
// links the game's player and a roof to them; read after the previews are
// released.
TEST_F(ExpiringHandlesTest, PreviewsKeptByATypeInit) {
  SelectPlayer(game(), 0);
  ASSERT_EQ(Lua("linkTo = function(b)\n"
                "  if getmetatable(b) == 'Player' then\n"
                "    player.parent = b; game:AddRoof(0, 0, 1000, 1000, b)\n"
                "  end\n"
                "end"),
            "");
  auto select = std::make_shared<ScenePlayerSelect>(SCENE_ACTORSTEST1);
  game().sceneList->Push(select);
  const std::vector<int> previewA = KeptHandlesOf(select->previewA.get());
  const std::vector<int> previewB = KeptHandlesOf(select->previewB.get());
  ASSERT_EQ(previewA.size(), 1u);
  ASSERT_EQ(previewB.size(), 1u);
  ASSERT_EQ(Lua("assert(player.parent ~= nil); assert(kept[" + std::to_string(previewA[0]) +
                "].x == 245)"),
            "");
  ASSERT_EQ(game().roofs.size(), 2u);
  select->request = SCENE_TITLE;
  select->NextScene();  // drops the previews and pops the screen
  select.reset();
  for (int i : {previewA[0], previewB[0]}) {
    EXPECT_EQ(Lua("return kept[" + std::to_string(i) + "].x"), Collected("Player")) << i;
  }
  EXPECT_EQ(Lua("assert(player.parent == nil)"), "");
  EXPECT_TRUE(game().roofs.empty());
  auto actor = SpawnBullet(*game().enemyList, 0, kBoxed, 128, 180, 0, 0);
  EXPECT_FALSE(IsInRoof(game(), actor.get()));
}

// A roof added to a replaced player that a script held, then let go: the
// roof is refused, so no roof outlives its owner.
TEST_F(ExpiringHandlesTest, RoofOnAReplacedPlayerAScriptHeld) {
  SelectPlayer(game(), 0);
  ASSERT_EQ(Lua("old = player"), "");
  SelectPlayer(game(), 1);
  EXPECT_EQ(Lua("game:AddRoof(0, 0, 1000, 1000, old)").rfind("No matching overload found", 0), 0u);
  EXPECT_EQ(Lua("circle = kept[#kept]; circle.parent = old").rfind("No matching overload found", 0),
            0u);
  EXPECT_EQ(Lua("player:SetChild(old)").rfind("No matching overload found", 0), 0u);
  EXPECT_EQ(Lua("assert(old.x == 128)"), "");
  EXPECT_EQ(Lua("old = nil; circle = nil; kept = {}; collectgarbage()"), "");
  EXPECT_TRUE(game().roofs.empty());
  auto actor = SpawnBullet(*game().enemyList, 0, kBoxed, 128, 180, 0, 0);
  EXPECT_FALSE(IsInRoof(game(), actor.get()));
}

// `player` and `game.player` kept from the game before: the replaced player
// reads and writes as any player, and the script keeps it alive; but no link
// to it or from it is made, whichever side of the call it is on.
TEST_F(ExpiringHandlesTest, ReplacedPlayerSharedByAScriptReadsAndWritesButNeverLinks) {
  SelectPlayer(game(), 0);
  const std::weak_ptr<Player> first = game().player;
  ASSERT_EQ(Lua("old = player; viaGame = game.player; old.x = 40; old.life = 3"), "");
  SelectPlayer(game(), 1);
  auto actor = SpawnBullet(*game().enemyList, 0, kBoxed, 128, 180, 0, 0);
  ASSERT_EQ(Lua("b = kept[#kept]"), "");
  for (const char* held : {"old", "viaGame"}) {
    SCOPED_TRACE(held);
    auto code = [&](std::string text) {
      for (size_t at; (at = text.find('%')) != std::string::npos;) text.replace(at, 1, held);
      return text;
    };
    EXPECT_EQ(Lua(code("assert(%.x == 40 and %.life == 3); %.life = 9; assert(%.life == 9); "
                       "%.life = 3; assert(%:GetChildCount() == 0 and %.parent == nil)")),
              "");
    for (const char* link : {"b.parent = %", "b:SetChild(%)", "%:SetChild(b)", "%.parent = b",
                             "game:AddRoof(0, 0, 1000, 1000, %)"}) {
      EXPECT_EQ(Lua(code(link)).rfind("No matching overload found", 0), 0u) << code(link);
    }
  }
  EXPECT_EQ(actor->parent, nullptr);
  EXPECT_TRUE(actor->children.empty());
  EXPECT_EQ(first.lock()->parent, nullptr);
  EXPECT_TRUE(first.lock()->children.empty());
  EXPECT_TRUE(game().roofs.empty());
  EXPECT_EQ(Lua("old = nil; viaGame = nil; b = nil; collectgarbage()"), "");
  EXPECT_TRUE(first.expired());
}

// A laser a script killed and kept: back in its pool, it is linked to the
// player through the kept handle, as parent or as child. In the next game
// that player is let go and freed; the resting laser hands out no link to it.
TEST_F(ExpiringHandlesTest, LinkThroughAPooledActorEndsWithThePlayer) {
  for (const char* link : {"laser.parent = game.player", "laser:SetChild(game.player)"}) {
    SCOPED_TRACE(link);
    SelectPlayer(game(), 0);
    const std::weak_ptr<Player> first = game().player;
    ASSERT_EQ(Lua("CreateLaser(1, -1, 100, 100, 0, 0, 4, 40); laser = _bullet(); "
                  "laser.isdead = true"),
              "");
    RemoveDeadActors(*game().enemyBulletList);  // back in its pool
    ASSERT_EQ(Lua(link), "");
    SelectPlayer(game(), 1);  // the next game
    ASSERT_EQ(Lua("kept = {}; collectgarbage()"), "");
    ASSERT_TRUE(first.expired());
    EXPECT_EQ(Lua("assert(laser.parent == nil and laser:GetChild(0) == nil)"), "");
    ASSERT_EQ(Lua("laser = nil"), "");
  }
}

// The snow effect kept by a type's `init` and linked to the player; read
// after its stage scene is gone and the effect list cleared.
TEST_F(ExpiringHandlesTest, SnowKeptByATypeInit) {
  SelectPlayer(game(), 0);
  SceneActorsTest1& scene = Push(1);
  ASSERT_NE(scene.snowEffect, nullptr);
  const std::vector<int> snow = KeptHandlesOf(scene.snowEffect.get());
  ASSERT_EQ(snow.size(), 1u);
  const std::string handle = "kept[" + std::to_string(snow[0]) + "]";
  ASSERT_EQ(Lua("player.parent = " + handle + "; " + handle + ":SetChild(player)"), "");
  game().sceneList->Pop();
  EXPECT_EQ(Lua("return " + handle + ".x"), Collected("Bullet"));
  ClearActors(game());  // the last owner of the snow
  EXPECT_EQ(Lua("return " + handle + ".x"), Collected("Bullet"));
  EXPECT_EQ(Lua("assert(player.parent == nil)"), "");
}

}  // namespace
