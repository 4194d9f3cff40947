/*
 * Makes a new program scene for a scene id. The ending scene reads the route from the game when it
 * is made. Any id without a case here gives an empty pointer.
 */
#include "app/scene_factory.h"

#include "core/game.h"
#include "screens/scene_closing.h"
#include "screens/scene_epilogue.h"
#include "screens/scene_game_over.h"
#include "screens/scene_title.h"

namespace app {

std::shared_ptr<Scene> MakeProgramScene(Scenes id) {
  switch (id) {
    case SCENE_TITLE: return std::make_shared<SceneTitle>();
    case SCENE_FIN: return std::make_shared<SceneFin>();
    case SCENE_GAMEOVER: return std::make_shared<SceneGameOver>();
    case SCENE_ENDING: return std::make_shared<SceneEnding>(Game::Instance().endingRoute);
    default: return nullptr;
  }
}

}  // namespace app
