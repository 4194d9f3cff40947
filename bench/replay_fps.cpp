// Frames per second of a golden replay (tests/golden/NAME.dat) played in
// process through the program's scene stack and frame loop, started as the
// program starts a chosen replay, on the engine and pack of the build's bin
// directory with the stand-in stages the replays were made on laid over it:
// drawing-free headless (no renderer, while the scenes' render passes, the
// scripts' render functions, the map spawns and the shake still run), the
// dummy audio driver, unthrottled.
//
// Only the replay's frames are timed, not the start-up nor the title after
// it. "fps" is the rate over the replay ("frames", its result screens between
// stages included); "slowest_fps" is the rate of its slowest stage over that
// stage's own frames ("slowest_stage" its id). "x60" is "fps" over 60 frames
// a second.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "core/game.h"
#include "core/scene_list.h"
#include "stage/scene_stage.h"
#include "stage_harness.h"
#include "stage_pack.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Program frames each kept replay is played for, as the golden test plays it.
struct GoldenReplay {
  const char* name;
  int32_t frames;
};
constexpr GoldenReplay kReplays[] = {{"decline", 3000}, {"continue", 2600}};

// A temporary directory with the engine module of the bin directory, its
// sample pack with the stand-in stages the replays were made on
// (tests/fixtures/standin/) and a copy of the replay: the harness writes its
// key script there, and the build's bin directory stays as it was.
class RunDir {
 public:
  RunDir(const fs::path& bin, const fs::path& replay)
      : dir_(stage_pack::StandinBinDir(bin.string())), path_(dir_.path()) {
    fs::copy_file(replay, path_ / "replay.dat");
  }

  const fs::path& path() const { return path_; }

 private:
  const stage_pack::TestBinDir dir_;
  const fs::path path_;
};

struct StageTime {
  int64_t frames = 0;
  double seconds = 0.0;
};

// The replay's frames as the loop runs them, seen at the end of each stage
// frame's post-update. A stage's own frames are timed from the end of one of
// them to the end of the next, so that frames of other scenes in between (a
// result screen over the stage, the next stage's start) are not counted in
// the stage. The replay's span runs from its first stage frame to its last
// and counts every frame of the scene list between them. Stages that are not
// the replay's (a demonstration the title starts afterwards) are left out.
class ReplayClock {
 public:
  void OnFrame(const SceneActorsTest1& stage) {
    if (!stage.isReplay || stage.isDemoMode) return;
    const Clock::time_point now = Clock::now();
    const int32_t listFrame = Game::Instance().sceneList->frame;
    if (last_ == nullptr) {
      firstTime_ = now;
      firstListFrame_ = listFrame;
    } else if (last_ == &stage && lastFrame_ + 1 == stage.frame) {
      StageTime& t = stages_[stage.StageId()];
      ++t.frames;
      t.seconds += std::chrono::duration<double>(now - lastTime_).count();
    }
    last_ = &stage;
    lastFrame_ = stage.frame;
    lastTime_ = now;
    lastListFrame_ = listFrame;
  }

  const std::map<int32_t, StageTime>& stages() const { return stages_; }
  StageTime span() const {
    return {lastListFrame_ - firstListFrame_,
            std::chrono::duration<double>(lastTime_ - firstTime_).count()};
  }

 private:
  const SceneActorsTest1* last_ = nullptr;
  int32_t lastFrame_ = 0;
  Clock::time_point lastTime_, firstTime_;
  int32_t firstListFrame_ = 0, lastListFrame_ = 0;
  std::map<int32_t, StageTime> stages_;
};

void BM_GoldenReplay(benchmark::State& state, const GoldenReplay& golden) {
  const char* binEnv = std::getenv("QV_BIN_DIR");
  const fs::path bin = binEnv != nullptr ? binEnv : QV_BIN_DIR;
  const fs::path source = std::getenv("QV_SOURCE_DIR");
  const fs::path replay = source / "tests" / "golden" / (std::string(golden.name) + ".dat");

  std::map<int32_t, StageTime> totals;
  StageTime span;
  for (auto _ : state) {
    RunDir dir(bin, replay);
    StageRunHooks hooks;
    hooks.maxFrames = golden.frames;
    hooks.inputScript = ReplayViewerKeys(golden.frames);
    StageHarness harness(dir.path().string(), hooks);
    if (!harness.started()) return state.SkipWithError("start-up failed");
    std::string reason;
    if (!harness.PushReplay((dir.path() / "replay.dat").string(), &reason)) {
      return state.SkipWithError(("the replay does not load: " + reason).c_str());
    }
    ReplayClock clock;
    harness.Run([&clock](const SceneActorsTest1& stage) { clock.OnFrame(stage); });
    const StageTime run = clock.span();
    state.SetIterationTime(run.seconds);
    span.frames += run.frames;
    span.seconds += run.seconds;
    for (const auto& [id, t] : clock.stages()) {
      totals[id].frames += t.frames;
      totals[id].seconds += t.seconds;
    }
  }

  double slowestFps = 0.0;
  int32_t slowestStage = -1;
  for (const auto& [id, t] : totals) {
    const double fps = t.frames / t.seconds;
    if (slowestStage < 0 || fps < slowestFps) {
      slowestFps = fps;
      slowestStage = id;
    }
  }
  if (span.frames == 0) return state.SkipWithError("no replay frame ran");
  const double fps = span.frames / span.seconds;
  state.counters["fps"] = fps;
  state.counters["x60"] = fps / 60.0;
  state.counters["frames"] = static_cast<double>(span.frames) / state.iterations();
  state.counters["slowest_fps"] = slowestFps;
  state.counters["slowest_stage"] = slowestStage;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The golden replays and the stand-in stages are read from the source tree.
  setenv("QV_SOURCE_DIR", QV_SOURCE_DIR, 0);
  for (const GoldenReplay& golden : kReplays) {
    benchmark::RegisterBenchmark((std::string("BM_GoldenReplay/") + golden.name).c_str(),
                                 BM_GoldenReplay, golden)
        ->Iterations(1)
        ->Repetitions(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
