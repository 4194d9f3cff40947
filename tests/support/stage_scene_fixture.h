// A game on the fake engine, ready for stage scenes: a pack holding every
// stage's event file, map and chip sheet, the event holder, the replay, the
// live input on the fake controller, the keyboard and the achievements.
// Scenes made here are put on the game's scene stack by the tests.
#pragma once

#include <lua.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "actors/actor_list.h"
#include "actors/actor_pool.h"
#include "core/achievement.h"
#include "core/input.h"
#include "core/replay.h"
#include "core/replay_input.h"
#include "core/scene_factory.h"
#include "core/scene_list.h"
#include "fmf_grid.h"
#include "game_fixture.h"
#include "script/script.h"
#include "stage/map_record.h"
#include "stage/scene_stage.h"
#include "stage/stage_event.h"
#include "temp_dir.h"
#include "test_script_api.h"

class StageSceneTest : public GameFixture {
 protected:
  // Two drawing layers and a spawn layer of 4 by 3 cells.
  static constexpr const char* kMapGrid =
      "layer\n00 01 0f ff\n10 21 60 ff\nff 35 ff 12\n"
      "layer\nff ff ff ff\nff ff ff ff\n0f 44 ff ff\n"
      "layer\nff ff ff ff\nff 30 ff ff\n10 ff ff 20\n";

  // Each test runs in an empty directory of its own with the "replay" folder
  // the start-up makes: whatever the scenes record (rankings, replays,
  // settings) is written there.
  void SetUp() override {
    workDir_.emplace("stage_test");
    std::filesystem::create_directory("replay");
    GameFixture::SetUp();
    L = host_.Acquire();
    for (const char* file :
         {"stage0.csv", "stage1.csv", "stage2.csv", "stage3.csv", "stageEx.csv"}) {
      engine.pack[file] = std::string("# ") + file + "\nWAIT,100000\n";
    }
    const std::string map = FmfFromGrid(kMapGrid).value_or(std::string());
    for (const char* name : {"map1.fmf", "map2.fmf", "map3.fmf", "mapEx.fmf"}) {
      engine.pack[name] = map;
    }
    for (const char* chips : {"mapchip.png", "mapchip2.png", "mapchip3.png", "mapchipEx.png"}) {
      engine.pack[chips] = chips;
    }
    Game& g = game();
    Selene::IFileManager* files = g.engineCore->GetFileManager();
    Selene::IFile* pack = files->OpenPack("stg0.spb", 0);
    g.packReader = files->CreatePackReader(pack);
    pack->Release();
    Selene::IInputManager* inputs = g.engineCore->GetInputManager();
    g.keyboard = inputs->GetKeyboard();
    g.controller = inputs->CreateController(0);
    g.liveInput = new Input(g.controller);
    g.replayData = new Replay();
    g.replayInput = new ReplayInput(g.replayData);
    g.input = g.liveInput;
    g.replaying = 0;
    g.stageEvents = new StageEvent(L);
    g.achievements = std::make_shared<Achievement>();
    g.continueCredits = 1;
    g.rank = 0;
    g.ClearStageCounters();
    SetSceneFactory(nullptr);
  }

  void TearDown() override {
    Game& g = game();
    while (!g.sceneList->empty()) g.sceneList->Pop();
    ClearActors(g);
    delete g.stageEvents;
    g.stageEvents = nullptr;
    delete g.stageMap;
    g.stageMap = nullptr;
    delete g.replayInput;
    g.replayInput = nullptr;
    delete g.replayData;
    g.replayData = nullptr;
    delete g.liveInput;
    g.liveInput = nullptr;
    g.input = nullptr;
    Release(g.controller);
    Release(g.packReader);
    g.keyboard = nullptr;
    GameFixture::TearDown();
    host_.Release();
    workDir_.reset();
  }

  // A stage scene put on the stack; it stays the top until a test changes it.
  SceneActorsTest1& Push(int32_t stage, bool replay = false, bool demo = false,
                         const StageStartRecord* record = nullptr) {
    auto scene = std::make_shared<SceneActorsTest1>(stage, replay, demo,
                                                    replay ? "replay/demo.dat" : "", record);
    game().sceneList->Push(scene);
    return *scene;
  }
  // The stage scene on top of the stack, or null.
  SceneActorsTest1* Top() { return dynamic_cast<SceneActorsTest1*>(game().sceneList->Top().get()); }

  // One frame of the top scene as the frame loop runs it.
  void Frame() {
    std::shared_ptr<Scene> top = game().sceneList->Top();
    top->Update();
    top->PostUpdate();
    top->NextScene();
  }

  // One frame of the whole stack as the frame loop runs it, with `pushed`
  // buttons pushed on the engine's controller (the live input) for the frame.
  void StackFrame(std::set<int32_t> pushed = {}) {
    engine.pushed = std::move(pushed);
    SceneList& scenes = *game().sceneList;
    scenes.Update();
    scenes.Render();
    scenes.PostUpdate();
    std::shared_ptr<Scene> top = scenes.Top();
    top->NextScene();
    engine.pushed.clear();
  }

  int64_t LuaGlobal(const char* name) {
    lua_getglobal(L, name);
    const int64_t v = lua_isnumber(L, -1) ? lua_tointeger(L, -1) : -1;
    lua_pop(L, 1);
    return v;
  }

  lua_State* L = nullptr;

 private:
  std::optional<TempWorkDir> workDir_;
  SharedScriptHost host_;
};
