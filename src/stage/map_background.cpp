/*
 * Picks the layers of a stage's background: the stripes alone for the tutorial, otherwise optional
 * squares, the map and its colour overlay. IsDrawing is read once so that a frame that is not
 * drawn still lets the map place its items.
 */
#include "stage/map_background.h"

#include "core/game.h"
#include "stage/map_backdrop.h"

void DrawBackground(Game& game, int32_t stageId, const MapView& view,
                    Selene::ISpriteRenderer& sprites) {
  // The stripes and the squares only draw; the map also places items.
  const bool drawing = sprites.IsDrawing();
  if (stageId == kTutorialStageId) {
    if (drawing) DrawTutorialStripes(sprites, view.frame);
    return;
  }
  if (drawing && (stageId == 2 || stageId == 5)) {
    DrawRotatingSquares(sprites, game.textures[kTextureBackdrop], view.frame);
  }
  if (game.stageMap != nullptr) {
    DrawMap(*game.stageMap, view, sprites, game.textures[kTextureMapChips], *game.itemList);
  }
  if (drawing) DrawMapOverlay(sprites, game.bgcolor);
}
