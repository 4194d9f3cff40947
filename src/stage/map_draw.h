// Drawing the chip map of a stage, and placing its background items as their
// cells come into view.
#pragma once

#include <cstdint>

#include "actors/actor_list.h"
#include "selene/Selene.h"
#include "stage/map_record.h"

// Where the stage stands: its scroll position in pixels and its frame counter.
// A growing scroll y moves the map down the screen, a growing scroll x moves
// it to the left.
struct MapView {
  float scrollX = 0.0f;
  float scrollY = 0.0f;
  int32_t frame = 0;
};

inline constexpr int32_t kTextureMapChips = 7;  // the stage's chip sheet
inline constexpr int32_t kBackgroundItemType = 516;
inline constexpr int32_t kBackgroundItemAnimBase = 4096;  // plus the spawn cell's value

// Draws the 18 rows by 19 columns of cells around the scroll position: map
// row y / 16 lies at screen y 224 and column x / 16 at screen x 0, moved down
// and left by the scroll's remainders of 16 pixels (both truncated towards
// zero). Each cell draws its drawing
// layers in order from `chips` (value v is the chip at column v % 16, row
// v / 16 of the sheet; 15 and 255 are empty; 96 runs through the five chips
// from (0, 112), ten frames each), then its spawn cell fires: a spawn cell
// that is not 255 becomes 255 and places a background item, type 516 with
// animation 4096 + value, riding the ground, at the cell's centre into
// `items`. A map without layers draws and places nothing. In a frame the
// renderer does not draw, the spawn cells still fire and nothing else is done.
void DrawMap(StageMap& map, const MapView& view, Selene::ISpriteRenderer& sprites,
             Selene::ITexture* chips, ActorList& items);

// The colour laid over the whole play field after the map.
void DrawMapOverlay(Selene::ISpriteRenderer& sprites, const Selene::ColorF& color);
