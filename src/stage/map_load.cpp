/*
 * Turns an event set into its map file and replaces the game's stage map with a fresh one read
 * from the pack. Sets without a file keep the current map.
 */
#include "stage/map_load.h"

#include "core/game.h"
#include "stage/fmf_pack.h"
#include "stage/map_record.h"

namespace {

const char* MapFile(int32_t eventSet) {
  switch (eventSet) {
    case 0: return "map1.fmf";
    case 1: return "map2.fmf";
    case 2: return "map3.fmf";
    case 6: return "mapEx.fmf";
    default: return nullptr;
  }
}

}  // namespace

bool LoadMap(Game& game, int32_t eventSet) {
  const char* file = MapFile(eventSet);
  if (file == nullptr) return true;
  delete game.stageMap;
  game.stageMap = new StageMap();
  LoadFmfMap(file, game.packReader, *game.stageMap);
  return true;
}
