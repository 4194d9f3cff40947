// The stage background by stage: the map under its overlay, the rotating
// squares behind the third stage's map, and the tutorial's stripes alone.
#include <cmath>
#include <vector>

#include "actor_fixture.h"
#include "fmf_fixture.h"
#include "stage/map_backdrop.h"
#include "stage/map_background.h"

namespace {

// Puts two dummy textures into the game's texture slots, sets a coloured background and loads a
// heap copy of chips_and_spawn as the game's map. TearDown undoes each of these so later tests see
// the defaults.
class BackgroundTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    Game& g = Game::Instance();
    // Kinds tells the chip and backdrop draws apart by these texture pointers.
    g.textures[kTextureMapChips] = &chips;
    g.textures[kTextureBackdrop] = &backdrop;
    // The overlay takes its colour from bgcolor; the tests check g 0.25 and a 0.75.
    g.bgcolor = {0.5f, 0.25f, 0.125f, 0.75f};
    // The game owns this map, and TearDown deletes it before clearing the pointer.
    g.stageMap = new StageMap(FixtureMap("chips_and_spawn.txt"));
  }
  void TearDown() override {
    Game& g = Game::Instance();
    g.textures[kTextureMapChips] = nullptr;
    g.textures[kTextureBackdrop] = nullptr;
    g.bgcolor = {1.0f, 1.0f, 1.0f, 1.0f};
    delete g.stageMap;
    g.stageMap = nullptr;
    ActorTest::TearDown();
  }
  // Every background draw in these tests uses scroll (0, 0), so only the stage and the frame vary.
  void Draw(int32_t stageId, int32_t frame = 0) {
    DrawBackground(Game::Instance(), stageId, MapView{0.0f, 0.0f, frame}, sprites);
  }
  // What each call is: 'R' rotated square, 'C' chip, 'F' filled rectangle.
  std::string Kinds() const {
    std::string out;
    for (const DrawCall& c : sprites.calls) {
      // A fill counts as 'F' whatever its texture. '?' marks a textured call with a texture that
      // is neither of the two.
      out += c.fill ? 'F' : c.texture == &backdrop ? 'R' : c.texture == &chips ? 'C' : '?';
    }
    return out;
  }

  DummyTexture chips, backdrop;
};

TEST_F(BackgroundTest, StagesDrawTheMapUnderTheOverlaySquaresFirstInTheThird) {
  const struct {
    int32_t stage;
    const char* kinds;
  } cases[] = {{0, "CCCCCCCCF"}, {1, "CCCCCCCCF"},   {3, "CCCCCCCCF"},  {4, "CCCCCCCCF"},
               {6, "CCCCCCCCF"}, {2, "RRCCCCCCCCF"}, {5, "RRCCCCCCCCF"}};
  // Each stage draws the map's 8 visible chips and then the full-field overlay last. Stages 2 and
  // 5 first draw two rotating squares. Calls are cleared for each stage, but items are not, so the
  // item count still shows a single placement.
  for (const auto& c : cases) {
    sprites.calls.clear();
    Draw(c.stage);
    EXPECT_EQ(Kinds(), c.kinds) << c.stage;
    const DrawCall& overlay = sprites.calls.back();
    EXPECT_EQ(overlay.dst.x, 0.0f);
    EXPECT_EQ(overlay.dst.y, 0.0f);
    EXPECT_EQ(overlay.dst.w, 256.0f);
    EXPECT_EQ(overlay.dst.h, 240.0f);
    EXPECT_EQ(overlay.priority, 5);
    EXPECT_EQ(overlay.blend, Selene::AB_BLEND);
    EXPECT_EQ(overlay.color.g, 0.25f);
    EXPECT_EQ(overlay.color.a, 0.75f);
  }
  // Only the first drawing placed the map's three items.
  EXPECT_EQ(Game::Instance().itemList->size(), 3u);
}

TEST_F(BackgroundTest, WithoutAMapOnlyTheOverlayIsDrawn) {
  Game& g = Game::Instance();
  delete g.stageMap;
  g.stageMap = nullptr;
  Draw(0);
  EXPECT_EQ(Kinds(), "F");
  StageMap empty;
  // Calls are not cleared after the first draw. "FRRF" is therefore stage 0's lone overlay
  // followed by stage 2's two squares and its overlay, which are still drawn with a default, empty
  // map.
  g.stageMap = new StageMap(empty);
  Draw(2);
  EXPECT_EQ(Kinds(), "FRRF");
}

TEST_F(BackgroundTest, TheTutorialDrawsItsStripesAndNoMap) {
  // The tutorial's 13 fills are the stripes alone, with no chips and no separate overlay. Its
  // spawn cells stay untouched and no item is placed.
  Draw(kTutorialStageId, 85);
  EXPECT_EQ(Kinds(), "FFFFFFFFFFFFF");
  EXPECT_TRUE(Game::Instance().itemList->empty());
  EXPECT_EQ(Game::Instance().stageMap->At(2, 0, 0), 0x10);  // its spawn cells wait
}

// In a frame the renderer does not draw, the background queues nothing, and
// only the map's items are placed.
TEST_F(BackgroundTest, AFrameNotDrawnOnlyPlacesTheMapsItems) {
  Game& g = Game::Instance();
  // Simulates a frame that the renderer skips.
  sprites.drawing = false;
  for (int32_t stage : {0, 2, 5, kTutorialStageId}) {
    delete g.stageMap;
    // A fresh map is needed for each stage because a draw empties the spawn cells it fires.
    g.stageMap = new StageMap(FixtureMap("chips_and_spawn.txt"));
    Draw(stage, 1300);
    EXPECT_TRUE(sprites.calls.empty()) << stage;
    EXPECT_EQ(g.itemList->size(), stage == kTutorialStageId ? 0u : 3u) << stage;
    // Clears the items so that each stage's count starts at zero.
    ClearActorList(*g.itemList);
  }
}

// The stripe top is (frame / 2) % 40. For example, frame 85 gives 42 % 40 = 2, and frame 80 gives
// 40 % 40 = 0.
TEST_F(BackgroundTest, TutorialStripesMoveDownEveryOtherFrame) {
  const struct {
    int32_t frame;
    float top;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {79, 39}, {80, 0}, {85, 2}};
  for (const auto& c : cases) {
    sprites.calls.clear();
    DrawTutorialStripes(sprites, c.frame);
    ASSERT_EQ(sprites.calls.size(), 13u);
    for (int k = 0; k < 6; ++k) {
      const DrawCall& h = sprites.calls[1 + k];
      EXPECT_EQ(h.dst.y, c.top + 40.0f * k) << c.frame;
      EXPECT_EQ(h.dst.w, 256.0f);
      EXPECT_EQ(h.dst.h, 1.0f);
    }
  }
  // Vertical lines, and the colours at frame 0 (sin 0 = 0).
  sprites.calls.clear();
  DrawTutorialStripes(sprites, 0);
  // The vertical lines sit at 256 * k / 6, truncated: 42.67 becomes 42 and 170.67 becomes 170.
  const float xs[6] = {0, 42, 85, 128, 170, 213};
  for (int k = 0; k < 6; ++k) {
    const DrawCall& v = sprites.calls[7 + k];
    EXPECT_EQ(v.dst.x, xs[k]);
    EXPECT_EQ(v.dst.h, 240.0f);
    EXPECT_FLOAT_EQ(v.color.b, 0.58f);
  }
  const DrawCall& fill = sprites.calls[0];
  EXPECT_EQ(fill.dst.w, 256.0f);
  EXPECT_EQ(fill.dst.h, 240.0f);
  EXPECT_FLOAT_EQ(fill.color.r, 0.125f);
  EXPECT_FLOAT_EQ(fill.color.g, 0.125f);
  EXPECT_FLOAT_EQ(fill.color.b, 0.29f);
  EXPECT_FLOAT_EQ(fill.color.a, 0.65f);
  for (const DrawCall& c : sprites.calls) {
    EXPECT_TRUE(c.fill);
    EXPECT_EQ(c.priority, 5);
    EXPECT_EQ(c.blend, Selene::AB_BLEND);
  }
}

TEST_F(BackgroundTest, SquaresTurnOppositeWaysAndStayCentred) {
  // Each square's corner is the field centre (128, 120) minus half its size. For square A, 128 -
  // 530 / 2 = -137 and 120 - 265 = -145. For square B, 128 - 740 / 2 = -242.
  DrawRotatingSquares(sprites, &backdrop, 0);
  ASSERT_EQ(sprites.calls.size(), 2u);
  const DrawCall& a = sprites.calls[0];
  const DrawCall& b = sprites.calls[1];
  // Frame 0: sizes 530 and 740, no turn yet, fully faded out.
  EXPECT_FLOAT_EQ(a.dst.w, 530.0f);
  EXPECT_FLOAT_EQ(a.dst.x, -137.0f);
  EXPECT_FLOAT_EQ(a.dst.y, -145.0f);
  EXPECT_FLOAT_EQ(b.dst.h, 740.0f);
  EXPECT_FLOAT_EQ(b.dst.x, -242.0f);
  EXPECT_EQ(a.color.a, 0.0f);
  EXPECT_FLOAT_EQ(b.color.r, 0.2f);  // 0.1 + 0.1 cos 0
  for (const DrawCall& c : sprites.calls) {
    EXPECT_EQ(c.angle, 0.0f);
    EXPECT_EQ(c.priority, 7);
    EXPECT_EQ(c.src.x, 256.0f);
    EXPECT_EQ(c.src.y, 0.0f);
    EXPECT_EQ(c.src.w, 128.0f);
    EXPECT_EQ(c.src.h, 128.0f);
    EXPECT_EQ(c.filter, 1);
    EXPECT_EQ(c.blend, Selene::AB_BLEND);
    EXPECT_EQ(c.texture, &backdrop);
  }
  // A turns back once every 480 frames, B forwards every 780 (pi = 3.1416).
  sprites.calls.clear();
  // Square A reaches a full backward turn of -2 pi at frame 480, and square B reaches +2 pi at
  // frame 780.
  DrawRotatingSquares(sprites, &backdrop, 480);
  EXPECT_FLOAT_EQ(sprites.calls[0].angle, -6.2832f);
  sprites.calls.clear();
  DrawRotatingSquares(sprites, &backdrop, 780);
  EXPECT_FLOAT_EQ(sprites.calls[1].angle, 6.2832f);
  // Both stay centred on the field at any size.
  sprites.calls.clear();
  // Frame 777 is an arbitrary frame used to show that both squares stay centred whatever their
  // size.
  DrawRotatingSquares(sprites, &backdrop, 777);
  for (const DrawCall& c : sprites.calls) {
    EXPECT_FLOAT_EQ(c.dst.x + c.dst.w / 2, 128.0f);
    EXPECT_FLOAT_EQ(c.dst.y + c.dst.h / 2, 120.0f);
  }
}

TEST_F(BackgroundTest, SquaresFadeInAndOutAndPulseOnAlternateFrames) {
  // Frames where both pulses are off: alpha = 0.6 x fade.
  const struct {
    int32_t frame;
    float fade;
  } quiet[] = {{600, 0.5f}, {1200, 1.0f}, {4800, 1.0f}, {5100, 0.65f}, {5400, 0.3f}, {6000, 0.3f}};
  for (const auto& c : quiet) {
    sprites.calls.clear();
    DrawRotatingSquares(sprites, &backdrop, c.frame);
    EXPECT_FLOAT_EQ(sprites.calls[0].color.a, 0.6f * c.fade) << c.frame;
    EXPECT_FLOAT_EQ(sprites.calls[1].color.a, 0.6f * c.fade) << c.frame;
  }
  // Frame 3001: A pulses ((f + 1) / 2 odd), B does not (f / 2 even).
  sprites.calls.clear();
  // At frame 3001, (3001 + 1) / 2 = 1501 is odd, so A adds its pulse. 3001 / 2 = 1500 is even, so
  // B shows the plain 0.6.
  DrawRotatingSquares(sprites, &backdrop, 3001);
  EXPECT_FLOAT_EQ(sprites.calls[0].color.a, 0.6f + 0.05f * std::sin(3001.0f / 30) + 0.05f);
  EXPECT_FLOAT_EQ(sprites.calls[1].color.a, 0.6f);
}

TEST_F(BackgroundTest, SquaresShiftFromBlueToWarmBetweenFrames1200And2400) {
  const struct {
    int32_t frame;
    float baseA, baseB;  // red of each square before its wobble
  } cases[] = {{1199, 0.2f, 0.1f},
               {1200, 0.2f, 0.1f},
               {1800, 0.55f, 0.475f},
               {2400, 0.9f, 0.85f},
               {2401, 0.9f, 0.85f}};
  // The base red moves linearly over frames 1200 to 2400: A from 0.2 to 0.9, B from 0.1 to 0.85.
  // The midpoint, frame 1800, gives 0.55 and 0.475. On top of that, A wobbles by 0.1 sin(f / 31)
  // and B by 0.1 cos(f / 33).
  for (const auto& c : cases) {
    sprites.calls.clear();
    DrawRotatingSquares(sprites, &backdrop, c.frame);
    const float f = static_cast<float>(c.frame);
    EXPECT_NEAR(sprites.calls[0].color.r, c.baseA + 0.1f * std::sin(f / 31), 1e-5) << c.frame;
    EXPECT_NEAR(sprites.calls[1].color.r, c.baseB + 0.1f * std::cos(f / 33), 1e-5) << c.frame;
  }
}

}  // namespace
