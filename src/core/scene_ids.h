// Scene ids and scene-change requests.
#pragma once

#include <cstdint>

enum Scenes : int32_t {
  SCENE_NONAME = 0,  // no request
  SCENE_END = 1,
  SCENE_ACTORSTEST1 = 2,
  SCENE_ACTORSTEST1_STAGE2 = 3,
  SCENE_ACTORSTEST1_STAGE3 = 4,
  SCENE_ACTORSTEST1_STAGE0 = 5,
  SCENE_ACTORSTEST1_STAGEEX = 6,
  SCENE_TITLE = 7,
  SCENE_PLAYERSELECT = 8,
  SCENE_KEYCONFIG = 9,
  SCENE_NAMEENTRY = 10,
  SCENE_WIPE = 11,
  SCENE_EMPTY = 12,
  SCENE_TEST = 13,
  SCENE_PAUSEMENU = 14,
  SCENE_RESULT = 15,
  SCENE_CONTINUE = 16,
  SCENE_FIN = 17,
  SCENE_GAMEOVER = 18,
  SCENE_RANKING = 19,
  SCENE_SELECTREPLAY = 20,
  SCENE_REPLAY = 21,
  SCENE_DEMO = 22,
  SCENE_ACV = 23,
  SCENE_QUIT_APP = 24,
  SCENE_ENDING = 25,
};

// The title's tutorial request has no name.
inline constexpr Scenes kSceneTutorialRequest = static_cast<Scenes>(26);
