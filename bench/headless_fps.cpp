// Frames per second of the drawing-free headless mode (QV_HEADLESS=1, no
// capture frames, so no renderer) on the engine and pack of the build's bin
// directory: the actors scene, a new one pushed whenever the last has popped
// itself, and the title screen kept on its menu (the idle count that would
// ask for a demonstration is cleared every frame). Each frame runs as the
// frame loop runs it, unthrottled. "x60" is the rate over 60 frames a second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "actors/actor_list.h"
#include "actors/player.h"
#include "actors_scene.h"
#include "app/shutdown.h"
#include "core/game.h"
#include "core/input.h"
#include "core/scene_list.h"
#include "screens/scene_title.h"

namespace {

constexpr int64_t kActorFrames = 5000;
constexpr int64_t kTitleFrames = 50000;

bool started = false;

// One frame as the frame loop runs it, without skipping crowded frames;
// false when the engine asked to quit.
bool Frame(Game& game) {
  if (!game.engineCore->Run(game.frameRate)) return false;
  SceneList& scenes = *game.sceneList;
  scenes.Update();
  scenes.Render();
  scenes.PostUpdate();
  const std::shared_ptr<Scene> top = scenes.Top();
  top->NextScene();
  return true;
}

void SetRates(benchmark::State& state, int64_t frames) {
  const double total = static_cast<double>(frames) * static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
  state.counters["x60"] = benchmark::Counter(total / 60.0, benchmark::Counter::kIsRate);
}

void EmptyStage(Game& game) {
  while (!game.sceneList->empty()) game.sceneList->Pop();
  ClearActors(game);
}

void BM_ActorsScene(benchmark::State& state) {
  if (!started) return state.SkipWithError("start-up failed");
  Game& game = Game::Instance();
  actors_scene::RunStats stats;
  for (auto _ : state) {
    EmptyStage(game);
    for (int64_t i = 0; i < kActorFrames; ++i) {
      if (game.sceneList->empty()) {
        game.sceneList->Push(std::make_shared<actors_scene::ActorRunScene>(&stats, 0));
      }
      if (!Frame(game)) return state.SkipWithError("engine quit");
    }
  }
  SetRates(state, kActorFrames);
  state.counters["spawned"] = stats.spawned;
}
BENCHMARK(BM_ActorsScene)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_TitleScreen(benchmark::State& state) {
  if (!started) return state.SkipWithError("start-up failed");
  Game& game = Game::Instance();
  for (auto _ : state) {
    EmptyStage(game);
    auto title = std::make_shared<SceneTitle>();
    game.sceneList->Push(title);
    for (int64_t i = 0; i < kTitleFrames; ++i) {
      if (!Frame(game)) return state.SkipWithError("engine quit");
      title->idleFrames = 0;
    }
  }
  SetRates(state, kTitleFrames);
}
BENCHMARK(BM_TitleScreen)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("QV_HEADLESS", "1", 1);
  setenv("QV_UNTHROTTLED", "1", 1);
  for (const char* name : {"QV_DRAW_ALL", "QV_CAPTURE_FRAMES", "QV_MAX_FRAMES"}) unsetenv(name);
  const char* bin = std::getenv("QV_BIN_DIR");
  Game& game = Game::Instance();
  started = actors_scene::Start(game, bin != nullptr ? bin : QV_BIN_DIR);
  if (started) {
    // What the title reads: the live input and the player's score.
    game.liveInput = new Input(game.controller);
    game.input = game.liveInput;
    game.player = std::make_shared<PlayerOA>();
  }
  benchmark::RunSpecifiedBenchmarks();
  app::Finalize(game);
  benchmark::Shutdown();
  return started ? 0 : 1;
}
