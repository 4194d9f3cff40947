/*
 * Scenes are made through one replaceable factory. With no factory set, MakeScene gives null and
 * PushNewScene pushes nothing.
 */
#include "core/scene_factory.h"
#include "core/scene_list.h"

namespace {

SceneFactory currentFactory = nullptr;

}  // namespace

void SetSceneFactory(SceneFactory factory) { currentFactory = factory; }

std::shared_ptr<Scene> MakeScene(Scenes id) {
  return currentFactory != nullptr ? currentFactory(id) : nullptr;
}

void PushNewScene(SceneList& scenes, Scenes id) {
  if (std::shared_ptr<Scene> scene = MakeScene(id)) scenes.Push(std::move(scene));
}
