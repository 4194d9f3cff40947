/*
 * Checks SpriteText's glyph placement against a recording sprite renderer. Each Render, RenderP or
 * RenderFont4 call should queue one sprite per drawn character: the destination is rounded or not,
 * the source cell comes from the character code, and the texture comes from font slots 3 to 6,
 * which the fixture fills with fake textures. ExpectGlyphs compares the recorded calls in order
 * and checks blend 1 and no fill on each. The last test checks ToShiftJis, which turns program
 * text into the bytes these renderers read.
 */
#include "core/sprite_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/registry.h"
#include "core/shift_jis.h"
#include "fake_engine.h"

namespace {

// Points Game's sprite renderer and font slots at recording stand-ins.
class SpriteTextTest : public ::testing::Test {
 protected:
  // Slots 3 to 6 are the font slots these renderers use; TearDown releases each one and clears the
  // pointer.
  void SetUp() override {
    for (int slot = 3; slot <= 6; ++slot) {
      textures[slot] = fake::NewTexture(nullptr, "font" + std::to_string(slot));
    }
  }
  void TearDown() override {
    for (int slot = 3; slot <= 6; ++slot) {
      textures[slot]->Release();
      textures[slot] = nullptr;
    }
  }
  Selene::ITexture* Font(int slot) const { return textures[slot]; }

  // One expected glyph: destination x, y, w, h; source x, y, w, h; font slot.
  struct Glyph {
    float dx, dy, dw, dh;
    float sx, sy, sw, sh;
    int slot;
  };
  void ExpectGlyphs(const std::vector<Glyph>& glyphs) {
    ASSERT_EQ(sprites.calls.size(), glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
      const fake::SpriteCall& c = sprites.calls[i];
      const Glyph& g = glyphs[i];
      SCOPED_TRACE("glyph " + std::to_string(i));
      EXPECT_FLOAT_EQ(c.dst.x, g.dx);
      EXPECT_FLOAT_EQ(c.dst.y, g.dy);
      EXPECT_FLOAT_EQ(c.dst.w, g.dw);
      EXPECT_FLOAT_EQ(c.dst.h, g.dh);
      EXPECT_FLOAT_EQ(c.src.x, g.sx);
      EXPECT_FLOAT_EQ(c.src.y, g.sy);
      EXPECT_FLOAT_EQ(c.src.w, g.sw);
      EXPECT_FLOAT_EQ(c.src.h, g.sh);
      EXPECT_EQ(c.texture, Font(g.slot));
      EXPECT_EQ(c.blend, 1);
      EXPECT_FALSE(c.fill);
    }
  }

  fake::RecordingSprites sprites;
  Selene::ITexture* textures[kTextureSlots] = {};
  // Member order matters: sprites and textures are declared above text, which is built from them.
  SpriteText text{8, 16, &sprites, textures};
  const Selene::ColorF white{1.0f, 1.0f, 1.0f, 1.0f};
};

TEST_F(SpriteTextTest, StartsAtSizeOneWithGivenHeightAndPriority) {
  EXPECT_EQ(text.size, 1.0f);
  EXPECT_EQ(text.height, 8);
  EXPECT_EQ(text.priority, 16);
}

TEST_F(SpriteTextTest, RenderRoundsPositionsAndAdvancesSixPerCharacter) {
  text.priority = 20;
  const Selene::ColorF color{0.5f, 0.25f, 1.0f, 0.75f};
  // 'A' is 33 codes after the space: column 1, row 2. "\x82\xA0" is a
  // two-byte character: column (0xA0 - 64) mod 95 = 1, row 2*0x82 - 258 + 1.
  // "\x83\x41": column 1, row 4 (second byte below 159).
  text.Render("A\x82\xA0\x83\x41 Z", 10.5f, 20.5f, color);
  // Single-byte cells are 6 × 8, sixteen per row counted from the space: 'Z' is 58 after it, so
  // column 10, row 3, source (60, 24). Two-byte characters come from slot 4.
  ExpectGlyphs({
      {11, 21, 6, 8, 6, 16, 6, 8, 3},
      {17, 21, 6, 8, 6, 24, 6, 8, 4},
      {23, 21, 6, 8, 6, 32, 6, 8, 4},
      {29, 21, 6, 8, 0, 0, 6, 8, 3},
      {35, 21, 6, 8, 60, 24, 6, 8, 3},
  });
  for (const fake::SpriteCall& c : sprites.calls) {
    EXPECT_EQ(c.priority, 20);
    EXPECT_EQ(c.color.r, 0.5f);
    EXPECT_EQ(c.color.a, 0.75f);
  }
}

TEST_F(SpriteTextTest, RenderRoundsHalvesAwayFromZeroAndTruncatesSize) {
  text.Render("A", -0.5f, -2.5f, white);
  text.size = 1.5f;
  text.Render("AB", 0.0f, 0.0f, white);  // 9 × 12 glyphs, advancing 9
  text.size = 1.3f;
  text.Render("AB", 0.0f, 0.0f, white);  // trunc 7.8 × trunc 10.4; 2nd at round(7.8)
  ExpectGlyphs({
      {-1, -3, 6, 8, 6, 16, 6, 8, 3},
      {0, 0, 9, 12, 6, 16, 6, 8, 3},
      {9, 0, 9, 12, 12, 16, 6, 8, 3},
      {0, 0, 7, 10, 6, 16, 6, 8, 3},
      {8, 0, 7, 10, 12, 16, 6, 8, 3},
  });
}

TEST_F(SpriteTextTest, RenderStopsAtDanglingFirstByteAndDrawsNothingForEmptyText) {
  text.Render("", 0.0f, 0.0f, white);
  EXPECT_TRUE(sprites.calls.empty());
  // A first byte with no second byte ends the text, so only the 'A' is drawn.
  text.Render("A\x82", 0.0f, 0.0f, white);
  text.Render("b", 0.0f, 0.0f, white);  // lower case starts a two-byte character
  ASSERT_EQ(sprites.calls.size(), 1u);
  std::string withNul("A\0B", 3);
  // A NUL ends the text even inside a longer string, so again only 'A' is drawn.
  text.Render(withNul, 0.0f, 0.0f, white);
  EXPECT_EQ(sprites.calls.size(), 2u);
}

TEST_F(SpriteTextTest, RenderPUsesEightPixelCellsForTwoByteCharacters) {
  text.size = 1.5f;
  text.RenderP(
      "A\x82\xA0"
      "B",
      0.25f, 0.5f, white);
  // RenderP keeps fractional positions. Its two-byte cells are 8 × 8 from slot 5, scaled to 12 ×
  // 12 at size 1.5, and advance 12, while single-byte ones advance 9.
  ExpectGlyphs({
      {0.25f, 0.5f, 9, 12, 6, 16, 6, 8, 3},
      {9.25f, 0.5f, 12, 12, 8, 24, 8, 8, 5},
      {21.25f, 0.5f, 9, 12, 12, 16, 6, 8, 3},
  });
}

// A stored name may hold any byte; one below the space has no glyph on the
// sheet (its place would lie above the texture) and draws as a space, taking
// its cell.
TEST_F(SpriteTextTest, ControlBytesDrawAsSpacesInRenderAndRenderP) {
  const std::string controls(
      "A\n\t\x01\x1F"
      "B",
      6);
  text.Render(controls, 0.0f, 0.0f, white);
  text.RenderP(controls, 0.0f, 10.0f, white);
  ExpectGlyphs({
      {0, 0, 6, 8, 6, 16, 6, 8, 3},
      {6, 0, 6, 8, 0, 0, 6, 8, 3},
      {12, 0, 6, 8, 0, 0, 6, 8, 3},
      {18, 0, 6, 8, 0, 0, 6, 8, 3},
      {24, 0, 6, 8, 0, 0, 6, 8, 3},
      {30, 0, 6, 8, 12, 16, 6, 8, 3},
      {0, 10, 6, 8, 6, 16, 6, 8, 3},
      {6, 10, 6, 8, 0, 0, 6, 8, 3},
      {12, 10, 6, 8, 0, 0, 6, 8, 3},
      {18, 10, 6, 8, 0, 0, 6, 8, 3},
      {24, 10, 6, 8, 0, 0, 6, 8, 3},
      {30, 10, 6, 8, 12, 16, 6, 8, 3},
  });
}

TEST_F(SpriteTextTest, RenderFont4DrawsEveryByteAndBreaksLines) {
  text.size = 2.0f;
  text.RenderFont4("AB\nC\xC8", 3.25f, 4.5f, white);
  // RenderFont4 takes 4 × 8 cells from slot 6, sixteen per row counted from code 0: 'A' (65) is
  // column 1, row 4, source (4, 32), and 0xC8 (200) is column 8, row 12, source (32, 96). The
  // newline goes back to the start x and down one scaled height, 16.
  ExpectGlyphs({
      {3.25f, 4.5f, 8, 16, 4, 32, 4, 8, 6},
      {11.25f, 4.5f, 8, 16, 8, 32, 4, 8, 6},
      {3.25f, 20.5f, 8, 16, 12, 32, 4, 8, 6},
      {11.25f, 20.5f, 8, 16, 32, 96, 4, 8, 6},
  });
}

TEST_F(SpriteTextTest, AFrameNotDrawnQueuesNoGlyph) {
  // While the renderer is not drawing a frame, none of the three render calls queues a sprite.
  sprites.drawing = false;
  text.Render("AB\x88\x9f", 0.0f, 0.0f, white);
  text.RenderP("AB\x88\x9f", 0.0f, 10.0f, white);
  text.RenderFont4("A\nB", 0.0f, 20.0f, white);
  EXPECT_TRUE(sprites.calls.empty());
}

TEST(ShiftJis, ConvertsProgramTextsForTheFont) {
  EXPECT_EQ(ToShiftJis("あ"), "\x82\xA0");
  EXPECT_EQ(ToShiftJis("SCORE アイテム"), "SCORE \x83\x41\x83\x43\x83\x65\x83\x80");
  EXPECT_EQ(ToShiftJis("〜"), "\x81\x60");
  EXPECT_EQ(ToShiftJis(""), "");
  EXPECT_EQ(ToShiftJis("A\xFF"
                       "B"),
            "A?B");  // not UTF-8
}

}  // namespace
