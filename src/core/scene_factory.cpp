#include "core/scene_factory.h"

namespace {

SceneFactory currentFactory = nullptr;

}  // namespace

void SetSceneFactory(SceneFactory factory) { currentFactory = factory; }

std::shared_ptr<Scene> MakeScene(Scenes id) {
  return currentFactory != nullptr ? currentFactory(id) : nullptr;
}
