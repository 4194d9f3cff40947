// The generated assets of the content pack: the files the start-up opens,
// the texture sheets with every rectangle the program draws from a fixed
// place, the font sheets against the glyph arithmetic of the text drawer,
// and the music streams with their loop sections.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "pack_fixture.h"

namespace content_test {
namespace {

// Finds and decodes a PNG in the pack. If it is absent or fails to decode, a failure is recorded
// and an empty picture is returned, so the test goes on instead of stopping.
Picture Texture(const std::string& name) {
  const std::string* bytes = Find(name);
  EXPECT_NE(bytes, nullptr) << name;
  if (!bytes) return {};
  auto p = DecodePng(*bytes);
  EXPECT_TRUE(p.has_value()) << name;
  return p ? *p : Picture{};
}

struct Box {
  int x, y, w, h;
};

// Each box must lie inside the picture and hold at least one opaque pixel.
void ExpectDrawn(const Picture& p, const std::string& what, std::initializer_list<Box> boxes) {
  for (const Box& b : boxes) {
    EXPECT_LE(b.x + b.w, p.width) << what;
    EXPECT_LE(b.y + b.h, p.height) << what;
    EXPECT_TRUE(p.AnyOpaque(b.x, b.y, b.w, b.h)) << what << " at " << b.x << "," << b.y;
  }
}

// Expects five chunks from 00 to 04, the four chip sheets at the pack root and the six music
// streams under snd/.
TEST(ContentPack, HoldsTheChunksTexturesChipSheetsAndMusic) {
  ASSERT_FALSE(Pack().empty()) << "cannot read " << PackPath();
  for (int i = 0; i < 5; ++i)
    EXPECT_NE(Find("motion_bin_0" + std::to_string(i) + ".lua"), nullptr) << i;
  for (const char* f : {"mapchip.png", "mapchip2.png", "mapchip3.png", "mapchipEx.png"})
    EXPECT_NE(Find(f), nullptr) << f;
  for (const char* f :
       {"hoozuki_rc2.ogg", "bgm2.ogg", "bgm3_2.ogg", "bgm3_1.ogg", "bgm4.ogg", "bgmED.ogg"})
    EXPECT_NE(Find(std::string("snd/") + f), nullptr) << f;
}

TEST(ContentPack, FixedRectanglesOfTheSheetsAreDrawn) {
  const Picture chars2 = Texture("img/chars2.png");
  // The right-hand column from x 448, 64 wide: a 240-high panel with two 64-square cells below it.
  ExpectDrawn(chars2, "panel frame and markers",
              {{448, 0, 64, 240}, {448, 240, 64, 64}, {448, 304, 64, 64}});

  const Picture fx = Texture("img/explosion.png");
  // Laser i moves right by 20 per index for the 20×20 cells and by 19 for the head spans, so laser
  // 2 is at x 63 and x 162.
  for (int i = 0; i < 5; ++i)
    ExpectDrawn(fx, "laser " + std::to_string(i),
                {{23 + 20 * i, 6, 20, 20}, {124 + 19 * i, 27, 19, 18}, {124 + 19 * i, 27, 19, 12}});
  // The static laser body uses rows 33..39 of the head's span: solid there.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fx.Alpha(124 + 19 * i + 9, 36), 255) << i;

  const Picture player = Texture("img/player.png");
  for (int type = 0; type < 2; ++type)
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        // Player cells are 24×28 in a 3×3 grid, with type 1 shifted by 144 and a second set 72 to
        // the right. Type 1, row 2, column 1 is at 168,56 and 240,56.
        const int u = 24 * col + 144 * type, v = 28 * row;
        ExpectDrawn(player, "player cell", {{u, v, 24, 28}, {u + 72, v, 24, 28}});
      }
  // Six shots 12 apart, each 10×16, at rows 88 and 136.
  for (int k = 0; k < 6; ++k)
    ExpectDrawn(player, "shot", {{12 * k, 88, 10, 16}, {12 * k, 136, 10, 16}});
  ExpectDrawn(player, "bomb layers",
              {{0, 200, 160, 32}, {160, 200, 160, 32}, {0, 264, 160, 32}, {160, 264, 160, 32}});

  const Picture face = Texture("img/face.png");
  ExpectDrawn(face, "face window", {{0, 0, 64, 64}});
  // Face n is a 32-square cell at x 32×(n+1), so face 1 sits at 64, just past the 64-wide window.
  for (int id = 1; id <= 8; ++id)
    ExpectDrawn(face, "face " + std::to_string(id), {{32 * (id + 1), 0, 32, 32}});
  ExpectDrawn(face, "locked icon", {{1, 65, 20, 20}});
  // 55 icons, 10 to a row, on a 22-pixel pitch from 1,87 with 20-pixel cells: icon 23 is at
  // 67,131.
  for (int i = 0; i < 55; ++i)
    ExpectDrawn(face, "icon " + std::to_string(i),
                {{(i % 10) * 22 + 1, (i / 10) * 22 + 87, 20, 20}});

  const Picture bgfx = Texture("img/bgfx.png");
  ExpectDrawn(bgfx, "title art", {{0, 0, 256, 256}, {0, 310, 320, 70}, {256, 0, 128, 128}});
  for (int i = 0; i < 10; ++i)
    ExpectDrawn(bgfx, "logo cell", {{45 * i, 382, 45, 49}, {45 * i, 431, 45, 49}});

  const Picture ed = Texture("img/ed.png");
  // Four 128×96 pictures in a 2×2 grid, so k = 3 is at 128,96.
  for (int k = 0; k < 4; ++k)
    ExpectDrawn(ed, "epilogue picture", {{128 * (k % 2), 96 * (k / 2), 128, 96}});
}

// Chips are 16-pixel squares, 16 to a row, with chip v at column v%16 and row v/16. Chips 15 and
// 255 must stay empty and all others must be drawn, including the five at y 112, chips 112 to 116.
TEST(ContentPack, ChipSheetsKeepTheEmptyAndAnimatedChips) {
  for (const char* f : {"mapchip.png", "mapchip2.png", "mapchip3.png", "mapchipEx.png"}) {
    const Picture p = Texture(f);
    ASSERT_EQ(p.width, 256) << f;
    ASSERT_EQ(p.height, 256) << f;
    for (int v = 0; v < 256; ++v) {
      const bool drawn = p.AnyOpaque(16 * (v % 16), 16 * (v / 16), 16, 16);
      EXPECT_EQ(drawn, v != 15 && v != 255) << f << " chip " << v;
    }
    for (int k = 0; k < 5; ++k) ExpectDrawn(p, "animated chip", {{16 * k, 112, 16, 16}});
  }
}

// Cell of a character in the two-byte sheets, as the text drawer computes it.
Box SjisCell(int b1, int b2, int cellWidth) {
  // The column counts from second byte 64 in runs of 95, and each first byte gives two rows, the
  // second one when the second byte is 159 or more. So 81 40 is column 0, row 0, and 82 A0 is
  // column 1, row 3.
  const int col = (b2 - 64) % 95, row = 2 * b1 - 258 + (b2 >= 159 ? 1 : 0);
  return {col * cellWidth, row * 8, cellWidth, 8};
}

TEST(ContentPack, FontSheetsFollowTheGlyphLayout) {
  const Picture single = Texture("img/fonta.png");
  // The single-byte sheet starts at byte 32 with 16 cells of 6×8 to a row, so byte 65 is at 6,16.
  auto cell = [](int c) { return Box{((c - 32) % 16) * 6, ((c - 32) / 16) * 8, 6, 8}; };
  for (int c = 33; c <= 90; ++c) {
    const Box b = cell(c);
    EXPECT_TRUE(single.AnyOpaque(b.x, b.y, b.w, b.h)) << "byte " << c;
  }
  // Byte 32, the first cell, must stay blank.
  EXPECT_FALSE(single.AnyOpaque(0, 0, 6, 8)) << "space";

  const Picture small = Texture("img/font4.png");
  // The small sheet indexes from byte 0 in 4×8 cells, so 'a' (97) is at 4,48.
  for (int c : {'a', 'z', 'A', '0', '.', 'f', 'p', 's'})
    EXPECT_TRUE(small.AnyOpaque((c % 16) * 4, (c / 16) * 8, 4, 8)) << "byte " << c;
  // Cell 0, byte 0, must be blank.
  EXPECT_FALSE(small.AnyOpaque(0, 0, 4, 8));

  const Picture six = Texture("img/font6.png"), eight = Texture("img/font8.png");
  // あ (82 A0), ア (83 41), 漢 (8A BF), ！ (81 49), ｛ (81 6F), 熙 (EA A4).
  const int chars[][2] = {{0x82, 0xA0}, {0x83, 0x41}, {0x8A, 0xBF},
                          {0x81, 0x49}, {0x81, 0x6F}, {0xEA, 0xA4}};
  for (const auto& ch : chars) {
    const Box b6 = SjisCell(ch[0], ch[1], 6), b8 = SjisCell(ch[0], ch[1], 8);
    EXPECT_TRUE(six.AnyOpaque(b6.x, b6.y, b6.w, b6.h)) << std::hex << ch[0] << ch[1];
    EXPECT_TRUE(eight.AnyOpaque(b8.x, b8.y, b8.w, b8.h)) << std::hex << ch[0] << ch[1];
  }
  // The ideographic space (81 40) is blank.
  const Box sp = SjisCell(0x81, 0x40, 8);
  EXPECT_FALSE(eight.AnyOpaque(sp.x, sp.y, sp.w, sp.h));
}

struct Stream {
  const char* file;
  double loopStart, loopEnd;
};

TEST(ContentPack, MusicStreamsReachTheirLoopEndsAndLoopSeamlessly) {
  // Loop points are in seconds; at 44100 Hz, bgm4's start of 13.71 s is sample 604611.
  const Stream streams[] = {{"hoozuki_rc2.ogg", 16.3, 84.85}, {"bgm2.ogg", 0, 93.32},
                            {"bgm3_2.ogg", 0, 77.322},        {"bgm3_1.ogg", 0, 61.44},
                            {"bgm4.ogg", 13.71, 125.14},      {"bgmED.ogg", 2.37, 21.38}};
  for (const Stream& s : streams) {
    const std::string* bytes = Find(std::string("snd/") + s.file);
    ASSERT_NE(bytes, nullptr) << s.file;
    int rate = 0;
    const std::vector<float> pcm = DecodeOgg(*bytes, &rate);
    ASSERT_EQ(rate, 44100) << s.file;
    const auto start = static_cast<size_t>(std::llround(s.loopStart * rate));
    const auto end = static_cast<size_t>(std::llround(s.loopEnd * rate));
    ASSERT_GE(pcm.size(), end) << s.file;
    // What follows the loop end is the loop start again: jumping back is
    // inaudible. Compare a quarter second across the seam.
    const size_t window = rate / 4;
    // A window of 11025 samples past the loop end must also be in the stream.
    ASSERT_GE(pcm.size(), end + window) << s.file;
    double diff = 0, level = 0;
    for (size_t i = 0; i < window; ++i) {
      // diff is the largest gap between the samples after the seam and those after the loop start.
      // level is the loudest sample after the start, so a silent start cannot pass by matching
      // silence.
      diff = std::max(diff, static_cast<double>(std::fabs(pcm[end + i] - pcm[start + i])));
      level = std::max(level, static_cast<double>(std::fabs(pcm[start + i])));
    }
    EXPECT_GT(level, 0.01) << s.file << " is silent at its loop start";
    EXPECT_LT(diff, 0.08) << s.file;
  }
}

// Skips the first 44 bytes and reads the rest as 16-bit samples.
TEST(ContentPack, LoopingEffectsJoinAtTheirEnds) {
  for (const char* f : {"snd/se_lasernoise.wav", "snd/se_lasernoise2.wav"}) {
    const std::string* w = Find(f);
    ASSERT_NE(w, nullptr) << f;
    ASSERT_GT(w->size(), 44u);
    const auto* s = reinterpret_cast<const int16_t*>(w->data() + 44);
    const size_t n = (w->size() - 44) / 2;
    // Periodic over one frame (735 samples): the last sample leads into the
    // first as any sample leads into the next.
    EXPECT_EQ(n % 735, 0u) << f;
    // Since n is a multiple of 735, sample n-1 is checked against sample 734 and sample 735
    // against sample 0, each within 40.
    EXPECT_LT(std::abs(s[n - 1] - s[734]), 40) << f;
    EXPECT_LT(std::abs(s[0] - s[735]), 40) << f;
  }
}

}  // namespace
}  // namespace content_test
