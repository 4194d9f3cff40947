// The enemies and bosses of stage 1.
#include "art_common.h"
#include "enemy_art.h"

namespace packgen {

void DrawStage1Enemies(Image& chars1, Image& bgobj) {
  (void)chars1;
  (void)bgobj;
}

}  // namespace packgen
