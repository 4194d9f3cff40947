#include "stage/map_background.h"

#include "core/game.h"
#include "stage/map_backdrop.h"

void DrawBackground(Game& game, int32_t stageId, const MapView& view,
                    Selene::ISpriteRenderer& sprites) {
  if (stageId == kTutorialStageId) {
    DrawTutorialStripes(sprites, view.frame);
    return;
  }
  if (stageId == 2 || stageId == 5) {
    DrawRotatingSquares(sprites, game.textures[kTextureBackdrop], view.frame);
  }
  if (game.stageMap != nullptr) {
    DrawMap(*game.stageMap, view, sprites, game.textures[kTextureMapChips], *game.itemList);
  }
  DrawMapOverlay(sprites, game.bgcolor);
}
