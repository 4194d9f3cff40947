// A few hundred actors of several kinds through the real engine and the real
// sample pack: a scene that spawns waves of enemy bullets, chained script
// bullets (drifters), sparks, items and shots, runs the stage's passes over
// them (without collisions), draws them, and pops itself once every actor has
// died; the start-up that puts it on a fresh scene stack; and a hash of the
// play state for comparing runs frame by frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/scene.h"

class Game;

namespace actors_scene {

constexpr int32_t kWaves = 12;
constexpr int32_t kWaveInterval = 10;
// Actors spawned by one wave: 16 bullets, 4 drifters, 6 sparks, 2 items, 2 shots.
constexpr int32_t kActorsPerWave = 16 + 4 + 6 + 2 + 2;

struct RunStats {
  int32_t spawned = 0;
  int32_t peak = 0;    // most actors alive at the end of a frame
  int32_t frames = 0;  // frames run so far
  int32_t effectsEndedByAnimation = 0;
  int32_t animatedAtCapture = 0;  // alive and animated at frame `captureFrame`
};

class ActorRunScene final : public Scene {
 public:
  // `stats` outlives the scene. `captureFrame` is the engine frame (counted
  // from 1) whose animated actors are counted; 0 for none.
  ActorRunScene(RunStats* stats, int32_t captureFrame);

  void Update() override;
  void PostUpdate() override;
  void Render() override;
  void NextScene() override;

  // Called at the end of every post-update with the scene's frame count.
  std::function<void(int32_t frame)> onFrameEnd;

 private:
  void SpawnWave(int32_t w);
  void Count(bool spawned);

  RunStats* stats_;
  int32_t captureFrame_;
  bool done_ = false;
};

// The game started in process from the bin directory (StartGameInProcess),
// then the drifters' scripts and bullet setting. False when the start-up
// failed.
bool Start(Game& game, const std::string& binDir, uint32_t seed = 0);

// The value of the global Lua integer `name` (0 when it is not a number).
int64_t LuaInteger(const char* name);

// FNV-1a 64 over the random generator's state and draw count and every actor
// of every list in order (type, position, angles, speed, frames, flags),
// floats by their bit patterns.
uint64_t StateHash(const Game& game);

}  // namespace actors_scene
