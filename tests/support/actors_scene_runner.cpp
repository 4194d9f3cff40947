// Runs the actors scene through the frame loop on the engine in QV_BIN_DIR,
// with the engine's hooks from the environment, and writes one line
// "frame hash" (hash in hex, see actors_scene::StateHash) per frame into the
// file named by the one argument. Exit status 0, or 1 when the arguments, the
// file or the start-up fail.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "actors_scene.h"
#include "app/frame_loop.h"
#include "app/shutdown.h"
#include "core/game.h"
#include "core/scene_list.h"

int main(int argc, char** argv) {
  const char* bin = std::getenv("QV_BIN_DIR");
  if (argc != 2 || bin == nullptr) {
    std::fprintf(stderr, "usage: QV_BIN_DIR=DIR %s HASH_FILE\n", argv[0]);
    return 1;
  }
  FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  Game& game = Game::Instance();
  bool started = actors_scene::Start(game, bin);
  if (started) {
    actors_scene::RunStats stats;
    auto scene = std::make_shared<actors_scene::ActorRunScene>(&stats, 0);
    scene->onFrameEnd = [&game, out](int32_t frame) {
      std::fprintf(out, "%d %016" PRIx64 "\n", frame, actors_scene::StateHash(game));
    };
    game.sceneList->Push(std::move(scene));
    app::RunFrameLoop(game);
  }
  app::Finalize(game);
  std::fclose(out);
  return started ? 0 : 1;
}
