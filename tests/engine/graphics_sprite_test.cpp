// Sprite renderer geometry and ordering, read back from the render target.
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graphics_fixture.h"

namespace gfxtest {
namespace {

constexpr float kPi = 3.14159265358979f;

// One queued draw over the probe pixel (10, 10): the kind of call and the
// channel it paints at half alpha with AB_BLEND.
enum class Kind { Fill, Sprite, Rotated, Quad };
struct Queued {
  int32_t priority;
  Kind kind;
  int channel;  // 0 red, 1 green, 2 blue
};

class SpriteTest : public GraphicsTest {
 protected:
  void Issue(const Queued& q, Selene::ITexture* white) {
    ColorF c{0, 0, 0, 0.5f};
    (&c.r)[q.channel] = 1.0f;
    const RectF dst{0, 0, 20, 20};
    const RectF texel{0, 0, 1, 1};
    switch (q.kind) {
      case Kind::Fill: sprites_->FillRect(dst, q.priority, c, 1); break;
      case Kind::Sprite: sprites_->DrawSquare(dst, q.priority, c, texel, white, 0, 0, 1); break;
      case Kind::Rotated:
        sprites_->DrawSquareRotate(dst, q.priority, c, texel, white, 1, 1, 1, 0.3f, {0, 0});
        break;
      case Kind::Quad: {
        const Point2DF corners[4] = {{0, 0}, {20, 0}, {0, 20}, {20, 20}};
        const ColorF colours[4] = {c, c, c, c};
        sprites_->DrawQuad(corners, q.priority, colours, texel, white, 1, 0, 1);
        break;
      }
    }
  }
};

// Three half-transparent layers over black leave 1/2 of the top one, 1/4 of
// the middle one and 1/8 of the bottom one: the pixel tells the order.
TEST_F(SpriteTest, PriorityOrderIsStableAcrossKindsAndTextures) {
  struct Case {
    std::vector<Queued> draws;
    std::array<int, 3> stackBottomToTop;  // channels
  };
  const Case cases[] = {
      {{{5, Kind::Fill, 0}, {3, Kind::Fill, 1}, {4, Kind::Fill, 2}}, {1, 2, 0}},
      {{{7, Kind::Sprite, 0}, {7, Kind::Fill, 1}, {7, Kind::Quad, 2}}, {0, 1, 2}},
      {{{INT_MAX, Kind::Rotated, 0}, {INT_MIN, Kind::Sprite, 1}, {0, Kind::Fill, 2}}, {1, 2, 0}},
      {{{-1, Kind::Quad, 0}, {-2, Kind::Rotated, 1}, {-1, Kind::Sprite, 2}}, {1, 0, 2}},
      {{{2, Kind::Sprite, 2}, {1, Kind::Sprite, 1}, {2, Kind::Fill, 0}}, {1, 2, 0}},
      // Priorities of earlier batches again, in another order, and one far
      // above: each batch finds its layers anew.
      {{{4, Kind::Sprite, 0}, {100, Kind::Fill, 1}, {3, Kind::Fill, 2}}, {2, 0, 1}},
      {{{100, Kind::Quad, 0}, {5, Kind::Sprite, 1}, {-1, Kind::Fill, 2}}, {2, 1, 0}},
  };
  Selene::ITexture* white = MakeTexture(1, 1, {255, 255, 255, 255});
  ASSERT_NE(white, nullptr);
  for (const Case& c : cases) {
    Clear({0, 0, 0, 1});
    sprites_->Begin();
    // Unrelated draws in between, elsewhere, so batches break up.
    for (const Queued& q : c.draws) {
      Issue(q, white);
      sprites_->FillRect({100, 100, 4, 4}, q.priority, {1, 1, 1, 1}, 2);
    }
    sprites_->End();
    Pixel want{0, 0, 0, 255};
    want[c.stackBottomToTop[0]] = 32;
    want[c.stackBottomToTop[1]] = 64;
    want[c.stackBottomToTop[2]] = 128;
    EXPECT_TRUE(Near(At(10, 10), want, 2)) << "case with bottom channel " << c.stackBottomToTop[0];
  }
}

TEST_F(SpriteTest, BeginDropsAnUnfinishedBatchAndEndDrawsOnTheTargetSelectedThen) {
  Clear({0, 0, 0, 1});
  sprites_->Begin();
  sprites_->FillRect({0, 0, 20, 20}, 0, {1, 0, 0, 1}, 0);
  sprites_->Begin();
  sprites_->FillRect({0, 0, 20, 20}, 0, {0, 1, 0, 1}, 0);
  sprites_->End();
  EXPECT_TRUE(Near(At(10, 10), {0, 255, 0, 255}));
}

// A 2x1 texture, red on the left and green on the right.
TEST_F(SpriteTest, RotationTurnsClockwiseAboutTheOffsetCentre) {
  Selene::ITexture* tex = MakeTexture(2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
  ASSERT_NE(tex, nullptr);
  struct Case {
    float angle;
    Point2DF centre;
    std::vector<std::pair<Point2DF, Pixel>> probes;
  };
  const Pixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, black{0, 0, 0, 255};
  // Destination (100, 100, 40, 20): centre (120, 110).
  const Case cases[] = {
      {0.0f, {0, 0}, {{{105, 110}, red}, {{135, 110}, green}, {{120, 125}, black}}},
      // Clockwise on screen: the right (green) end swings down.
      {kPi / 2, {0, 0}, {{{120, 127}, green}, {{120, 93}, red}, {{105, 110}, black}}},
      {-kPi / 2, {0, 0}, {{{120, 127}, red}, {{120, 93}, green}}},
      // Turning half round about (140, 110) moves the sprite to x 140..180.
      {kPi, {20, 0}, {{{145, 110}, green}, {{175, 110}, red}, {{120, 110}, black}}},
      // A quarter turn about (120, 130): the sprite stands at x 130..150,
      // y 110..150, its left end (red) at the top.
      {kPi / 2, {0, 20}, {{{140, 115}, red}, {{140, 145}, green}, {{120, 110}, black}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "angle " << c.angle << " centre " << c.centre.x << "," << c.centre.y);
    Clear({0, 0, 0, 1});
    sprites_->Begin();
    sprites_->DrawSquareRotate({100, 100, 40, 20}, 0, {1, 1, 1, 1}, {0, 0, 2, 1}, tex, 0, 0, 0,
                               c.angle, c.centre);
    sprites_->End();
    for (const auto& [at, want] : c.probes) {
      EXPECT_TRUE(Near(At(static_cast<int>(at.x), static_cast<int>(at.y)), want))
          << "at " << at.x << "," << at.y;
    }
  }
}

// Corners top-left, top-right, bottom-left, bottom-right drawn as (0,1,2)
// and (2,1,3): with the fourth corner pulled inside the first triangle the
// shape is that triangle, where a split along 0-3 would leave a notch.
TEST_F(SpriteTest, QuadIsTheTwoTrianglesSharingTheTopRightBottomLeftEdge) {
  Selene::ITexture* white = MakeTexture(1, 1, {255, 255, 255, 255});
  ASSERT_NE(white, nullptr);
  Clear({0, 0, 0, 1});
  const Point2DF corners[4] = {{0, 0}, {100, 0}, {0, 100}, {20, 20}};
  const ColorF colours[4] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
  sprites_->Begin();
  sprites_->DrawQuad(corners, 0, colours, {0, 0, 1, 1}, white, 1, 0, 0);
  const Point2DF square[4] = {{200, 0}, {300, 0}, {200, 100}, {300, 100}};
  const ColorF corner4[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
  sprites_->DrawQuad(square, 0, corner4, {0, 0, 1, 1}, white, 1, 0, 0);
  sprites_->End();
  EXPECT_TRUE(Near(At(60, 30), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(At(30, 60), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(At(70, 70), {0, 0, 0, 255}));
  // Vertex colours in corner order.
  EXPECT_TRUE(Near(At(201, 1), {255, 0, 0, 255}, 8));
  EXPECT_TRUE(Near(At(298, 1), {0, 255, 0, 255}, 8));
  EXPECT_TRUE(Near(At(201, 98), {0, 0, 255, 255}, 8));
  EXPECT_TRUE(Near(At(298, 98), {255, 255, 255, 255}, 8));
}

// The same texture sampled nearest and linear within one batch, with another
// texture between, and nearest again afterwards.
TEST_F(SpriteTest, FilterChoosesNearestOrLinearPerDraw) {
  Selene::ITexture* ramp = MakeTexture(2, 1, {0, 0, 0, 255, 255, 255, 255, 255});
  Selene::ITexture* other = MakeTexture(1, 1, {0, 0, 255, 255});
  ASSERT_NE(ramp, nullptr);
  ASSERT_NE(other, nullptr);
  Clear({0, 0, 0, 1});
  const ColorF white{1, 1, 1, 1};
  const RectF all{0, 0, 2, 1};
  sprites_->Begin();
  sprites_->DrawSquare({0, 0, 100, 10}, 0, white, all, ramp, 0, 0, 0);
  sprites_->DrawSquare({0, 20, 100, 10}, 0, white, all, ramp, 1, 0, 0);
  sprites_->DrawSquare({0, 40, 10, 10}, 0, white, {0, 0, 1, 1}, other, 1, 0, 0);
  sprites_->DrawSquare({0, 60, 100, 10}, 0, white, all, ramp, 0, 0, 0);
  sprites_->End();
  // Nearest: a hard edge in the middle.
  EXPECT_TRUE(Near(At(40, 5), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(At(60, 5), {255, 255, 255, 255}));
  EXPECT_TRUE(Near(At(40, 65), {0, 0, 0, 255}));
  // Linear: a ramp between the texel centres (x 25..75).
  const Pixel mid = At(50, 25);
  EXPECT_TRUE(Near(mid, {128, 128, 128, 255}, 8));
  const Pixel quarter = At(37, 25);
  EXPECT_GT(quarter[0], 20);
  EXPECT_LT(quarter[0], 100);
  EXPECT_TRUE(Near(At(5, 45), {0, 0, 255, 255}));
}

TEST_F(SpriteTest, SourceRectanglePicksTexelsAndColourMultipliesThem) {
  Selene::ITexture* strip =
      MakeTexture(4, 1, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 200, 100, 50, 255});
  ASSERT_NE(strip, nullptr);
  Clear({0, 0, 0, 1});
  sprites_->Begin();
  sprites_->DrawSquare({0, 0, 10, 10}, 0, {1, 1, 1, 1}, {2, 0, 1, 1}, strip, 0, 0, 0);
  sprites_->DrawSquare({20, 0, 10, 10}, 0, {0.5f, 1, 0.2f, 1}, {3, 0, 1, 1}, strip, 0, 0, 0);
  sprites_->End();
  EXPECT_TRUE(Near(At(5, 5), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(At(25, 5), {100, 100, 10, 255}));
}

TEST_F(SpriteTest, ColourComponentsAreClampedAndNaNIsZero) {
  Selene::ITexture* grey = MakeTexture(1, 1, {100, 100, 100, 255});
  ASSERT_NE(grey, nullptr);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Clear({0, 0, 0, 1});
  sprites_->Begin();
  sprites_->FillRect({0, 0, 10, 10}, 0, {2.0f, -1.0f, nan, 5.0f}, 0);
  sprites_->DrawSquare({20, 0, 10, 10}, 0, {3.0f, 1.0f, -2.0f, 1.0f}, {0, 0, 1, 1}, grey, 0, 0, 0);
  // Alpha above 1 blends as 1, below 0 as 0.
  sprites_->FillRect({40, 0, 10, 10}, 0, {0, 1, 0, 7.0f}, 1);
  sprites_->FillRect({60, 0, 10, 10}, 0, {0, 1, 0, -7.0f}, 1);
  sprites_->End();
  EXPECT_TRUE(Near(At(5, 5), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(At(25, 5), {100, 100, 0, 255}));
  EXPECT_TRUE(Near(At(45, 5), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(At(65, 5), {0, 0, 0, 255}));
}

// One sprite whose source leaves its texture (a glyph placed above the font
// sheet, say) sits between two good ones of the same texture, blend and
// sampling, which the renderer would submit in one call: it draws nothing,
// the good ones still draw, and it is reported once.
TEST_F(SpriteTest, ASourceOutsideItsTextureSparesTheSpritesOfItsRun) {
  Selene::ITexture* white = MakeTexture(4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
  ASSERT_NE(white, nullptr);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    RectF src;
    Kind kind;
  } cases[] = {
      {{0, -8, 4, 8}, Kind::Sprite},   // above the texture
      {{-6, 0, 6, 4}, Kind::Rotated},  // left of it
      {{3, 3, 2, 2}, Kind::Quad},      // partly past its far corner
      {{4, 0, 1, 1}, Kind::Sprite},    // just right of it
      {{0, 0, nan, 1}, Kind::Sprite},
  };
  ::testing::internal::CaptureStderr();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.src.x) + "," + std::to_string(c.src.y));
    Clear({0, 0, 0, 1});
    sprites_->Begin();
    // The whole texture is inside it, to its last edge.
    sprites_->DrawSquare({0, 0, 10, 10}, 0, {1, 0, 0, 1}, {0, 0, 4, 4}, white, 0, 0, 1);
    const RectF bad{20, 0, 10, 10};
    switch (c.kind) {
      case Kind::Rotated:
        sprites_->DrawSquareRotate(bad, 0, {0, 1, 0, 1}, c.src, white, 0, 0, 1, 0.0f, {0, 0});
        break;
      case Kind::Quad: {
        const Point2DF corners[4] = {{20, 0}, {30, 0}, {20, 10}, {30, 10}};
        const ColorF colours[4] = {{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}};
        sprites_->DrawQuad(corners, 0, colours, c.src, white, 0, 0, 1);
        break;
      }
      default: sprites_->DrawSquare(bad, 0, {0, 1, 0, 1}, c.src, white, 0, 0, 1); break;
    }
    sprites_->DrawSquare({40, 0, 10, 10}, 0, {0, 0, 1, 1}, {0, 0, 4, 4}, white, 0, 0, 1);
    sprites_->End();
    EXPECT_TRUE(Near(At(5, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(25, 5), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(At(45, 5), {0, 0, 255, 255}));
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::string report = "lies outside its 4x4 texture";
  const size_t first = err.find(report);
  EXPECT_NE(first, std::string::npos) << err;
  EXPECT_EQ(err.find(report, first + 1), std::string::npos) << err;
}

TEST_F(SpriteTest, NullTextureDrawsNothing) {
  Clear({0.2f, 0.2f, 0.2f, 1});
  const Point2DF corners[4] = {{0, 0}, {20, 0}, {0, 20}, {20, 20}};
  const ColorF colours[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
  sprites_->Begin();
  sprites_->DrawSquare({0, 0, 20, 20}, 0, {1, 1, 1, 1}, {0, 0, 1, 1}, nullptr, 0, 0, 0);
  sprites_->DrawSquareRotate({0, 0, 20, 20}, 0, {1, 1, 1, 1}, {0, 0, 1, 1}, nullptr, 0, 0, 0, 1.0f,
                             {0, 0});
  sprites_->DrawQuad(corners, 0, colours, {0, 0, 1, 1}, nullptr, 0, 0, 0);
  sprites_->End();
  EXPECT_TRUE(Near(At(10, 10), {51, 51, 51, 255}));
}

}  // namespace
}  // namespace gfxtest
