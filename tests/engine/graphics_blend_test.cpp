// Every blend code on known pixels, through the three ways a source colour
// reaches the blender: a filled rectangle, a white texture tinted by the
// colour, and a texture carrying the colour with a white tint.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "graphics_fixture.h"

namespace gfxtest {
namespace {

struct BlendCase {
  int32_t code;
  std::array<float, 4> dst;   // r, g, b, a of the cleared target
  std::array<float, 4> src;   // r, g, b, a of the source
  std::array<float, 3> want;  // resulting r, g, b; the alpha stays dst's
};

// Expected values written out from the formulas
//   0 d = s; 1 d = s*a + d*(1-a); 2 d = d + s*a; 4 d = d - s*a;
//   6 d = d*(s*a + 1 - a); 7 d = d + s*a*(1 - d), clamped to 0..1.
const BlendCase kCases[] = {
    {0, {0.4f, 0.6f, 0.8f, 0.6f}, {0.8f, 0.4f, 0.2f, 0.6f}, {0.8f, 0.4f, 0.2f}},
    {1, {0.4f, 0.6f, 0.8f, 0.6f}, {0.8f, 0.4f, 0.2f, 0.6f}, {0.64f, 0.48f, 0.44f}},
    {2, {0.4f, 0.6f, 0.8f, 0.6f}, {0.8f, 0.4f, 0.2f, 0.6f}, {0.88f, 0.84f, 0.92f}},
    {2, {0.8f, 0.2f, 0.6f, 1.0f}, {1.0f, 0.2f, 0.8f, 0.6f}, {1.0f, 0.32f, 1.0f}},
    {4, {0.4f, 0.6f, 0.8f, 0.6f}, {0.8f, 0.4f, 0.2f, 0.6f}, {0.0f, 0.36f, 0.68f}},
    {4, {1.0f, 1.0f, 0.2f, 1.0f}, {0.2f, 1.0f, 0.4f, 1.0f}, {0.8f, 0.0f, 0.0f}},
    {6, {0.4f, 0.6f, 0.8f, 0.6f}, {0.8f, 0.4f, 0.2f, 0.6f}, {0.352f, 0.384f, 0.416f}},
    {6, {1.0f, 0.8f, 0.4f, 1.0f}, {0.2f, 0.6f, 1.0f, 1.0f}, {0.2f, 0.48f, 0.4f}},
    {7, {0.4f, 0.6f, 0.8f, 0.6f}, {0.8f, 0.4f, 0.2f, 0.6f}, {0.688f, 0.696f, 0.824f}},
    {7, {0.2f, 0.0f, 1.0f, 1.0f}, {1.0f, 0.6f, 0.4f, 1.0f}, {1.0f, 0.6f, 1.0f}},
    // 3, 5 and unknown codes draw as blend.
    {3, {0.4f, 0.6f, 0.8f, 0.6f}, {0.8f, 0.4f, 0.2f, 0.6f}, {0.64f, 0.48f, 0.44f}},
    {5, {0.4f, 0.6f, 0.8f, 0.6f}, {0.8f, 0.4f, 0.2f, 0.6f}, {0.64f, 0.48f, 0.44f}},
    {-1, {0.4f, 0.6f, 0.8f, 0.6f}, {0.8f, 0.4f, 0.2f, 0.6f}, {0.64f, 0.48f, 0.44f}},
    {99, {0.4f, 0.6f, 0.8f, 0.6f}, {0.8f, 0.4f, 0.2f, 0.6f}, {0.64f, 0.48f, 0.44f}},
};

int Byte(float v) { return static_cast<int>(std::lround(v * 255.0f)); }

Pixel Want(const BlendCase& c) {
  return {Byte(c.want[0]), Byte(c.want[1]), Byte(c.want[2]), Byte(c.dst[3])};
}

class BlendTest : public GraphicsTest {
 protected:
  // Draws `c` three ways side by side at x = 10, 30, 50; returns the pixels.
  std::array<Pixel, 3> DrawThreeWays(const BlendCase& c) {
    const std::vector<uint8_t> white(4, 255);
    std::vector<uint8_t> coloured(4);
    for (int i = 0; i < 4; ++i) coloured[i] = static_cast<uint8_t>(Byte(c.src[i]));
    Selene::ITexture* whiteTex = MakeTexture(1, 1, white);
    Selene::ITexture* colourTex = MakeTexture(1, 1, coloured);
    EXPECT_NE(whiteTex, nullptr);
    EXPECT_NE(colourTex, nullptr);
    const ColorF tint{c.src[0], c.src[1], c.src[2], c.src[3]};
    const ColorF plain{1, 1, 1, 1};
    const RectF texel{0, 0, 1, 1};
    Clear({c.dst[0], c.dst[1], c.dst[2], c.dst[3]});
    sprites_->Begin();
    sprites_->FillRect({0, 0, 20, 20}, 0, tint, c.code);
    sprites_->DrawSquare({20, 0, 20, 20}, 0, tint, texel, whiteTex, 0, 0, c.code);
    sprites_->DrawSquare({40, 0, 20, 20}, 0, plain, texel, colourTex, 0, 0, c.code);
    sprites_->End();
    return {At(10, 10), At(30, 10), At(50, 10)};
  }
};

TEST_F(BlendTest, RendererIsTheExactOne) {
  // The offscreen driver gives the renderer that draws every formula.
  EXPECT_STREQ(Selene::impl::RendererName(gm_), "opengles2");
}

TEST_F(BlendTest, EachFormulaOnKnownPixels) {
  for (const BlendCase& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "blend code " << c.code << " dst " << c.dst[0] << ","
                                      << c.dst[1] << "," << c.dst[2]);
    const std::array<Pixel, 3> got = DrawThreeWays(c);
    EXPECT_TRUE(Near(got[0], Want(c))) << "filled rectangle";
    EXPECT_TRUE(Near(got[1], Want(c))) << "tinted white texture";
    EXPECT_TRUE(Near(got[2], Want(c))) << "coloured texture";
  }
}

// Codes 6 and 7 draw from a premultiplied copy made the first time one of
// them needs it: on a texture already drawn with another code, in an earlier
// batch and earlier in the same one, and drawn with that code again after.
TEST_F(BlendTest, MulAndScreenOnATextureFirstDrawnWithAnotherCode) {
  for (const BlendCase& c : kCases) {
    if (c.code != 6 && c.code != 7) continue;
    SCOPED_TRACE(::testing::Message() << "blend code " << c.code << " dst " << c.dst[0] << ","
                                      << c.dst[1] << "," << c.dst[2]);
    std::vector<uint8_t> coloured(4);
    for (int i = 0; i < 4; ++i) coloured[i] = static_cast<uint8_t>(Byte(c.src[i]));
    Selene::ITexture* tex = MakeTexture(1, 1, coloured);
    ASSERT_NE(tex, nullptr);
    const ColorF plain{1, 1, 1, 1};
    const RectF texel{0, 0, 1, 1};
    const ColorF dst{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
    Clear(dst);
    sprites_->Begin();
    sprites_->DrawSquare({0, 0, 20, 20}, 0, plain, texel, tex, 0, 0, 1);
    sprites_->End();
    Clear(dst);
    sprites_->Begin();
    sprites_->DrawSquare({0, 0, 20, 20}, 0, plain, texel, tex, 0, 0, 1);
    sprites_->DrawSquare({20, 0, 20, 20}, 0, plain, texel, tex, 0, 0, c.code);
    sprites_->DrawSquare({40, 0, 20, 20}, 0, plain, texel, tex, 1, 0, 1);
    sprites_->End();
    Pixel blended{0, 0, 0, Byte(c.dst[3])};
    for (int i = 0; i < 3; ++i) {
      blended[i] = Byte(c.src[i] * c.src[3] + c.dst[i] * (1.0f - c.src[3]));
    }
    EXPECT_TRUE(Near(At(10, 10), blended)) << "code 1 before";
    EXPECT_TRUE(Near(At(30, 10), Want(c))) << "code " << c.code;
    EXPECT_TRUE(Near(At(50, 10), blended)) << "code 1 after";
  }
}

// One colour drawn in turn with codes that premultiply it (6, 7) and codes
// that do not (1): each draw gets the vertex colour its own code asks for,
// whatever the draw before had.
TEST_F(BlendTest, OneColourInTurnUnderCodesThatPremultiplyItAndCodesThatDoNot) {
  const BlendCase* byCode[8] = {};
  for (const BlendCase& c : kCases) {
    if (c.dst == kCases[1].dst && c.src == kCases[1].src && c.code >= 0 && c.code < 8) {
      byCode[c.code] = &c;
    }
  }
  const int32_t codes[] = {1, 6, 1, 7, 6, 1};
  const BlendCase& any = kCases[1];
  Clear({any.dst[0], any.dst[1], any.dst[2], any.dst[3]});
  sprites_->Begin();
  for (size_t i = 0; i < std::size(codes); ++i) {
    sprites_->FillRect({20.0f * static_cast<float>(i), 0, 20, 20}, 0,
                       {any.src[0], any.src[1], any.src[2], any.src[3]}, codes[i]);
  }
  sprites_->End();
  for (size_t i = 0; i < std::size(codes); ++i) {
    ASSERT_NE(byCode[codes[i]], nullptr);
    EXPECT_TRUE(Near(At(20 * static_cast<int>(i) + 10, 10), Want(*byCode[codes[i]])))
        << "draw " << i << ", code " << codes[i];
  }
}

// Without the exact renderer (the dummy driver gives the software one) the
// codes with a built-in equivalent still draw exactly; subtraction and screen
// fall back to the nearest built-in modes.
TEST(BlendFallback, SoftwareRendererKeepsTheBuiltInFormulas) {
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  const std::string driver = previous != nullptr ? previous : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  DrawEveryFrame drawAll;
  Selene::ICore* core = CreateCore();
  ASSERT_TRUE(core->OpenWindow("test", 64, 64, 1, 1));
  ASSERT_TRUE(core->CreateGraphicsManager({0, 3}, false));
  Selene::IGraphicsManager* gm = core->GetGraphicsManager();
  EXPECT_STREQ(Selene::impl::RendererName(gm), "software");
  Selene::ISpriteRenderer* sprites = gm->CreateSpriteRenderer();
  for (const BlendCase& c : kCases) {
    if (c.code == 4 || c.code == 7) continue;
    SCOPED_TRACE(::testing::Message() << "blend code " << c.code);
    gm->Clear(1, 0, {c.dst[0], c.dst[1], c.dst[2], 1.0f});
    sprites->Begin();
    sprites->FillRect({0, 0, 8, 8}, 0, {c.src[0], c.src[1], c.src[2], c.src[3]}, c.code);
    sprites->End();
    const std::vector<uint8_t> p = Selene::impl::ReadTargetPixels(gm, {4, 4, 1, 1});
    ASSERT_EQ(p.size(), 4u);
    Pixel want = Want(c);
    want[3] = -1;
    EXPECT_TRUE(Near({p[0], p[1], p[2], p[3]}, want, 2));
  }
  sprites->Release();
  core->Release();
  if (previous != nullptr) {
    setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
  EXPECT_EQ(SeleneLiveObjectCount(), 0);
}

}  // namespace
}  // namespace gfxtest
