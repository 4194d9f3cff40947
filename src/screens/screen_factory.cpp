/*
 * Maps each screen id to a newly made scene object. Every call builds a fresh one, so a return to
 * the title gets a new SceneTitle whose constructor resets the run. Ids not listed here fall to
 * the default and give an empty pointer.
 */
#include "screens/screen_factory.h"

#include "core/game.h"
#include "screens/scene_achievement_list.h"
#include "screens/scene_closing.h"
#include "screens/scene_continue.h"
#include "screens/scene_epilogue.h"
#include "screens/scene_game_over.h"
#include "screens/scene_key_config.h"
#include "screens/scene_name_entry.h"
#include "screens/scene_pause.h"
#include "screens/scene_player_select.h"
#include "screens/scene_ranking.h"
#include "screens/scene_replay_list.h"
#include "screens/scene_result.h"
#include "screens/scene_test.h"
#include "screens/scene_title.h"

std::shared_ptr<Scene> MakeScreen(Scenes id) {
  switch (id) {
    case SCENE_TITLE: return std::make_shared<SceneTitle>();
    // The player select screen is made with the scene it leads to, here SCENE_ACTORSTEST1.
    case SCENE_PLAYERSELECT: return std::make_shared<ScenePlayerSelect>(SCENE_ACTORSTEST1);
    case SCENE_KEYCONFIG: return std::make_shared<SceneKeyConfig>();
    case SCENE_TEST: return std::make_shared<SceneTest>();
    case SCENE_NAMEENTRY: return std::make_shared<SceneNameEntry>();
    case SCENE_PAUSEMENU: return std::make_shared<ScenePauseMenu>();
    case SCENE_RESULT: return std::make_shared<SceneResult>();
    case SCENE_CONTINUE: return std::make_shared<SceneContinue>();
    case SCENE_FIN: return std::make_shared<SceneFin>();
    case SCENE_GAMEOVER: return std::make_shared<SceneGameOver>();
    case SCENE_ACV: return std::make_shared<SceneAcv>();
    case SCENE_RANKING: return std::make_shared<SceneRanking>();
    case SCENE_SELECTREPLAY: return std::make_shared<SceneSelectReplay>();
    // The ending takes its route from the Game singleton at the moment it is made, so endingRoute
    // has to be set before this id is asked for.
    case SCENE_ENDING: return std::make_shared<SceneEnding>(Game::Instance().endingRoute);
    // Callers get an empty pointer for any id not listed above and must check for it.
    default: return nullptr;
  }
}
