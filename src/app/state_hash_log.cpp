#include "app/state_hash_log.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "core/game.h"
#include "stage/scene_stage.h"
#include "stage/state_hash.h"

namespace app {

namespace {

std::FILE* logFile = nullptr;

void LogFrame(const SceneActorsTest1& scene) {
  std::fprintf(logFile, "%d %016" PRIx64 "\n", scene.frame,
               StageStateHash(Game::Instance(), scene));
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
  SetStageFrameObserver(&LogFrame);
}

void StopStateHashLog() {
  SetStageFrameObserver(nullptr);
  if (logFile != nullptr) std::fclose(logFile);
  logFile = nullptr;
}

}  // namespace app
