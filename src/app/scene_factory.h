// The program's scenes by id, for the scene factory of core/.
#pragma once

#include <memory>

#include "core/scene.h"

namespace app {

// A new scene for `id`; empty for an id with no scene of its own.
std::shared_ptr<Scene> MakeProgramScene(Scenes id);

}  // namespace app
