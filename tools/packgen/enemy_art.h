// The enemy and boss sprites, one file per stage. Each stage draws only in
// its own bands:
//   enemy sheet (slot 0, 512x512; enemy bullets from y 320):
//     stage 1  y   0..79    stage 2  y  80..159
//     stage 3  y 160..239   extra stage and tutorial  y 240..319
//   background-object sheet (slot 8, 512x448; secret and map objects in
//   y 0..63), for sprites larger than 64 pixels:
//     stage 1  y  64..159   stage 2  y 160..255
//     stage 3  y 256..351   extra stage and tutorial  y 352..447
// The animations that show them are registered by the stage's script.
#pragma once

#include "image.h"

namespace packgen {

void DrawStage1Enemies(Image& chars1, Image& bgobj);
void DrawStage2Enemies(Image& chars1, Image& bgobj);
void DrawStage3Enemies(Image& chars1, Image& bgobj);
void DrawExtraAndTutorialEnemies(Image& chars1, Image& bgobj);

}  // namespace packgen
