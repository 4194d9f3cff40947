// The engine start-up: loads the engine module, opens the window and the
// pack, runs the pack's script chunks and "key.cfg", loads the settings and
// every resource the scripts registered (images and sound effects decoded
// ahead by the engine while the renderer is made), and takes the input
// devices. Every failure shows its start-up box (the caption names the step).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine_library.h"

class Game;

namespace app {

// Replaces the source of the engine core for the next Initialize (tests).
void SetEngineLibrary(std::unique_ptr<EngineLibrary> library);

// False after a failure that has been reported in a message box; false
// without a message while the engine library is already loaded, and when a
// stop was requested before its scripts were through.
bool Initialize(Game& game);

// Frees the engine library and the process-wide core reference.
void UnloadEngine();

}  // namespace app
