// Children links made by scripts: a link that would make an actor its own
// child or descendant is refused with an error at the script's line, and
// nothing is linked; every other link is made as before. Frames go on either
// way (a circle made the next frame recurse until the stack ended).
#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "actors/actor_pool.h"
#include "actors/player.h"
#include "actors/player_select.h"
#include "screens/scene_continue.h"
#include "stage_scene_fixture.h"

namespace {

constexpr const char* kCircle =
    "SetChild: the link would make a circle (an actor would be its own child or descendant)";

// Whether `a` reaches itself through children links.
bool InACircle(const Bullet* a) {
  std::vector<const Bullet*> pending{a};
  std::unordered_set<const Bullet*> seen;
  while (!pending.empty()) {
    const Bullet* b = pending.back();
    pending.pop_back();
    for (const Bullet* c : b->children) {
      if (c == a) return true;
      if (seen.insert(c).second) pending.push_back(c);
    }
  }
  return false;
}

// Every actor the game has: pooled, listed or the player.
std::vector<const Bullet*> EveryActor(Game& game) {
  std::vector<const Bullet*> all;
  ActorPools::Instance().ForEachActor([&](const Bullet& a) { all.push_back(&a); });
  for (ActorList* list : {game.enemyBulletList, game.enemyList, game.itemList, game.effectList,
                          game.shotList, game.bombList, game.optionList}) {
    for (const std::shared_ptr<Bullet>& a : *list) all.push_back(a.get());
  }
  if (game.player != nullptr) all.push_back(game.player.get());
  return all;
}

class ChildLinksTest : public StageSceneTest {
 protected:
  void TearDown() override {
    Lua("a, b, c, d, actors, Stir = nil, nil, nil, nil, nil, nil");
    StageSceneTest::TearDown();
  }
  // Runs `src` as the chunk "stage"; "" on success, else the error message.
  std::string Lua(const std::string& src) {
    if (luaL_loadbuffer(L, src.data(), src.size(), "=stage") == 0 && lua_pcall(L, 0, 0, 0) == 0) {
      return "";
    }
    std::string message = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "?";
    lua_pop(L, 1);
    return message;
  }
  bool AnyCircle() {
    for (const Bullet* a : EveryActor(game())) {
      if (InACircle(a)) return true;
    }
    return false;
  }
};

// Globals a, b, c: a laser and two plain actors.
constexpr const char* kThree =
    "CreateLaser(BULLET, ANIM_BULLET_R1, 100, 100, 90, 0, 8, 50) a = _bullet()\n"
    "Create(ENEMY, 0x100, -1, 50, 50, 0, 0) b = _bullet()\n"
    "Create(EFFECT, 0x400, -1, 60, 60, 0, 0) c = _bullet()\n";

TEST_F(ChildLinksTest, ALinkThatWouldMakeACircleIsRefusedAtItsLineAndPlayGoesOn) {
  const struct {
    const char* name;
    const char* links;   // run after kThree; its last line is refused
    const char* linked;  // what holds afterwards, as a Lua expression
  } cases[] = {
      {"the player and a laser",
       "game.player:SetChild(a)\n"
       "a:SetChild(game.player)",
       "a.parent ~= nil and a:GetChildCount() == 0 and game.player.parent == nil"},
      {"two lasers, one updated by a third actor",
       "CreateLaser(BULLET, ANIM_BULLET_R1, 0, 0, 0, 0, 8, 50) d = _bullet()\n"
       "b:SetChild(a) a:SetChild(d)\n"
       "d:SetChild(a)",
       "d:GetChildCount() == 0 and a.parent ~= nil and d.parent ~= nil"},
      {"an actor as its own child", "b:SetChild(b)", "b:GetChildCount() == 0 and b.parent == nil"},
      {"the player as its own child", "game.player:SetChild(game.player)",
       "game.player:GetChildCount() == 1 and game.player.parent == nil"},
      {"around three actors",
       "a:SetChild(b) b:SetChild(c)\n"
       "c:SetChild(a)",
       "c:GetChildCount() == 0 and a.parent == nil"},
      {"through a child that died this frame",
       "a:SetChild(b) b:Dead()\n"
       "b:SetChild(a)",
       "b:GetChildCount() == 0 and a:GetChildCount() == 1 and a.parent == nil"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SelectPlayer(game(), 0);
    Push(1);
    ASSERT_EQ(Lua(kThree), "");
    const std::string links = c.links;
    const int line = 1 + static_cast<int>(std::count(links.begin(), links.end(), '\n'));
    EXPECT_EQ(Lua(links), "stage:" + std::to_string(line) + ": " + kCircle);
    EXPECT_EQ(Lua(std::string("assert(") + c.linked + ")"), "");
    EXPECT_FALSE(AnyCircle());
    for (int f = 0; f < 3; ++f) Frame();
    game().sceneList->Pop();
    ClearActors(game());
  }
}

// Links that close no circle are made as before: the same child twice, a
// child shared by two parents, a chain under the player, a link back to an
// actor that was reset since.
TEST_F(ChildLinksTest, LinksWithoutACircleAreMade) {
  SelectPlayer(game(), 0);
  Push(1);
  ASSERT_EQ(Lua(kThree), "");
  EXPECT_EQ(Lua("a:SetChild(c) a:SetChild(c)\n"
                "b:SetChild(c) a:SetChild(b)\n"
                "game.player:SetChild(a)\n"
                "assert(a:GetChildCount() == 3 and b:GetChildCount() == 1)\n"
                "assert(c.parent.x == b.x and game.player:GetChildCount() == 2)"),
            "");
  Frame();
  // b dies: after the frame it is reset, its links gone; the link back to it
  // closes no circle any more.
  EXPECT_EQ(Lua("b:Dead()"), "");
  Frame();
  EXPECT_EQ(Lua("Create(ENEMY, 0x100, -1, 50, 50, 0, 0) d = _bullet() d:SetChild(a)"), "");
  EXPECT_EQ(Lua("assert(d:GetChildCount() == 1 and a.parent.x == d.x)"), "");
  for (int f = 0; f < 3; ++f) Frame();
  EXPECT_FALSE(AnyCircle());
}

// Random links, parents, unlinks and kills among kept actors and the player,
// made by an actor's update in the middle of the frames, over two games and
// a continue: no circle ever forms, and nothing reads a freed actor (the
// sanitizer build fails the test on either).
TEST_F(ChildLinksTest, RandomLinksUnlinksAndKillsNeverMakeACircle) {
  ASSERT_EQ(Lua(R"(
    local seed = 12345
    local function Next(n)
      seed = (seed * 1103515245 + 12345) % 2147483648
      return seed % n
    end
    refused = 0
    actors = {}
    local function Spawn()
      local r = Next(4)
      if r == 0 then CreateLaser(BULLET, ANIM_BULLET_R1, Next(256), Next(240), Next(360), 0, 8, 50)
      elseif r == 1 then Create(BULLET, 0x1000, -1, Next(256), Next(240), 0, 0)
      elseif r == 2 then Create(EFFECT, 0x400, -1, Next(256), Next(240), 0, 0)
      else Create(ENEMY, 0x100, -1, Next(256), Next(240), 0, 0) end
      return _bullet()
    end
    local function Kept() return actors[1 + Next(#actors)] end
    local function Pick()
      if Next(6) == 0 then return game.player end
      return Kept()
    end
    function Stir(b)
      while true do
        for i = 1, 20 do
          if #actors < 40 then actors[#actors + 1] = Spawn() end
          local x, y = Pick(), Pick()
          local op = Next(10)
          if op < 5 then
            local ok, message = pcall(x.SetChild, x, y)
            if not ok then
              assert(message:find("would make a circle"), message)
              refused = refused + 1
            end
          elseif op == 5 then x.parent = y
          elseif op == 6 then x:RemoveChild(Next(3))
          elseif op == 7 then Kept():Dead()
          elseif op == 8 then local k = Kept() k.isdead = not k.isdead
          else actors[1 + Next(#actors)] = Spawn() end
        end
        if coroutine.yield(0) then return 1 end
      end
    end
  )"),
            "");
  auto play = [&](int32_t stage, int frames) {
    Push(stage);
    ASSERT_EQ(Lua("Create(ENEMY, 0x100, -1, 'Stir', 128, 100, 0, 0) _bullet().noosdead = true"),
              "");
    for (int f = 0; f < frames; ++f) {
      Frame();
      ASSERT_FALSE(AnyCircle()) << "frame " << f;
    }
  };
  SelectPlayer(game(), 0);
  play(1, 60);
  // A continue resets the player in the middle of the stage.
  auto screen = std::make_shared<SceneContinue>();
  game().sceneList->Push(screen);
  screen->request = SCENE_END;
  screen->NextScene();
  for (int f = 0; f < 60; ++f) {
    Frame();
    ASSERT_FALSE(AnyCircle()) << "after the continue, frame " << f;
  }
  game().sceneList->Pop();
  ClearActors(game());
  SelectPlayer(game(), 1);  // the next game
  play(2, 60);
  lua_getglobal(L, "refused");
  EXPECT_GT(lua_tointeger(L, -1), 0);
  lua_pop(L, 1);
}

}  // namespace
