// The sprite-scaling test screen: its 25 scaled copies of the top-left of
// the player texture, that it ignores input and never leaves, and the
// title's request that replaces the title by it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/scene_factory.h"
#include "game_fixture.h"
#include "screens/scene_test.h"
#include "screens/scene_title.h"

namespace {

class TestScene : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Slot 9 gets a named fake texture, so each call's texture can be matched by pointer.
    game().textures[9] = fake::NewTexture(&engine, "player");
  }
  void TearDown() override {
    // Resets any factory a test installed, so later tests start without one.
    SetSceneFactory(nullptr);
    GameFixture::TearDown();
  }
};

TEST_F(TestScene, DrawsTwentyFiveCopiesGrowingTowardsTheBottomRight) {
  SceneTest scene;
  sprites().calls.clear();
  scene.Render();
  const std::vector<fake::SpriteCall>& calls = sprites().calls;
  ASSERT_EQ(calls.size(), 25u);
  for (const fake::SpriteCall& c : calls) {
    EXPECT_FALSE(c.fill);
    EXPECT_EQ(c.texture, game().textures[9]);
    EXPECT_EQ(c.src.x, 0.0f);
    EXPECT_EQ(c.src.y, 0.0f);
    EXPECT_EQ(c.src.w, 44.0f);
    EXPECT_EQ(c.src.h, 55.0f);
    EXPECT_EQ(c.priority, 16);
    EXPECT_EQ(c.blend, Selene::AB_BLEND);
    EXPECT_EQ(c.color.r, 1.0f);
    EXPECT_EQ(c.color.a, 1.0f);
  }
  // Drawn from row 4 column 4 back to row 0 column 0; sizes and halves
  // truncated.
  struct Case {
    int32_t row, column;
    Selene::RectF dst;
  };
  // Column c scales the width to 44 × (c + 1) / 5 and row r scales the height to 55 × (r + 1) / 5,
  // both truncated. Each copy is centred on (44c, 55r) less its truncated half size. Worked
  // example for row 1, column 3: w = 35.2 → 35, half 17, x = 132 − 17 = 115; h = 22, y = 55 − 11 =
  // 44.
  const Case cases[] = {
      {4, 4, {154, 193, 44, 55}}, {4, 3, {115, 193, 35, 55}}, {2, 1, {36, 94, 17, 33}},
      {1, 3, {115, 44, 35, 22}},  {0, 4, {154, -5, 44, 11}},  {3, 0, {-4, 143, 8, 44}},
      {0, 0, {-4, -5, 8, 11}},
  };
  for (const Case& c : cases) {
    // The copies come in reverse order, so (4, 4) is call 0 and (0, 0) is call 24.
    const size_t index = static_cast<size_t>((4 - c.row) * 5 + (4 - c.column));
    const Selene::RectF& dst = calls[index].dst;
    EXPECT_EQ(dst.x, c.dst.x) << c.row << "," << c.column;
    EXPECT_EQ(dst.y, c.dst.y) << c.row << "," << c.column;
    EXPECT_EQ(dst.w, c.dst.w) << c.row << "," << c.column;
    EXPECT_EQ(dst.h, c.dst.h) << c.row << "," << c.column;
  }
}

TEST_F(TestScene, IgnoresInputAndStaysUntilTheProgramCloses) {
  auto scene = std::make_shared<SceneTest>();
  game().sceneList->Push(scene);
  // These buttons are reported pushed on every frame, yet after three full frames the scene only
  // counts its frames and requests nothing.
  engine.pushed = {0, 1, 2, 16, 17};
  for (int32_t i = 0; i < 3; ++i) {
    scene->Update();
    scene->PostUpdate();
    scene->NextScene();
  }
  EXPECT_EQ(scene->scene, SCENE_TEST);
  EXPECT_EQ(scene->frame, 3);
  EXPECT_EQ(scene->request, SCENE_NONAME);
  EXPECT_EQ(game().sceneList->Top(), scene);
  EXPECT_EQ(game().sceneList->size(), 1u);
}

TEST_F(TestScene, TheTitlesRequestReplacesTheTitle) {
  // The factory makes only SceneTest, so the title's request has exactly one screen to become.
  SetSceneFactory([](Scenes id) -> std::shared_ptr<Scene> {
    return id == SCENE_TEST ? std::make_shared<SceneTest>() : nullptr;
  });
  game().titleSeen = true;
  auto title = std::make_shared<SceneTitle>();
  game().sceneList->Push(title);
  std::weak_ptr<SceneTitle> watch = title;
  title->request = SCENE_TEST;
  // With the test's reference dropped, the stack alone keeps the title, so its expiry shows that
  // NextScene swapped it out rather than pushing over it.
  title.reset();
  watch.lock()->NextScene();
  EXPECT_TRUE(watch.expired());
  ASSERT_EQ(game().sceneList->size(), 1u);
  EXPECT_NE(dynamic_cast<SceneTest*>(game().sceneList->Top().get()), nullptr);
}

}  // namespace
