// The enemies and bosses of stage 3.
#include "art_common.h"
#include "enemy_art.h"

namespace packgen {

void DrawStage3Enemies(Image& chars1, Image& bgobj) {
  (void)chars1;
  (void)bgobj;
}

}  // namespace packgen
