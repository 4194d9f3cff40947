// The 64-pixel panel right of the play field (its frame, the EX or MILD
// marker, the face window, the scores, the labels, the point value and the
// ratio) and the texts over the field ("REPLAY", the frame rate).
#pragma once

#include <cstdint>

#include "selene/Selene.h"
#include "stage/face_window.h"

class Game;

// What the panel shows of the stage scene.
struct SidePanelView {
  int32_t stageId = 0;
  int32_t frame = 0;  // the scene's frame counter; drives every blink
  const FaceWindow* face = nullptr;
  bool isReplay = false;
  bool isDemoMode = false;
};

// Draws the panel through `sprites` and the game's text drawer, whose size
// is 1 and priority unchanged afterwards. The high score is the top entry of
// the ranking table in play (EX for stage 6, else MILD or NORMAL by the
// setting), or the player's score when that is above it.
void DrawSidePanel(const SidePanelView& view, const Game& game, Selene::ISpriteRenderer& sprites);

// The panel's ratio colour for `frame`: green in boost mode, otherwise by the
// ratio's band (a ratio below 1 as ratio 1); each band alternates between two
// colours every 4 frames.
Selene::ColorF PanelRatioColor(int32_t ratio, bool boost, int32_t frame);

// The face window's text colour of face `faceId` (white outside 1..8).
Selene::ColorF FaceTextColor(int32_t faceId);
