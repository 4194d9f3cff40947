// Scenes made by id. Scenes ask for other scenes (the title for the player
// select, the stage for its screens) that live on higher floors; the program
// fills the factory at start-up, and every scene asks it.
#pragma once

#include <memory>

#include "core/scene.h"

class SceneList;

using SceneFactory = std::shared_ptr<Scene> (*)(Scenes id);

void SetSceneFactory(SceneFactory factory);
// A new scene for `id`; empty when no factory is set or it has no such scene.
std::shared_ptr<Scene> MakeScene(Scenes id);
// Pushes a new scene for `id` onto `scenes`; nothing when MakeScene gives none.
void PushNewScene(SceneList& scenes, Scenes id);
