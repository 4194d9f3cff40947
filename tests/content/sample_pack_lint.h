// The pack lint (tools/packlint) on the sample pack: the program's script
// host with the pack's chunks run in it, as the start-up runs them, and the
// pack as the lint rules read it.
#pragma once

#include <string>

#include "lint_host.h"
#include "pack_lint.h"

namespace content_test::lint {

using namespace ::packlint;

// Starts the host and runs the five chunks, once per process. Gives what
// went wrong, empty when all ran.
const std::string& StartHost();
lua_State* HostState();

// The sample pack's entries and the facts of its scripts.
LintPack SamplePack();

}  // namespace content_test::lint
