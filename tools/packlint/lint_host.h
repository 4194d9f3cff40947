// The program's script host with a pack's chunks run in it, as the start-up
// runs them, and what they registered as the lint rules read it.
#pragma once

#include <string>

#include "pack_lint.h"

namespace packlint {

// Starts the process's one script host and runs the chunks motion_bin_00.lua
// .. motion_bin_04.lua of `pack` in it; a chunk the pack lacks is skipped,
// as the start-up skips it. Gives what the host reported of the chunks that
// failed, empty when all ran. Once per process.
std::string RunChunks(const LintPack& pack);

// What the host's scripts registered: animations, bullet settings, the
// global tables with their functions and the global functions.
ScriptFacts ReadFacts(lua_State* L);

}  // namespace packlint
