/*
 * The constructor fills the scene's engine pointers from the Game singleton and starts its
 * lifespan.
 */
#include "core/scene.h"

#include "core/game.h"

Scene::Scene(Scenes id) : scene(id) {
  Game& game = Game::Instance();
  core = game.engineCore;
  spriteRenderer = game.spriteRenderer;
  texture0 = game.textures[0];
  keyboard = game.keyboard;
  joystick = game.joystick;
  lifespan.Begin();
}
