// Program entry: reads the window scale and runs the game.
#include "app/run.h"
#include "core/game.h"
#include "core/window_scale.h"

int main(int argc, char** argv) {
  SetWindowScale(ParseWindowScale(argc, argv));
  app::Run(Game::Instance());
  return 0;
}
