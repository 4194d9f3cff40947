#include "demo_recorder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "actors/player.h"
#include "actors/player_select.h"
#include "api/api.h"
#include "app/frame_loop.h"
#include "app/session.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "core/game.h"
#include "core/replay.h"
#include "core/scene_factory.h"
#include "core/scene_list.h"
#include "platform/engine_library.h"
#include "platform/files.h"
#include "platform/local_time.h"
#include "platform/random.h"
#include "screens/screen_factory.h"
#include "script/script.h"
#include "stage/map_background.h"
#include "stage/scene_stage.h"
#include "stage/state_hash.h"

namespace demorec {
namespace {

// Every demonstration is saved as of this date, so that two builds give the
// same bytes.
constexpr platform::LocalTime kSaveDate{2026, 1, 1, 0, 0, 0, 0};
constexpr const char* kPlayerName = "DEMO";

DemoRecording* recording = nullptr;
int32_t livesBefore = 0;

void WatchFrame(const SceneActorsTest1& scene) {
  const Game& game = Game::Instance();
  recording->hashes.push_back(StageStateHash(game, scene));
  if (game.player->life < livesBefore) recording->deaths.push_back(scene.frame - 1);
  livesBefore = game.player->life;
}

// The input script without its comments (from '#' to the end of a line) and
// blank lines. Its frames are stage frames, which are the engine's: the
// stage's first update runs in the engine's frame 0.
bool PlainKeys(const std::string& keysFile, const std::string& plainFile, std::string* error) {
  std::ifstream in(keysFile);
  if (!in) {
    *error = "cannot read " + keysFile;
    return false;
  }
  std::ostringstream out;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = line.substr(0, line.find('#'));
    const size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos) continue;
    char* end = nullptr;
    const long long frame = std::strtoll(line.c_str() + start, &end, 10);
    if (end == line.c_str() + start || frame < 0) {
      *error = keysFile + ":" + std::to_string(number) + ": no frame number";
      return false;
    }
    out << frame << end << '\n';
  }
  std::ofstream(plainFile) << out.str();
  return true;
}

// The hooks of the engine's next start: no window, no sound device,
// headless, unthrottled, the keys of `keysFile`, at most `frames` frames, no
// state log; captures (QV_CAPTURE_DIR and QV_CAPTURE_FRAMES given to the
// recorder) in `captureDir`.
void SetHooks(const std::string& keysFile, int64_t frames, const std::string& captureDir) {
  for (const char* name : {"QV_DRAW_ALL", "QV_STATE_HASH", "QV_REFRESH_RATE"}) unsetenv(name);
  if (!captureDir.empty()) setenv("QV_CAPTURE_DIR", captureDir.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("QV_HEADLESS", "1", 1);
  setenv("QV_UNTHROTTLED", "1", 1);
  setenv("QV_INPUT_SCRIPT", keysFile.c_str(), 1);
  setenv("QV_MAX_FRAMES", std::to_string(frames).c_str(), 1);
}

enum class StageEnd { kTitleEnd, kStageLeft, kEngineStopped };

// Runs frames until the stage has played its last demonstration frame or
// asks to leave, or the engine stops.
StageEnd PlayStage(Game& game, const SceneActorsTest1& stage, int32_t endFrame) {
  int32_t crowded = 0;
  SceneList& scenes = *game.sceneList;
  while (game.engineCore->Run(game.frameRate)) {
    if (app::SkipCrowdedFrame(game, crowded)) continue;
    scenes.Update();
    scenes.Render();
    scenes.PostUpdate();
    if (stage.request != SCENE_NONAME) return StageEnd::kStageLeft;
    if (stage.frame > endFrame) return StageEnd::kTitleEnd;
  }
  return StageEnd::kEngineStopped;
}

// Keeps the recorded stage's played words only and fills the header.
void Finish(Game& game, int32_t slot) {
  Replay& replay = *game.replayData;
  for (int32_t i = 0; i < kReplayStageSlots; ++i) {
    if (i == slot) {
      replay.stageInputs[i].resize(replay.frameIndex);
    } else {
      replay.stageInputs[i].clear();
    }
  }
  replay.header.score = game.player->score;
  replay.header.resultState = game.player->resultstate;
  replay.header.playerType = 0;
  replay.header.mild = 0;
  std::snprintf(replay.header.name, sizeof replay.header.name, "%s", kPlayerName);
}

}  // namespace

std::optional<DemoRecording> RecordDemo(int32_t stage, const std::string& workDir,
                                        const std::string& keysFile, const std::string& outFile,
                                        const std::string& captureDir, std::string* error) {
  const std::string keys = workDir + "/keys.txt";
  if (!PlainKeys(keysFile, keys, error)) return std::nullopt;
  DemoRecording result;
  const int32_t endFrame = DemoEndFrame(stage);
  result.titleFrames = endFrame + 1;
  // Room for the frames that WAIT skips when the field is crowded.
  SetHooks(keys, 2 * endFrame + 60, captureDir);

  Game& game = Game::Instance();
  platform::SeedRandom(0);
  platform::SetCurrentDirectory(workDir);
  script::Script::Instance().Init(api::ScriptApi());
  SetSceneFactory(&MakeScreen);
  app::SetEngineLibrary(MakeSharedLibrary(workDir + "/Selene.so"));
  bool saved = false;
  if (app::Initialize(game)) {
    app::MakeSessionObjects(game);
    try {
      script::Script::Instance().CallGlobal("Init");
    } catch (const script::Error&) {
      // Reported on standard output by the script host.
    }
    // As the title starts a demonstration, but live.
    SelectPlayer(game, 0);
    game.ClearRunCounters();
    game.settings.mild = 0;
    auto scene = std::make_shared<SceneActorsTest1>(stage, false, true, "", nullptr);
    game.sceneList->Push(scene);

    recording = &result;
    livesBefore = game.player->life;
    SetStageFrameObserver(&WatchFrame);
    const StageEnd end = PlayStage(game, *scene, endFrame);
    SetStageFrameObserver(nullptr);
    recording = nullptr;
    result.stageLeft = end == StageEnd::kStageLeft;

    result.frames = static_cast<int32_t>(game.replayData->frameIndex);
    result.lives = game.player->life;
    result.score = game.player->score;
    Finish(game, stage == kTutorialStageId ? 0 : stage);
    if (end == StageEnd::kEngineStopped) {
      *error = "the engine stopped at stage frame " + std::to_string(scene->frame);
    } else {
      saved = game.replayData->Save(outFile, kSaveDate);
      if (!saved) *error = "cannot write " + outFile;
    }
  } else {
    *error = "the game did not start in " + workDir;
  }
  app::Finalize(game);
  SetSceneFactory(nullptr);
  if (!saved) return std::nullopt;
  return result;
}

}  // namespace demorec
