// Whole stages in the test's own process: the game started on the pack of a
// test bin directory (real engine module, offscreen, headless), a stage scene
// pushed on the scene stack as the program makes it, and frames run through
// the program's frame loop, with a look at the scene after every stage frame.
//
// The engine reads its run hooks (frame limit, scripted keys, captures) when
// it starts, so they are given to the constructor and hold for one Run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "stage/scene_stage.h"

class Game;
struct StageStartRecord;

struct StageRunHooks {
  int32_t maxFrames = 600;  // QV_MAX_FRAMES
  std::string inputScript;  // QV_INPUT_SCRIPT lines ("FRAME CODE,..."); none when empty
  bool drawAll = false;     // QV_DRAW_ALL=1
  std::string captureDir;   // QV_CAPTURE_DIR with QV_CAPTURE_FRAMES
  std::string captureFrames;
  uint32_t seed = 0;
};

// Input script lines for a replay's viewer: decide (Z) tapped every 20
// frames up to `frames`, since the result screen between stages waits for the
// live keys even in a replay.
std::string ReplayViewerKeys(int32_t frames);

class StageHarness {
 public:
  // Starts the game in `binDir` (made the working directory until the end):
  // the program's start-up, the live and replay input, the event holder,
  // player TYPE-A, the pools and the program's scene factory. `started()`
  // tells whether the start-up succeeded.
  StageHarness(const std::string& binDir, const StageRunHooks& hooks);
  // Shuts the game down and restores the hooks' former values and the
  // working directory.
  ~StageHarness();
  StageHarness(const StageHarness&) = delete;
  StageHarness& operator=(const StageHarness&) = delete;

  bool started() const { return started_; }
  // The game: its actor lists, the event holder (stageEvents) and the rest;
  // the generator is platform/random.h's.
  Game& game() const;

  // A stage scene made with these arguments, pushed on the scene stack.
  SceneActorsTest1& PushStage(int32_t stage, bool replay = false, bool demo = false,
                              const char* replayFile = "",
                              const StageStartRecord* record = nullptr);
  // Runs the frame loop until the frame limit or an empty scene stack;
  // `onFrame` sees the running stage at the end of each of its post-updates.
  void Run(std::function<void(const SceneActorsTest1&)> onFrame = {});
  // Loads the replay file `replayFile` and pushes its first stage as the
  // program starts a chosen replay: its player type and MILD applied, the run
  // counters cleared. False, with the reason, when the file does not load.
  bool PushReplay(const std::string& replayFile, std::string* reason);
  // The stage scene on top of the stack, or null.
  SceneActorsTest1* Stage() const;

 private:
  bool started_ = false;
  std::filesystem::path oldDir_;
  std::filesystem::path scriptFile_;
  std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv_;
};
