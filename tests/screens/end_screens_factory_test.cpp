// The program's scene factory makes the screens that end a run; the
// epilogue takes the route the stage left in the game.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "game_fixture.h"
#include "screens/scene_epilogue.h"
#include "screens/screen_factory.h"
#include "temp_dir.h"

namespace {

class EndScreensFactory : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    workDir_.emplace("end_factory");  // the epilogue saves "config.dat"
  }
  void TearDown() override {
    workDir_.reset();
    GameFixture::TearDown();
  }

 private:
  std::optional<TempWorkDir> workDir_;
};

TEST_F(EndScreensFactory, MakesEachScreenWithItsId) {
  for (Scenes id : {SCENE_FIN, SCENE_GAMEOVER, SCENE_ENDING}) {
    std::shared_ptr<Scene> scene = MakeScreen(id);
    ASSERT_NE(scene, nullptr) << id;
    EXPECT_EQ(scene->scene, id);
  }
}

TEST_F(EndScreensFactory, TheEpilogueTakesTheRouteTheStageLeft) {
  for (int32_t route : {0, 1, -4}) {
    game().endingRoute = route;
    auto ending = std::dynamic_pointer_cast<SceneEnding>(MakeScreen(SCENE_ENDING));
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(ending->route, route);
  }
  game().endingRoute = 0;
}

}  // namespace
