// The stage scene as the scripts reach it through `game.gameScene`.
#include <gtest/gtest.h>

#include <string>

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

// A screen pushed over the stage leaves the stage as the game scene.
TEST_F(StageSceneApiTest, GameSceneIsTheStageUnderAScreen) {
  Push(6);
  game().sceneList->Push(std::make_shared<SceneActorsTest1>(1, false, false, "", nullptr));
  EXPECT_EQ(Eval("game.gameScene.stageId"), "6");
}

}  // namespace
