// The program's script host with the sample pack's chunks run in it, as the
// start-up runs them, and the pack as the lint rules read it.
#pragma once

#include <string>

#include "pack_lint.h"

namespace content_test::lint {

// Starts the host and runs the five chunks, once per process. Gives what
// went wrong, empty when all ran.
const std::string& StartHost();
lua_State* HostState();

// What the host's scripts registered: animations, bullet settings, the
// global tables with their functions and the global functions.
ScriptFacts ReadFacts(lua_State* L);

// The sample pack's entries and the facts of its scripts.
LintPack SamplePack();

}  // namespace content_test::lint
