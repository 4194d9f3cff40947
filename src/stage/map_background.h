// The stage's background, drawn first every frame: the map under its colour
// overlay, with the rotating squares behind it in the third stage, or the
// tutorial's stripes in place of both.
#pragma once

#include <cstdint>

#include "selene/Selene.h"
#include "stage/map_draw.h"

class Game;

inline constexpr int32_t kTutorialStageId = 255;

// Draws the background of stage `stageId` seen from `view`: for the tutorial
// the stripes alone; otherwise, after the squares for stage ids 2 and 5, the
// map `game.stageMap` (none while it is null) with the chips of texture slot
// 7, placing its background items into `game.itemList`, and over it the
// overlay in `game.bgcolor`. The item list must exist. In a frame the
// renderer does not draw, only the map's items are placed.
void DrawBackground(Game& game, int32_t stageId, const MapView& view,
                    Selene::ISpriteRenderer& sprites);
