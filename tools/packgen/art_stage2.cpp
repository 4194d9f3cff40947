// The enemies and bosses of stage 2.
#include "art_common.h"
#include "enemy_art.h"

namespace packgen {

void DrawStage2Enemies(Image& chars1, Image& bgobj) {
  (void)chars1;
  (void)bgobj;
}

}  // namespace packgen
