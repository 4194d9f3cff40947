// The stage scene as the scripts reach it through `game.gameScene`.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/replay.h"
#include "script/bind/object.h"
#include "stage_scene_fixture.h"

namespace {

class StageSceneApiTest : public StageSceneTest {
 protected:
  // Runs `src`; "" on success, else the error message.
  std::string Lua(const std::string& src) {
    if (luaL_dostring(L, src.c_str()) == 0) return "";
    std::string message = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "?";
    lua_pop(L, 1);
    return message;
  }
  // The value of the Lua expression `expr` as text.
  std::string Eval(const std::string& expr) {
    if (luaL_dostring(L, ("return tostring(" + expr + ")").c_str()) != 0) {
      std::string message = lua_tostring(L, -1);
      lua_pop(L, 1);
      return "error: " + message;
    }
    std::string value = lua_tostring(L, -1);
    lua_pop(L, 1);
    return value;
  }
  // The program's object behind `game.<member>`, or null.
  const void* GameMember(const char* member) {
    lua_getglobal(L, "game");
    lua_getfield(L, -1, member);
    const script::bind::Object* o = script::bind::ToObject(L, -1);
    const void* p = o != nullptr ? o->ptr : nullptr;
    lua_pop(L, 2);
    return p;
  }
};

TEST_F(StageSceneApiTest, GameSceneIsNilWithoutAStageAndTheStageSceneDuringOne) {
  EXPECT_EQ(Eval("game.gameScene"), "nil");
  SceneActorsTest1& s = Push(0);
  EXPECT_EQ(Eval("game.gameScene.stageId"), "0");
  EXPECT_EQ(Eval("game.gameScene.isDemoMode"), "false");
  EXPECT_EQ(Eval("game.gameScene.scene"), "2");
  EXPECT_EQ(Eval("game.gameScene:GetSecret()"), "0");
  s.secretCount = 4;
  EXPECT_EQ(Eval("game.gameScene:GetSecret()"), "4");

  EXPECT_EQ(Lua("game.gameScene:SetFaceId(5)"), "");
  EXPECT_EQ(s.face.faceId, 5);
  EXPECT_EQ(s.face.faceTimer, 0);
  EXPECT_EQ(Lua("game.gameScene:SetFaceStr(1, 'HELLO') game.gameScene:SetFaceStr(2, nil)"), "");
  EXPECT_EQ(s.face.lines[1], "HELLO");
  EXPECT_EQ(s.face.lines[2], "");
  EXPECT_EQ(s.face.lineTimers[2], 0);
  EXPECT_EQ(Lua("game.gameScene:SetFaceStr(3, 'NOWHERE')"), "");
  EXPECT_EQ(Lua("game.gameScene:SetEndStage()"), "");
  EXPECT_TRUE(s.endStageRequested);

  for (const char* member : {"stageId", "isDemoMode", "scene", "frame"}) {
    EXPECT_EQ(Lua(std::string("game.gameScene.") + member + " = 1"),
              std::string("property '") + member + "' is read only")
        << member;
  }
}

// SetFaceId restarts the window's timer; SetFaceStr restarts the window's
// timer and its own line's only, and a line outside 0..2 changes nothing.
TEST_F(StageSceneApiTest, FaceMethodsRestartTheirTimers) {
  SceneActorsTest1& s = Push(0);
  const struct {
    const char* call;
    int32_t faceId;
    int32_t faceTimer;
    std::array<int32_t, 3> lineTimers;
    std::array<const char*, 3> lines;
  } cases[] = {
      {"SetFaceId(7)", 7, 0, {40, 40, 40}, {"a", "b", "c"}},
      {"SetFaceStr(0, 'FIRST')", 2, 0, {0, 40, 40}, {"FIRST", "b", "c"}},
      {"SetFaceStr(2, nil)", 2, 0, {40, 40, 0}, {"a", "b", ""}},
      {"SetFaceStr(-1, 'X')", 2, 50, {40, 40, 40}, {"a", "b", "c"}},
      {"SetFaceStr(3, 'X')", 2, 50, {40, 40, 40}, {"a", "b", "c"}},
  };
  for (const auto& c : cases) {
    s.face.faceId = 2;
    s.face.faceTimer = 50;
    s.face.lineTimers = {40, 40, 40};
    s.face.lines = {"a", "b", "c"};
    ASSERT_EQ(Lua(std::string("game.gameScene:") + c.call), "") << c.call;
    EXPECT_EQ(s.face.faceId, c.faceId) << c.call;
    EXPECT_EQ(s.face.faceTimer, c.faceTimer) << c.call;
    EXPECT_EQ(s.face.lineTimers, c.lineTimers) << c.call;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.face.lines[i], c.lines[i]) << c.call << " " << i;
  }
  for (const char* call : {"SetFaceStr('1', 'X')", "SetFaceStr(1, 5)", "SetFaceStr(1)",
                           "SetFaceId()", "SetFaceId(nil)"}) {
    EXPECT_EQ(Lua(std::string("game.gameScene:") + call).rfind("No matching overload found", 0), 0u)
        << call;
  }
}

// Each stage reads its own id; a demonstration says so.
TEST_F(StageSceneApiTest, StageIdAndDemoModeOfEachStage) {
  const struct {
    int32_t stage;
    bool replay;
    bool demo;
    const char* isDemoMode;
  } cases[] = {{0, false, false, "false"}, {1, false, false, "false"}, {2, false, false, "false"},
               {3, false, false, "false"}, {5, false, false, "false"}, {6, false, false, "false"},
               {0, true, true, "true"},    {255, true, true, "true"}};
  for (const auto& c : cases) {
    Push(c.stage, c.replay, c.demo);
    EXPECT_EQ(Eval("game.gameScene.stageId"), std::to_string(c.stage)) << c.stage;
    EXPECT_EQ(Eval("game.gameScene.isDemoMode"), c.isDemoMode) << c.stage;
    EXPECT_EQ(Eval("getmetatable(game.gameScene)"), "SceneActorsTest1") << c.stage;
    game().sceneList->Pop();
  }
}

// Every stage start sets the scripts' six per-stage globals to 0, whatever
// the previous stage left in them.
TEST_F(StageSceneApiTest, StageStartZeroesThePerStageGlobals) {
  ASSERT_EQ(Lua("ratiofxs = 5; ratiofxs2 = -2; iciclecnt = 9; flashfxs = 'x'; s2bitcnt = {}\n"
                "kolven_appear = 1"),
            "");
  Push(1);
  for (const char* name :
       {"ratiofxs", "ratiofxs2", "iciclecnt", "flashfxs", "s2bitcnt", "kolven_appear"}) {
    EXPECT_EQ(Eval(std::string("type(") + name + ") .. ' ' .. " + name), "number 0") << name;
  }
}

// A replayed stage hands the scripts the replay's input; a live one the live
// input.
TEST_F(StageSceneApiTest, InputIsTheReplayInputWhileAReplayPlays) {
  Push(0);
  EXPECT_EQ(GameMember("input"), static_cast<const void*>(game().liveInput));
  game().sceneList->Pop();
  Push(0, true, true);
  EXPECT_EQ(GameMember("input"), static_cast<const void*>(game().replayInput));
  EXPECT_EQ(Eval("getmetatable(game.input)"), "Input");
}

// The scripts read a replayed stage's recorded presses at the stage's frame.
TEST_F(StageSceneApiTest, ReplayInputAnswersTheRecordedPresses) {
  SceneActorsTest1& s = Push(0, true, true);
  Replay& replay = *game().replayData;
  std::vector<uint32_t>& words = replay.stageInputs[replay.stage];
  s.frame = 5;
  ASSERT_GT(words.size(), 6u);
  // Button 0 pushed, 1 pulled, 3 held at frame 5; at frame 6 button 0 held.
  words[5] = kReplayPush << (2 * ReplayButtonField(0)) | kReplayPull << (2 * ReplayButtonField(1)) |
             kReplayHold << (2 * ReplayButtonField(3));
  words[6] = kReplayHold << (2 * ReplayButtonField(0));
  const struct {
    int32_t frame;
    const char* call;
    const char* result;
  } cases[] = {
      {5, "IsPush(0)", "true"},  {5, "IsHold(0)", "false"}, {5, "IsPull(1)", "true"},
      {5, "IsPush(1)", "false"}, {5, "IsHold(3)", "true"},  {5, "IsPush(2)", "false"},
      {6, "IsPush(0)", "false"}, {6, "IsHold(0)", "true"},  {6, "IsPull(1)", "false"},
  };
  for (const auto& c : cases) {
    s.frame = c.frame;
    EXPECT_EQ(Eval(std::string("game.input:") + c.call), c.result) << c.frame << " " << c.call;
  }
}

// The engine's objects and the text drawer reach scripts as their classes,
// referring to the program's own objects.
TEST_F(StageSceneApiTest, EngineObjectsReachScriptsAsTheProgramsOwn) {
  Game& g = game();
  const struct {
    const char* member;
    const char* cls;
    const void* object;
  } cases[] = {
      {"line", "ILineRenderer", g.line},
      {"spriteRenderer", "ISpriteRenderer", g.spriteRenderer},
      {"keyboard", "IKeyboard", g.keyboard},
      {"spriteText", "SpriteText", g.spriteText},
      {"input", "Input", g.input},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.object, nullptr) << c.member;
    EXPECT_EQ(Eval(std::string("getmetatable(game.") + c.member + ")"), c.cls) << c.member;
    EXPECT_EQ(GameMember(c.member), c.object) << c.member;
  }
}

// A screen pushed over the stage leaves the stage as the game scene.
TEST_F(StageSceneApiTest, GameSceneIsTheStageUnderAScreen) {
  Push(6);
  game().sceneList->Push(std::make_shared<SceneActorsTest1>(1, false, false, "", nullptr));
  EXPECT_EQ(Eval("game.gameScene.stageId"), "6");
}

}  // namespace
