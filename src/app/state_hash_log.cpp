/*
 * Writes a test log of per-frame state hashes, scene-stack changes and stage ends to the file
 * named by QV_STATE_HASH. StartStateHashLog opens the file and installs LogFrame and LogStageEnd
 * as the stage's frame and end observers. LogSceneStack is called from outside and compares the
 * current stack with loggedStack. StopStateHashLog removes the observers before it closes the
 * file, so no observer writes after the close. Every writer depends on logFile, which is null
 * while not logging.
 */
#include "app/state_hash_log.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "actors/player.h"
#include "core/game.h"
#include "core/scene_list.h"
#include "platform/random.h"
#include "stage/scene_stage.h"
#include "stage/state_hash.h"

namespace app {

namespace {

// Null while not logging. LogSceneStack tests it, and the observers are installed only after it
// opens.
std::FILE* logFile = nullptr;
// The stack last logged. A popped scene's reference expires, so a new scene
// never passes for it, even at the same address.
std::vector<std::weak_ptr<Scene>> loggedStack;

void LogFrame(const SceneActorsTest1& scene) {
  std::fprintf(logFile, "%d %016" PRIx64 "\n", scene.frame,
               StageStateHash(Game::Instance(), scene));
}

void LogStageEnd(const SceneActorsTest1& scene) {
  const Game& game = Game::Instance();
  const Player& player = *game.player;
  std::fprintf(logFile, "end %d %d %" PRId64 " %d %d %d %d %08" PRIx32 " %" PRIu64 "\n",
               scene.stageId, scene.frame, player.score, player.life, player.secret,
               player.resultstate, game.settings.mild, platform::RandomState(),
               platform::RandomDrawCount());
}

// True only when both stacks have the same length and each logged reference still locks to the
// very same scene object at the same position.
bool SameStack(const std::vector<std::shared_ptr<Scene>>& scenes) {
  if (scenes.size() != loggedStack.size()) return false;
  for (size_t i = 0; i < scenes.size(); ++i) {
    if (loggedStack[i].lock() != scenes[i]) return false;
  }
  return true;
}

}  // namespace

void StartStateHashLog() {
  const char* path = std::getenv("QV_STATE_HASH");
  if (path == nullptr || *path == '\0') return;
  logFile = std::fopen(path, "w");
  if (logFile == nullptr) {
    std::fprintf(stderr, "QV_STATE_HASH: cannot write %s\n", path);
    return;
  }
  loggedStack.clear();
  SetStageFrameObserver(&LogFrame);
  SetStageEndObserver(&LogStageEnd);
}

void LogSceneStack(const SceneList& sceneList) {
  const std::vector<std::shared_ptr<Scene>>& scenes = sceneList.scenes();
  if (logFile == nullptr || SameStack(scenes)) return;
  loggedStack.assign(scenes.begin(), scenes.end());
  std::fputs("scenes", logFile);
  for (const std::shared_ptr<Scene>& scene : scenes) std::fprintf(logFile, " %d", scene->scene);
  std::fputc('\n', logFile);
}

void StopStateHashLog() {
  SetStageFrameObserver(nullptr);
  SetStageEndObserver(nullptr);
  loggedStack.clear();
  if (logFile != nullptr) std::fclose(logFile);
  logFile = nullptr;
}

}  // namespace app
