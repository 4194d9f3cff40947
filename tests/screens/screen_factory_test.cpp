// The program's scene factory: the screens the stage asks for by id.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "screens/scene_continue.h"
#include "screens/scene_result.h"
#include "screens/screen_factory.h"

namespace {

using SceneFactoryTest = GameFixture;

TEST_F(SceneFactoryTest, MakesTheScreensPushedOverTheStage) {
  struct Case {
    Scenes id;
    // A captureless lambda converts to this plain function pointer; each one checks the made
    // scene's class with a dynamic_cast.
    bool (*isRightClass)(const Scene&);
  };
  const Case cases[] = {
      {SCENE_RESULT,
       [](const Scene& s) { return dynamic_cast<const SceneResult*>(&s) != nullptr; }},
      {SCENE_CONTINUE,
       [](const Scene& s) { return dynamic_cast<const SceneContinue*>(&s) != nullptr; }},
  };
  for (const Case& c : cases) {
    std::shared_ptr<Scene> scene = MakeScreen(c.id);
    ASSERT_NE(scene, nullptr) << c.id;
    EXPECT_EQ(scene->scene, c.id);
    EXPECT_TRUE(c.isRightClass(*scene)) << c.id;
  }
  // An id the factory has no screen for gives nullptr rather than a default scene.
  EXPECT_EQ(MakeScreen(SCENE_NONAME), nullptr);
}

}  // namespace
