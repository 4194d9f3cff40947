// Program entry: reads the window scale and runs the game.
#include "core/game.h"
#include "core/screen.h"

int main(int argc, char** argv) {
  SetWindowScale(ParseWindowScale(argc, argv));
  Game::Instance().Run();
  return 0;
}
