/*
 * Runs whole stages inside the test process. The constructor saves and clears the QV_ run hooks in
 * the environment, sets those the hooks ask for, starts the game on the bin directory, and wires
 * up the input, replay, event holder, achievements, actor pools and first player. PushStage and
 * PushReplay then put a stage scene on the scene stack, and Run drives the program's frame loop.
 * During Run a frame observer forwards each stage frame to the test's callback. The destructor
 * detaches the observer and callback, returns the actors to their pools, shuts the game down, and
 * restores the environment and the working directory.
 */
#include "stage_harness.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>

#include "actors/actor_list.h"
#include "actors/actor_pool.h"
#include "actors/player_select.h"
#include "app/frame_loop.h"
#include "app/shutdown.h"
#include "core/achievement.h"
#include "core/game.h"
#include "core/input.h"
#include "core/replay.h"
#include "core/replay_input.h"
#include "core/scene_factory.h"
#include "core/scene_list.h"
#include "game_start.h"
#include "screens/screen_factory.h"
#include "script/script.h"
#include "stage/stage_event.h"

namespace {

// The observer is given the address of CallFrameCallback, so the test's callback, which may
// capture state, is reached through this static instead; it holds one callback at a time.
std::function<void(const SceneActorsTest1&)>& FrameCallback() {
  static std::function<void(const SceneActorsTest1&)> callback;
  return callback;
}

// Run with no `onFrame` leaves the callback empty, and each stage frame then does nothing here.
void CallFrameCallback(const SceneActorsTest1& scene) {
  if (FrameCallback()) FrameCallback()(scene);
}

// Clears the actor lists in the shut-down's order until they stay empty. A
// dead actor's script runs to its end when its actor is cleared and may spawn
// into a list cleared before; the shut-down would delete those with their
// list, lost to their pools for the rest of the process. A few passes, in
// case the scripts keep spawning; the shut-down clears what is left.
void ReturnEveryActorToItsPool(Game& game) {
  // This stops at the first pass in which every list was already null or empty; if lists are still
  // refilling after eight passes, the rest is left to the shut-down.
  for (int pass = 0; pass < 8; ++pass) {
    bool cleared = false;
    for (ActorList* list : {game.enemyBulletList, game.effectList, game.shotList, game.itemList,
                            game.enemyList, game.optionList, game.bombList}) {
      if (list == nullptr || list->empty()) continue;
      ClearActorList(*list);
      cleared = true;
    }
    if (!cleared) return;
  }
}

}  // namespace

// Worked example: frames = 50 gives "20 44\n22\n40 44\n42\n", where code 44 is given at frame 20
// and an empty line follows two frames later. For frames <= 20 the result is empty.
std::string ReplayViewerKeys(int32_t frames) {
  std::string keys;
  for (int32_t f = 20; f < frames; f += 20) {
    keys += std::to_string(f) + " 44\n" + std::to_string(f + 2) + "\n";
  }
  return keys;
}

StageHarness::StageHarness(const std::string& binDir, const StageRunHooks& hooks)
    : oldDir_(std::filesystem::current_path()) {
  // Each hook's former value is kept, or nullopt when it was unset, and then cleared, so that a
  // value from the outer environment cannot reach the run when this harness leaves that hook off.
  for (const char* name : {"QV_MAX_FRAMES", "QV_UNTHROTTLED", "QV_HEADLESS", "QV_INPUT_SCRIPT",
                           "QV_DRAW_ALL", "QV_CAPTURE_DIR", "QV_CAPTURE_FRAMES"}) {
    const char* v = std::getenv(name);
    savedEnv_.emplace_back(name, v != nullptr ? std::optional<std::string>(v) : std::nullopt);
    unsetenv(name);
  }
  setenv("QV_MAX_FRAMES", std::to_string(hooks.maxFrames).c_str(), 1);
  setenv("QV_UNTHROTTLED", "1", 1);
  setenv("QV_HEADLESS", "1", 1);
  if (hooks.drawAll) setenv("QV_DRAW_ALL", "1", 1);
  if (!hooks.inputScript.empty()) {
    scriptFile_ = std::filesystem::path(binDir) / "keys.txt";
    // The script goes to keys.txt in the bin directory and replaces any earlier one.
    std::ofstream(scriptFile_) << hooks.inputScript;
    setenv("QV_INPUT_SCRIPT", scriptFile_.c_str(), 1);
  }
  if (!hooks.captureDir.empty()) {
    setenv("QV_CAPTURE_DIR", hooks.captureDir.c_str(), 1);
    setenv("QV_CAPTURE_FRAMES", hooks.captureFrames.c_str(), 1);
  }

  Game& g = game();
  // If start-up fails, started() stays false and nothing below is set up.
  if (!StartGameInProcess(g, binDir, hooks.seed)) return;
  SetSceneFactory(&MakeScreen);
  g.liveInput = new Input(g.controller);
  // The devices are refreshed before LoadConfig because the config is loaded with the joystick
  // count.
  g.RefreshInputDevices();
  g.liveInput->LoadConfig(g.controller, g.JoystickCount());
  g.replayData = new Replay();
  g.replayInput = new ReplayInput(g.replayData);
  g.replaying = 0;
  g.input = g.liveInput;
  g.stageEvents = new StageEvent(script::Script::Instance().state());
  g.achievements = std::make_shared<Achievement>();
  BuildActorPools();
  SelectPlayer(g, 0);
  started_ = true;
}

StageHarness::~StageHarness() {
  // The observer and callback are detached first, so that no frame during shut-down calls a test
  // callback whose captures may already be gone.
  SetStageFrameObserver(nullptr);
  FrameCallback() = nullptr;
  // This must come before Finalize, which would delete any remaining actors together with their
  // lists.
  ReturnEveryActorToItsPool(game());
  app::Finalize(game());
  SetSceneFactory(nullptr);
  for (const auto& [name, value] : savedEnv_) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::filesystem::current_path(oldDir_);
}

Game& StageHarness::game() const { return Game::Instance(); }

SceneActorsTest1& StageHarness::PushStage(int32_t stage, bool replay, bool demo,
                                          const char* replayFile, const StageStartRecord* record) {
  // The scene list shares ownership of the scene; the returned reference stays valid while the
  // scene remains on the stack.
  auto scene = std::make_shared<SceneActorsTest1>(stage, replay, demo, replayFile, record);
  game().sceneList->Push(scene);
  return *scene;
}

bool StageHarness::PushReplay(const std::string& replayFile, std::string* reason) {
  Game& g = game();
  Replay& replay = *g.replayData;
  if (!replay.Load(replayFile, reason)) return false;
  // This finds the first slot whose score is not negative. For example, scores -1, -1, 500 give
  // first = 2; if every slot before the last is negative, the last slot is used.
  int32_t first = 0;
  while (first < kReplayStageSlots - 1 && replay.stageStarts[first].score < 0) ++first;
  const StageStartRecord record = replay.stageStarts[first];
  SelectPlayer(g, replay.header.playerType);
  // The current MILD setting is kept in savedMild before the replay's value replaces it.
  g.savedMild = g.settings.mild;
  g.settings.mild = replay.header.mild;
  g.ClearRunCounters();
  PushStage(first, true, false, replayFile.c_str(), &record);
  return true;
}

void StageHarness::Run(std::function<void(const SceneActorsTest1&)> onFrame) {
  FrameCallback() = std::move(onFrame);
  // The observer is installed only for the loop's duration and removed once the loop returns.
  SetStageFrameObserver(&CallFrameCallback);
  app::RunFrameLoop(game());
  SetStageFrameObserver(nullptr);
  FrameCallback() = nullptr;
}

SceneActorsTest1* StageHarness::Stage() const {
  // The result is also null when the top scene is not a SceneActorsTest1.
  return game().sceneList->empty() ? nullptr
                                   : dynamic_cast<SceneActorsTest1*>(game().sceneList->Top().get());
}
