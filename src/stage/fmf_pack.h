// Reading a stage's FMF chip map out of the pack.
#pragma once

#include <string>

#include "selene/Selene.h"
#include "stage/map_record.h"

// Reads the map file `name` of the pack into `map`. A file the pack does not
// have (or no pack), or one that is no readable map (see ParseFmf), is
// reported on standard output in one line, leaves `map` empty and gives
// false.
bool LoadFmfMap(const std::string& name, Selene::IPackReader* pack, StageMap& map);
