// The program's scene factory makes the screens that end a run; the
// epilogue takes the route the stage left in the game.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "game_fixture.h"
#include "screens/scene_epilogue.h"
#include "screens/screen_factory.h"

namespace {

class EndScreensFactory : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    char pattern[] = "/tmp/qv_end_factory_XXXXXX";  // the epilogue saves "config.dat"
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
    GameFixture::TearDown();
  }

 private:
  std::filesystem::path dir_, old_;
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
