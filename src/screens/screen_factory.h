// The program's screens by id: the scene factory the program sets for
// core/'s MakeScene, through which scenes ask for the screens that follow
// them.
#pragma once

#include <memory>

#include "core/scene.h"

// A new screen for `id`; empty for an id with no screen of its own (the
// stage scenes take arguments and are made where they start).
std::shared_ptr<Scene> MakeScreen(Scenes id);
