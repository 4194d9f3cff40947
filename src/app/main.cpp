// Program entry: reads the window scale and runs the game. The exit status is
// 0, or 128 + the signal number after a SIGINT or SIGTERM (platform/signals.h).
#include "app/run.h"
#include "core/game.h"
#include "core/window_scale.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
  SetWindowScale(ParseWindowScale(argc, argv));
  app::Run(Game::Instance());
  return platform::ExitStatus();
}
