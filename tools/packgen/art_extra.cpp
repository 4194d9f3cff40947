// The enemies and bosses of the extra stage and the tutorial.
#include "art_common.h"
#include "enemy_art.h"

namespace packgen {

void DrawExtraAndTutorialEnemies(Image& chars1, Image& bgobj) {
  (void)chars1;
  (void)bgobj;
}

}  // namespace packgen
