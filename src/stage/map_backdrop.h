// What the stage draws behind or instead of its map, from the scene's frame
// counter alone.
#pragma once

#include <cstdint>

#include "selene/Selene.h"

inline constexpr int32_t kTextureBackdrop = 11;  // sheet of the rotating squares

// Two large squares centred on the 256 by 240 field, turning in opposite
// directions with breathing sizes and colours, cut from (256, 0, 128, 128) of
// `sheet`: square A first, then B. They fade in over the first 1200 frames,
// shift from blue to warm between 1200 and 2400, and fade to 0.3 between 4800
// and 5400.
void DrawRotatingSquares(Selene::ISpriteRenderer& sprites, Selene::ITexture* sheet, int32_t frame);

// The tutorial's background: a pulsing blue fill, six horizontal lines moving
// down one pixel every two frames (40 apart) and six still vertical lines.
void DrawTutorialStripes(Selene::ISpriteRenderer& sprites, int32_t frame);
