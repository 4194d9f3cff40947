/*
 * Checks the side panel drawing against a recording fake renderer. SidePanelTest builds on
 * GameFixture: SetUp gives texture slots fresh fakes and resets the point, ratio, ranking tables
 * and score, and Draw clears the recorded sprite calls before calling DrawSidePanel. Shapes keeps
 * the calls that are not glyphs, in draw order, and Texts rebuilds strings from glyph source
 * rectangles, so tests can assert where each frame, marker, face, flash and text lands, and in
 * what colour and priority. FaceTextColor and PanelRatioColor are tested as plain functions, and a
 * StageSceneTest checks that the stage draws the panel after its field.
 */
#include "stage/side_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/game.h"
#include "fake_engine.h"
#include "game_fixture.h"
#include "stage_scene_fixture.h"

namespace {

// Exact comparison of all four channels, with no tolerance; a differing alpha alone makes two
// colours differ.
bool SameColor(const Selene::ColorF& a, const Selene::ColorF& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A text as the recording renderer saw it: its glyphs joined while they
// follow each other on one row in one colour.
struct SeenText {
  std::string text;
  float x = 0.0f, y = 0.0f;
  // Destination width of the run's first glyph, which shows the text size: 6 at size 1, 12 at
  // double size.
  float glyphWidth = 0.0f;
  Selene::ColorF color;
  int32_t priority = 0;
  bool small = false;  // the 4-pixel font
};

class SidePanelTest : public GameFixture {
 protected:
  // Every slot gets its own fake texture, so texture pointers tell the draws apart; slots 3 and 6
  // are the two glyph fonts that IsGlyph checks.
  void SetUp() override {
    GameFixture::SetUp();
    Game& g = game();
    for (int32_t slot : {1, 3, 4, 5, 6, 10}) {
      g.textures[slot] = fake::NewTexture(&engine, "slot" + std::to_string(slot));
    }
    // TextsSitAtTheirRows reads these values back as "  80" and "07".
    g.point = 80;
    g.ratio = 7;
    g.ratioBoost = 0;
    // With the tables empty, the high score comes only from what a test inserts.
    for (auto& table : g.rankingTables) table.clear();
    g.player->score = 0;
    // Drops the draws made during setup, so they never count as panel draws.
    sprites().calls.clear();
  }

  void TearDown() override {
    // The tables live in the Game singleton, so they are emptied again so that no later test sees
    // these entries.
    for (auto& table : game().rankingTables) table.clear();
    GameFixture::TearDown();
  }

  void Draw(const SidePanelView& view) {
    // Each Draw starts from an empty recording, so Shapes and Texts see only this one panel.
    sprites().calls.clear();
    DrawSidePanel(view, game(), sprites());
  }

  // Draws that are not glyphs.
  std::vector<fake::SpriteCall> Shapes() const {
    std::vector<fake::SpriteCall> out;
    // Draw order is kept; tests rely on shapes[0] being the frame.
    for (const fake::SpriteCall& c : engine.sprites->calls) {
      if (!IsGlyph(c)) out.push_back(c);
    }
    return out;
  }

  std::vector<SeenText> Texts() const {
    const Game& g = Game::Instance();
    // Source rows in the font texture are one text height apart, so src.y divided by this gives
    // the glyph's row.
    const float h = static_cast<float>(g.spriteText->height);
    std::vector<SeenText> out;
    float nextX = 0.0f;
    for (const fake::SpriteCall& c : engine.sprites->calls) {
      if (!IsGlyph(c)) continue;
      // The 4-pixel font starts at character 0, and the 6-pixel font is offset by 32. For example,
      // a 6-pixel glyph at src.x 18 and src.y 16 with a height of 8 gives 18/6 = 3, plus 16*2 for
      // row 2, plus 32, which is 67, the letter 'C'.
      const bool small = c.texture == g.textures[6];
      const int32_t cell = small ? 4 : 6;
      const int32_t code = static_cast<int32_t>(c.src.x) / cell +
                           16 * static_cast<int32_t>(c.src.y / h) + (small ? 0 : 32);
      // A glyph joins the previous run only if it sits on the same row, starts exactly where the
      // last glyph ended, and has the same colour and font.
      const bool continues = !out.empty() && out.back().y == c.dst.y && nextX == c.dst.x &&
                             SameColor(out.back().color, c.color) && out.back().small == small;
      if (!continues)
        out.push_back(SeenText{"", c.dst.x, c.dst.y, c.dst.w, c.color, c.priority, small});
      out.back().text += static_cast<char>(code);
      // "  80" at x 266 ends at 266 + 4*6 = 290, exactly where "*" starts. They still split into
      // two runs because the star is drawn at half alpha.
      nextX = c.dst.x + c.dst.w;
    }
    return out;
  }

  // Returns the first run whose text matches exactly. A string drawn in two colours, or broken
  // across rows, is never found whole.
  std::optional<SeenText> Find(const std::string& text) const {
    for (const SeenText& t : Texts()) {
      if (t.text == text) return t;
    }
    return std::nullopt;
  }

  // Fills, such as the flash, count as shapes even when drawn with a font texture.
  static bool IsGlyph(const fake::SpriteCall& c) {
    const Game& g = Game::Instance();
    return !c.fill && (c.texture == g.textures[3] || c.texture == g.textures[6]);
  }
};

constexpr Selene::ColorF kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Selene::ColorF kOrange{1.0f, 0.7f, 0.3f, 1.0f};
constexpr Selene::ColorF kRed{1.0f, 0.0f, 0.0f, 1.0f};

// The frame is always drawn; the marker shows MILD play from row 240 and
// the extra stage from row 304 whatever the setting; NORMAL play has none.
TEST_F(SidePanelTest, FrameAndMarkerByStageAndSetting) {
  struct Case {
    int32_t stage, mild;
    float markerRow;  // -1: no marker
  };
  for (const Case& c : {Case{0, 0, -1.0f}, Case{3, 0, -1.0f}, Case{0, 1, 240.0f},
                        Case{5, 1, 240.0f}, Case{6, 0, 304.0f}, Case{6, 1, 304.0f}}) {
    game().settings.mild = c.mild;
    // SidePanelView fields are given as stage, frame, face window, replay and demonstration.
    Draw(SidePanelView{c.stage, 0, nullptr, false, false});
    const std::vector<fake::SpriteCall> shapes = Shapes();
    // With no face window, only the frame is drawn, plus the marker when the case has one. For
    // example, stage 6 with mild 0 draws two shapes, and its marker reads row 304.
    ASSERT_EQ(shapes.size(), c.markerRow < 0.0f ? 1u : 2u) << c.stage << " " << c.mild;
    const fake::SpriteCall& frame = shapes[0];
    EXPECT_EQ(frame.texture, game().textures[1]);
    EXPECT_EQ(frame.src.x, 448.0f);
    EXPECT_EQ(frame.src.h, 240.0f);
    EXPECT_EQ(frame.dst.x, 256.0f);
    EXPECT_EQ(frame.dst.w, 64.0f);
    EXPECT_EQ(frame.dst.h, 240.0f);
    EXPECT_EQ(frame.priority, 17);
    EXPECT_EQ(frame.blend, 0);
    if (c.markerRow < 0.0f) continue;
    const fake::SpriteCall& marker = shapes[1];
    EXPECT_EQ(marker.texture, game().textures[1]);
    EXPECT_EQ(marker.src.x, 448.0f);
    EXPECT_EQ(marker.src.y, c.markerRow) << c.stage << " " << c.mild;
    EXPECT_EQ(marker.dst.x, 256.0f);
    EXPECT_EQ(marker.dst.y, 176.0f);
    EXPECT_EQ(marker.blend, 0);
  }
}

// The open window: its frame, the face blinking between half and full
// brightness every 2 frames, the set lines only in the face's colour, and the
// opening flash fading with the window's timer. The text priority comes back.
TEST_F(SidePanelTest, FaceWindowDrawsWindowFaceLinesAndFlash) {
  FaceWindow face;
  face.SetFace(3);
  face.SetLine(0, "HI");
  face.SetLine(2, "BYE");
  face.faceTimer = 3;
  face.flash = 3;
  game().spriteText->priority = 5;
  // The brightness is half when frame/2 is even: frame 0 gives 0, which is half; frame 2 gives 1,
  // which is full; frame 5 gives 2, which is half; frame 7 gives 3, which is full.
  for (const auto& [frame, brightness] : {std::pair{0, 0.5f}, {2, 1.0f}, {5, 0.5f}, {7, 1.0f}}) {
    Draw(SidePanelView{0, frame, &face, false, false});
    const std::vector<fake::SpriteCall> shapes = Shapes();
    // The order is the panel frame, then the window, the face and the flash; the face window adds
    // three shapes to the panel frame.
    ASSERT_EQ(shapes.size(), 4u);  // frame, window, face, flash
    EXPECT_EQ(shapes[1].texture, game().textures[10]);
    EXPECT_EQ(shapes[1].src.x, 0.0f);
    EXPECT_EQ(shapes[1].src.w, 64.0f);
    EXPECT_EQ(shapes[1].dst.y, 176.0f);
    EXPECT_EQ(shapes[1].blend, 0);
    const fake::SpriteCall& f = shapes[2];
    EXPECT_EQ(f.texture, game().textures[10]);
    EXPECT_EQ(f.src.x, 128.0f);
    EXPECT_EQ(f.src.w, 32.0f);
    EXPECT_EQ(f.dst.x, 272.0f);
    EXPECT_EQ(f.dst.y, 179.0f);
    // The face is drawn with blend mode 1, while the window and the frame use 0.
    EXPECT_EQ(f.blend, 1);
    EXPECT_TRUE(SameColor(f.color, Selene::ColorF{brightness, brightness, brightness, 1.0f}))
        << frame;
    const fake::SpriteCall& flash = shapes[3];
    EXPECT_TRUE(flash.fill);
    EXPECT_EQ(flash.blend, 2);
    EXPECT_EQ(flash.priority, 17);
    EXPECT_FLOAT_EQ(flash.color.a, 0.7f);
  }
  // The same blue that FaceTextColor gives for id 4 in the table test.
  const Selene::ColorF blue{0.3f, 0.65f, 1.0f, 1.0f};
  // These texts come from the last draw of the loop, at frame 7.
  const std::optional<SeenText> first = Find("HI"), third = Find("BYE");
  ASSERT_TRUE(first && third);
  EXPECT_EQ(first->x, 256.0f);
  EXPECT_EQ(first->y, 215.0f);
  EXPECT_EQ(third->y, 231.0f);
  EXPECT_TRUE(SameColor(first->color, blue));
  EXPECT_EQ(first->priority, 17);
  // The panel draws its text at priority 17, then restores the text drawer's own priority.
  EXPECT_EQ(game().spriteText->priority, 5);

  face.flash = -1;
  face.lineTimers[0] = -1;
  Draw(SidePanelView{0, 0, &face, false, false});
  EXPECT_EQ(Shapes().size(), 3u) << "no flash";
  EXPECT_FALSE(Find("HI"));
  EXPECT_TRUE(Find("BYE"));
}

// A hidden window and a demonstration draw no window at all.
TEST_F(SidePanelTest, NoFaceWindowWhenHiddenOrInADemonstration) {
  FaceWindow face;
  face.SetFace(1);
  face.SetLine(0, "HI");
  // The last view field set marks a demonstration; the panel frame alone remains.
  Draw(SidePanelView{0, 0, &face, false, true});
  EXPECT_EQ(Shapes().size(), 1u);
  EXPECT_FALSE(Find("HI"));
  face.Hide();
  Draw(SidePanelView{0, 0, &face, false, false});
  EXPECT_EQ(Shapes().size(), 1u);
}

// In a frame the renderer does not draw, the panel queues nothing, yet
// leaves the text drawer as drawing it does: at size 1, its priority kept.
TEST_F(SidePanelTest, AFrameNotDrawnQueuesNothingAndLeavesTheTextDrawerAsDrawingDoes) {
  FaceWindow face;
  face.SetFace(3);
  face.SetLine(0, "HI");
  face.faceTimer = 3;
  face.flash = 3;
  // Stage 6, replay and showFps together make every optional part of the panel try to draw.
  game().settings.showFps = 1;
  SpriteText& text = *game().spriteText;
  text.priority = 5;
  for (bool drawing : {true, false}) {
    SCOPED_TRACE(drawing ? "drawn" : "not drawn");
    sprites().drawing = drawing;
    // Set to 3 before each draw so that the reset to 1 is seen in both branches.
    text.size = 3.0f;
    Draw(SidePanelView{6, 0, &face, true, false});
    // Nothing at all is recorded when the renderer is not drawing.
    EXPECT_EQ(sprites().calls.empty(), !drawing);
    EXPECT_EQ(text.size, 1.0f);
    EXPECT_EQ(text.priority, 5);
  }
  // The sprite recorder outlives this test, so drawing is switched back on for the tests after it.
  sprites().drawing = true;
}

// Ids 1 to 8 come from the table. Id 0, id 9 and negative ids fall outside it and give white.
TEST(FaceTextColor, ByFaceIdAndWhiteOutsideTheTable) {
  struct Case {
    int32_t id;
    Selene::ColorF color;
  };
  for (const Case& c :
       {Case{1, {1.0f, 0.5f, 0.5f, 1.0f}}, Case{4, {0.3f, 0.65f, 1.0f, 1.0f}},
        Case{6, {227.0f / 255.0f, 132.0f / 255.0f, 227.0f / 255.0f, 1.0f}},
        Case{8, {1.0f, 0.3f, 0.3f, 1.0f}}, Case{0, kWhite}, Case{9, kWhite}, Case{-1, kWhite}}) {
    EXPECT_TRUE(SameColor(FaceTextColor(c.id), c.color)) << c.id;
  }
}

// Labels and numbers at their rows for a glyph height of 8, with the point
// through "%4d" and the ratio through "%02d" at double size.
TEST_F(SidePanelTest, TextsSitAtTheirRows) {
  // Score 1234 is above the empty tables, so it shows twice: once as the red high score at row 9,
  // and once as the score at row 34. Find returns the high score, because it is drawn first.
  game().player->score = 1234;
  game().point = 80;
  game().ratio = 7;
  // Values different from what the panel uses, so that the size reset and the priority restore can
  // both be seen.
  game().spriteText->size = 3.0f;
  game().spriteText->priority = 4;
  Draw(SidePanelView{0, 0, nullptr, false, false});
  struct Case {
    const char* text;
    float x, y;
    Selene::ColorF color;
  };
  for (const Case& c : {Case{"HISCORE", 260, 0, kOrange}, Case{"      1234", 260, 9, kRed},
                        Case{"SCORE", 260, 25, kOrange}, Case{"LIFE", 260, 50, kOrange},
                        Case{"BOMB", 260, 79, kOrange}, Case{"BASE", 260, 109, kOrange},
                        Case{"  80", 266, 126, kWhite},
                        Case{"*", 290, 126, Selene::ColorF{1.0f, 1.0f, 1.0f, 0.5f}}}) {
    const std::optional<SeenText> t = Find(c.text);
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(t->x, c.x) << c.text;
    EXPECT_EQ(t->y, c.y) << c.text;
    EXPECT_TRUE(SameColor(t->color, c.color)) << c.text;
    // A width of 6 despite size 3 before the draw: the panel draws these texts at size 1.
    EXPECT_EQ(t->glyphWidth, 6.0f) << c.text;
    EXPECT_EQ(t->priority, 17) << c.text;
  }
  const std::vector<SeenText> texts = Texts();
  ASSERT_GE(texts.size(), 4u);
  // The runs come in the order HISCORE, its value, SCORE, then the score itself.
  EXPECT_EQ(texts[3].text, "      1234");
  EXPECT_EQ(texts[3].y, 34.0f);
  const std::optional<SeenText> ratio = Find("07");
  ASSERT_TRUE(ratio);
  EXPECT_EQ(ratio->x, 296.0f);
  EXPECT_EQ(ratio->y, 118.0f);
  // Twice the normal glyph width, from drawing at double size.
  EXPECT_EQ(ratio->glyphWidth, 12.0f);
  EXPECT_EQ(game().spriteText->size, 1.0f);
  EXPECT_EQ(game().spriteText->priority, 4);
}

// The high score is the top entry of the table in play until the score
// passes it; then it is the score, blinking red every 2 frames.
TEST_F(SidePanelTest, HighScoreFromTheTableInPlayBlinksRedOnlyAboveIt) {
  Game& g = game();
  // Tables 0, 1 and 2 are topped by 500, 700 and 900. The cases show table 0 in normal play, table
  // 1 in mild play and table 2 on stage 6 whatever the setting.
  g.InsertHiscore(0, HiscoreEntry{.score = 500});
  g.InsertHiscore(1, HiscoreEntry{.score = 700});
  g.InsertHiscore(2, HiscoreEntry{.score = 900});
  struct Case {
    int32_t stage, mild;
    int64_t score;
    int32_t frame;
    const char* shown;
    bool red;
  };
  // Red when the score exceeds the top and frame/2 is even. So 501 is red at frame 0 and frame 5,
  // white at frame 2, while 500, equal to the top, shows the table's 500 in white.
  for (const Case& c :
       {Case{0, 0, 500, 0, "       500", false}, Case{0, 0, 501, 0, "       501", true},
        Case{0, 0, 501, 2, "       501", false}, Case{0, 0, 501, 5, "       501", true},
        Case{0, 1, 600, 0, "       700", false}, Case{6, 0, 800, 0, "       900", false},
        Case{6, 1, 901, 1, "       901", true}}) {
    g.settings.mild = c.mild;
    g.player->score = c.score;
    Draw(SidePanelView{c.stage, c.frame, nullptr, false, false});
    const std::vector<SeenText> texts = Texts();
    ASSERT_GE(texts.size(), 2u);
    // The second run is the high-score number.
    EXPECT_EQ(texts[1].text, c.shown) << c.stage << " " << c.score;
    EXPECT_TRUE(SameColor(texts[1].color, c.red ? kRed : kWhite)) << c.stage << " " << c.frame;
  }
}

TEST(PanelRatioColor, ByBandAlternatingEveryFourFramesAndGreenInBoost) {
  struct Case {
    int32_t ratio;
    bool boost;
    int32_t frame;
    Selene::ColorF color;
  };
  const Selene::ColorF faint{1.0f, 1.0f, 1.0f, 0.5f};
  const Selene::ColorF yellow{1.0f, 1.0f, 0.0f, 1.0f};
  // The cases pin: 1 and below is faint; 2 to 15 is white; 16 to 31 is yellow when frame/4 is odd
  // and dark yellow when it is even; 32 at frame 4 and 56 at frame 7 give red, 55 at frame 3 gives
  // white, and 64 at frame 0 gives yellow. Boost gives the two greens.
  for (const Case& c :
       {Case{1, false, 4, faint}, Case{0, false, 0, faint}, Case{-3, false, 4, faint},
        Case{2, false, 4, kWhite}, Case{15, false, 0, kWhite}, Case{16, false, 4, yellow},
        Case{16, false, 0, {0.6f, 0.6f, 0.0f, 1.0f}}, Case{31, false, 8, {0.6f, 0.6f, 0.0f, 1.0f}},
        Case{32, false, 4, kRed}, Case{55, false, 3, kWhite}, Case{56, false, 7, kRed},
        Case{64, false, 0, yellow}, Case{64, true, 4, {0.2f, 0.8f, 0.4f, 1.0f}},
        Case{1, true, 0, {0.1f, 0.6f, 0.1f, 1.0f}}}) {
    EXPECT_TRUE(SameColor(PanelRatioColor(c.ratio, c.boost, c.frame), c.color))
        << c.ratio << " " << c.boost << " " << c.frame;
  }
}

// "REPLAY" only for a replay that is not a demonstration; the measured frame
// rate in the small font when asked.
TEST_F(SidePanelTest, ReplayAndFrameRateOverTheField) {
  struct Case {
    bool replay, demo;
    bool shown;
  };
  // Only the replay that is not a demonstration shows the label.
  for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false},
                        Case{false, true, false}}) {
    Draw(SidePanelView{0, 0, nullptr, c.replay, c.demo});
    const std::optional<SeenText> t = Find("REPLAY");
    EXPECT_EQ(t.has_value(), c.shown) << c.replay << " " << c.demo;
    if (!t) continue;
    EXPECT_EQ(t->x, 1.0f);
    EXPECT_EQ(t->y, 231.0f);
    EXPECT_TRUE(SameColor(t->color, Selene::ColorF{1.0f, 1.0f, 1.0f, 0.8f}));
  }
  // Without showFps, no frame-rate text is drawn.
  EXPECT_FALSE(Find("60.0fps"));
  game().settings.showFps = 1;
  Draw(SidePanelView{0, 0, nullptr, false, false});
  const std::optional<SeenText> fps = Find("60.0fps");  // the fake engine measures 60
  ASSERT_TRUE(fps);
  // Drawn in the 4-pixel font, at x 228 over the field, left of the panel at 256.
  EXPECT_TRUE(fps->small);
  EXPECT_EQ(fps->x, 228.0f);
  EXPECT_EQ(fps->y, 231.0f);
}

// The stage draws its panel over the field, with its own face window and
// flags; nothing once the clear timer reached 300.
TEST_F(StageSceneTest, TheStageDrawsItsPanelAfterTheField) {
  Game& g = game();
  // Fills only the empty slots, keeping any textures the stage fixture already made.
  for (int32_t slot : {1, 3, 10}) {
    if (g.textures[slot] == nullptr) g.textures[slot] = fake::NewTexture(&engine, "t");
  }
  SceneActorsTest1& s = Push(0);
  s.isReplay = true;
  s.SetFaceId(2);
  sprites().calls.clear();
  s.Render();
  const std::vector<fake::SpriteCall>& calls = sprites().calls;
  // The panel frame is the slot-1 draw at source (448, 0). Every later call belongs to the panel.
  const auto frame = std::find_if(calls.begin(), calls.end(), [&](const fake::SpriteCall& c) {
    return c.texture == g.textures[1] && c.src.x == 448.0f && c.src.y == 0.0f;
  });
  ASSERT_NE(frame, calls.end());
  // A slot-7 draw after the frame would mean the field was drawn over the panel.
  EXPECT_TRUE(std::none_of(frame, calls.end(), [&](const fake::SpriteCall& c) {
    return c.texture == g.textures[7];
  })) << "the map comes before the panel";
  // The face of id 2 is the cell at source x 96.
  EXPECT_TRUE(std::any_of(frame, calls.end(), [&](const fake::SpriteCall& c) {
    return c.texture == g.textures[10] && c.src.x == 96.0f;
  })) << "the face of id 2";
  // With the clear timer at 300, Render draws nothing at all, panel included.
  s.stageClearTimer = 300;
  sprites().calls.clear();
  s.Render();
  EXPECT_TRUE(sprites().calls.empty());
}

}  // namespace
