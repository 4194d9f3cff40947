// The epilogue over a stage scene: what building it unlocks and saves, the
// ending music and its fade, the counter from which decide returns to the
// title on each route, the story lines and their glyphs, and the drawing.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "core/achievement.h"
#include "core/settings.h"
#include "core/shift_jis.h"
#include "run_end_fixture.h"
#include "screens/scene_epilogue.h"

namespace {

// Route values handed to SceneEnding. The line scan below reads route 1 as EpilogueLine's first
// argument true, which is the eleven-line script. Route 0 is the seven-line one. The decide test
// also expects route -3 to leave at counter 3510, as route A does.
constexpr int32_t kRouteA = 1, kRouteB = 0;

// Make builds a SceneEnding for the route, gives it to Over, and returns the reference Over hands
// back. The helpers below then read the sprite calls the fake recorded.
class Epilogue : public RunEndTest {
 protected:
  SceneEnding& Make(int32_t route) { return Over(std::make_shared<SceneEnding>(route)); }

  // The fills and sprites drawn at priority `priority`.
  std::vector<fake::SpriteCall> At(int32_t priority, bool fill) {
    std::vector<fake::SpriteCall> out;
    for (const auto& c : sprites().calls) {
      if (c.priority == priority && c.fill == fill) out.push_back(c);
    }
    return out;
  }
  // Glyphs of the text drawn at `y`.
  size_t GlyphCount(float y) {
    size_t n = 0;
    // The comparison adds 0 or 1 per call. A non-fill call with height 8 at row `y` is one glyph
    // cell of the 8-pixel sheet.
    for (const auto& c : sprites().calls) n += !c.fill && c.dst.y == y && c.dst.h == 8.0f;
    return n;
  }
};

TEST_F(Epilogue, BuildingUnlocksTheExtraGameAndSavesTheSettings) {
  struct Case {
    const char* what;
    int32_t replaying;
    int32_t continued;
    bool clearedBefore;  // achievement 2 already unlocked
    std::deque<int32_t> queued;
  };
  // The unlock queue depends on the run: a live run with no continue queues 2 and 4, a continue
  // drops 2, an earlier clear drops 2 as well, and a replay queues nothing. Every case still sets
  // extra and mild to 1, resets exMildBackup to -1, clears the per-stage records and writes
  // config.dat.
  const Case cases[] = {
      {"live, no continue", 0, 0, false, {2, 4}},
      {"live, a continue", 0, 1, false, {2}},
      {"cleared before", 0, 0, true, {4}},
      {"replay", 1, 0, false, {}},
  };
  for (const Case& c : cases) {
    Game& g = game();
    g.achievements = std::make_shared<Achievement>();
    // Entry 2's state stands for "cleared before". With it set, only 4 is queued.
    g.achievements->entries[2].state = c.clearedBefore ? 1 : 0;
    g.unlockQueue.clear();
    g.replaying = c.replaying;
    g.player->continued = c.continued;
    g.settings.extra = 0;
    g.settings.mild = 0;
    // Preset to values the build must overwrite, so each check proves the constructor reset them
    // rather than finding them already reset.
    g.exMildBackup = 1;
    g.stageMisses[2] = 3;
    g.stageBombed[4] = true;
    g.stageAttacked[6] = true;
    // Removing the file first means the successful load below can only come from this build's
    // save.
    std::remove("config.dat");

    Make(kRouteB);
    EXPECT_EQ(g.unlockQueue, c.queued) << c.what;
    EXPECT_EQ(g.settings.extra, 1) << c.what;
    EXPECT_EQ(g.settings.mild, 1) << c.what;
    EXPECT_EQ(g.exMildBackup, -1) << c.what;
    EXPECT_EQ(g.stageMisses[2], 0) << c.what;
    EXPECT_FALSE(g.stageBombed[4]) << c.what;
    EXPECT_FALSE(g.stageAttacked[6]) << c.what;
    const std::optional<GameSettings> saved = LoadSettingsFile("config.dat");
    ASSERT_TRUE(saved.has_value()) << c.what;
    EXPECT_EQ(saved->extra, 1) << c.what;
    EXPECT_EQ(saved->mild, 1) << c.what;
    // Pops the epilogue so the next case builds over the stage again.
    g.sceneList->Pop();
  }
  game().replaying = 0;
}

TEST_F(Epilogue, DecideReturnsToTheTitleFromTheRoutesEnd) {
  struct Case {
    int32_t route;
    int32_t counter;  // the counter of the frame the button is pushed in
    int32_t button;
    bool leaves;
  };
  // Route A accepts decide from counter 3510 and route B from 3190. One frame earlier does
  // nothing, and cancel never leaves.
  const Case cases[] = {
      {kRouteA, 3509, kButtonDecide, false}, {kRouteA, 3510, kButtonDecide, true},
      {-3, 3510, kButtonDecide, true},       {kRouteA, 3600, kButtonCancel, false},
      {kRouteB, 3189, kButtonDecide, false}, {kRouteB, 3190, kButtonDecide, true},
      {kRouteB, 3190, kButtonCancel, false},
  };
  for (const Case& c : cases) {
    game().continueCredits = 9;
    Make(c.route);
    // The frames run at counters 0 through c.counter, so the button lands on the frame whose
    // counter the case names.
    Frames(c.counter + 1, {c.button});
    EXPECT_EQ(BackAtTitle(), c.leaves) << c.route << " at " << c.counter;
    // Leaving resets continueCredits from 9 to 1. Staying leaves it at 9.
    EXPECT_EQ(game().continueCredits, c.leaves ? 1 : 9) << c.route << " at " << c.counter;
    while (!game().sceneList->empty()) game().sceneList->Pop();
    // The loop empties the scene list, then pushes a fresh stage for the next case to sit on.
    stage = &Push(0);
  }
}

TEST_F(Epilogue, TheEndingMusicStartsAtCounter60AndFadesOut) {
  game().settings.volumeBGM = 50;
  Make(kRouteB);
  // Stream 5 is the one the epilogue plays. Streams 0 to 4 only receive a stop.
  fake::RecordingStream& ending = music[5];
  // Counters 0 to 59 touch no stream at all.
  Frames(60);
  for (const fake::RecordingStream& m : music) EXPECT_TRUE(m.log.empty());
  // The frame at counter 60 sets the volume, stops, then plays two blocks. Block 0 runs from 0 to
  // 21.38 with LoopCount 0. Block 1 restarts at 2.37 and ends at the same 21.38 with LoopCount -1.
  Frames(1);
  EXPECT_EQ(ending.log, (std::vector<std::string>{"volume", "stop", "play blocks 2"}));
  EXPECT_EQ(ending.volumes, (std::vector<float>{50.0f}));
  ASSERT_EQ(ending.blocks.size(), 2u);
  EXPECT_EQ(ending.blocks[0].LoopCount, 0);
  EXPECT_FLOAT_EQ(ending.blocks[0].StartTime, 0.0f);
  EXPECT_FLOAT_EQ(ending.blocks[0].EndTime, 21.38f);
  EXPECT_EQ(ending.blocks[1].LoopCount, -1);
  EXPECT_FLOAT_EQ(ending.blocks[1].StartTime, 2.37f);
  EXPECT_FLOAT_EQ(ending.blocks[1].EndTime, 21.38f);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(music[i].log, (std::vector<std::string>{"stop"}));

  // Route B fades from counter 2980 to 0 at 3180, then stops every stream.
  Frames(2980 - 61);
  // Up to counter 2979 only the starting volume has been written.
  EXPECT_EQ(ending.volumes.size(), 1u);
  Frames(1);
  EXPECT_FLOAT_EQ(ending.volumes.back(), 50.0f);
  Frames(100);
  // The fade is linear over 200 frames. At counter 3080 that is 50 × (3180 − 3080) / 200 = 25.
  EXPECT_FLOAT_EQ(ending.volumes.back(), 25.0f);
  EXPECT_EQ(ending.log.back(), "volume");
  Frames(100);  // counter 3180
  EXPECT_FLOAT_EQ(ending.volumes.back(), 0.0f);
  EXPECT_EQ(ending.log.back(), "stop");
  for (const fake::RecordingStream& m : music) EXPECT_EQ(m.log.back(), "stop");
}

TEST_F(Epilogue, SilentMusicStopsAsSoonAsTheFadeBegins) {
  game().settings.volumeBGM = 0;
  Make(kRouteA);
  // Counters 0 to 3299 leave stream 0 with the single stop from counter 60. Route A's fade starts
  // at 3300.
  Frames(3300);
  EXPECT_EQ(music[0].log, (std::vector<std::string>{"stop"}));
  // With a volume of 0 there is nothing to fade, so the first fade frame writes 0 and stops at
  // once.
  Frames(1);  // counter 3300
  EXPECT_EQ(music[0].log, (std::vector<std::string>{"stop", "stop"}));
  EXPECT_FLOAT_EQ(music[5].volumes.back(), 0.0f);
}

TEST_F(Epilogue, StoryLinesFollowTheCounterOnEachRoute) {
  struct Case {
    bool routeA;
    int32_t counter;
    int32_t line;  // index among the route's lines in order, -1 for none
  };
  const Case cases[] = {
      {true, 239, -1},   {true, 240, 0},    {true, 539, 0},   {true, 540, 1},   {true, 840, -1},
      {true, 929, -1},   {true, 930, 2},    {true, 1530, 5},  {true, 1730, -1}, {true, 1880, 6},
      {true, 2480, -1},  {true, 2570, 8},   {true, 2870, 9},  {true, 3209, -1}, {true, 3509, 10},
      {true, 3510, -1},  {false, 240, 0},   {false, 840, 2},  {false, 1239, 2}, {false, 1240, -1},
      {false, 1360, 3},  {false, 1900, 4},  {false, 2200, 5}, {false, 2600, 6}, {false, 3099, 6},
      {false, 3100, -1}, {false, 3190, -1},
  };
  // The distinct lines of each route in the order they appear.
  std::vector<std::string> lines[2];
  // Scans every counter to 3999 and appends a line only when it differs from the last one
  // appended. A line that returns after a gap is therefore counted once.
  for (int32_t route = 0; route < 2; ++route) {
    for (int32_t counter = 0; counter < 4000; ++counter) {
      const std::string& line = EpilogueLine(route == 1, counter);
      if (!line.empty() && (lines[route].empty() || lines[route].back() != line)) {
        lines[route].push_back(line);
      }
    }
  }
  // lines[1] is route A (routeA == true), with 11 lines. lines[0] is route B, with 7.
  ASSERT_EQ(lines[1].size(), 11u);
  ASSERT_EQ(lines[0].size(), 7u);
  for (const Case& c : cases) {
    const std::string& line = EpilogueLine(c.routeA, c.counter);
    if (c.line < 0) {
      EXPECT_TRUE(line.empty()) << c.routeA << " " << c.counter;
    } else {
      EXPECT_EQ(line, lines[c.routeA ? 1 : 0][static_cast<size_t>(c.line)])
          << c.routeA << " " << c.counter;
    }
  }

  // Kolven's speech opens with 「; the end of it starts with an ideographic
  // space and closes with 」; the pause is a space and ten ellipses; the
  // passing of time opens with three bars.
  const std::string open = ToShiftJis("「"), close = ToShiftJis("」");
  const std::string space = ToShiftJis("\u3000"), bar = ToShiftJis("―");
  // Each of these characters is two bytes in Shift-JIS, so two-byte prefixes and suffixes are
  // compared.
  for (size_t i : {2u, 3u, 4u, 8u}) EXPECT_EQ(lines[1][i].substr(0, 2), open) << i;
  EXPECT_EQ(lines[1][9].substr(0, 2), space);
  EXPECT_EQ(lines[1][9].substr(lines[1][9].size() - 2), close);
  std::string pause = space;
  for (int i = 0; i < 10; ++i) pause += ToShiftJis("…");
  EXPECT_EQ(lines[1][5], pause);
  // Three bars take six bytes.
  EXPECT_EQ(lines[0][3].substr(0, 6), bar + bar + bar);
  EXPECT_EQ(lines[0][5].substr(0, 2), open);
}

TEST_F(Epilogue, EveryStoryLineHasGlyphsAndFitsTheScreen) {
  // The 8-pixel sheet holds the two-byte characters of lead bytes 0x81..0x9F
  // and 0xE0..0xEA; text without a Shift-JIS form would read '?'.
  for (const bool routeA : {true, false}) {
    // Samples every tenth counter from 240, where the first line appears, up to route A's last
    // line at 3509.
    for (int32_t counter = 240; counter < 3510; counter += 10) {
      const std::string& line = EpilogueLine(routeA, counter);
      if (line.empty()) continue;
      float width = 0.0f;
      for (size_t i = 0; i < line.size(); ++i) {
        // The cast goes through unsigned char so that bytes of 0x80 and above do not turn
        // negative.
        const int32_t b = static_cast<unsigned char>(line[i]);
        // Any byte of 90 or below would be a one-byte character standing where a lead byte
        // belongs.
        ASSERT_GT(b, 90) << "one-byte character in the story at " << counter;
        ASSERT_TRUE((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEA)) << counter;
        // Every lead byte must be followed by a trail byte. The next line skips that trail byte.
        ASSERT_LT(i + 1, line.size()) << counter;
        ++i;
        width += 8.0f;
      }
      // Text starts at x 30, so a line may hold at most 36 eight-pixel characters: 30 + 36 × 8 =
      // 318.
      EXPECT_LE(30.0f + width, 320.0f) << routeA << " " << counter;
    }
  }
}

TEST_F(Epilogue, DrawsTheFadeTheScanLinesAndTheClosingText) {
  SceneEnding& a = Make(kRouteA);
  // Sets counter 120, which gives scan-line offset 120 mod 3 = 0 and phase (120 / 3) mod 2 = 0.
  a.frame = 120;
  a.Render();
  const auto fade = At(17, true);
  ASSERT_EQ(fade.size(), 1u);
  EXPECT_FLOAT_EQ(fade[0].color.a, 0.5f);
  // 80 scan lines and the picture box at priority 16.
  const auto lines = At(16, true);
  // The first 80 fills at priority 16 are the scan lines and the 81st is the picture box.
  ASSERT_EQ(lines.size(), 81u);
  EXPECT_EQ(lines[0].dst.y, 0.0f);  // 120 mod 3
  // The lines are 3 pixels apart: 0 + 79 × 3 = 237.
  EXPECT_EQ(lines[79].dst.y, 237.0f);
  EXPECT_FLOAT_EQ(lines[0].color.a, 0.8f);  // (120 / 3) mod 2 = 0
  EXPECT_EQ(lines[80].blend, Selene::AB_OPACITY);
  EXPECT_EQ(GlyphCount(185.0f), 0u);  // no story before 240

  struct Case {
    int32_t route;
    int32_t counter;
    size_t first;   // glyphs at y 185
    size_t second;  // glyphs at y 201
  };
  // At 3509 route A shows only its last story line on row 185. From 3510 the two closing rows show
  // 33 and 40 glyphs. Route B shows nothing at 3189 and one 40-glyph row from 3190.
  const Case cases[] = {{kRouteA, 3509, 23, 0},
                        {kRouteA, 3510, 33, 40},
                        {kRouteB, 3189, 0, 0},
                        {kRouteB, 3190, 40, 0}};
  for (const Case& c : cases) {
    SceneEnding& screen = Make(c.route);
    sprites().calls.clear();
    screen.frame = c.counter;
    screen.Render();
    EXPECT_EQ(GlyphCount(185.0f), c.first) << c.route << " " << c.counter;
    EXPECT_EQ(GlyphCount(201.0f), c.second) << c.route << " " << c.counter;
    // Priority 20 holds the glyphs of both rows plus the eight letters of EPILOGUE.
    EXPECT_EQ(At(20, false).size(), c.first + c.second + 8) << "EPILOGUE and the lines at 20";
    // The text priority is restored to 16 after each Render.
    EXPECT_EQ(game().spriteText->priority, 16);
  }
}

TEST_F(Epilogue, PicturesFadeInAndOutOnTheirRoute) {
  struct Case {
    int32_t route;
    int32_t counter;
    float first;
    float second;
  };
  // The shimmer factor is 1 when (counter / 2) is odd, 0.9 when even.
  const Case cases[] = {
      {kRouteA, 899, 0.0f, 0.0f},  {kRouteA, 915, 0.5f, 0.0f},
      {kRouteA, 1000, 0.9f, 0.0f}, {kRouteA, 1805, 0.5f * 0.9f, 0.0f},
      {kRouteA, 1822, 0.0f, 0.0f}, {kRouteA, 3200, 0.0f, 0.5f * 0.9f},
      {kRouteA, 3231, 0.0f, 0.0f}, {kRouteB, 0, 0.9f, 0.0f},
      {kRouteB, 1675, 0.5f, 0.0f}, {kRouteB, 1706, 0.0f, 16.0f / 30.0f},
      {kRouteB, 1855, 0.0f, 0.5f}, {kRouteB, 1870, 0.0f, 0.0f},
  };
  // In route A, 915 / 2 = 457 is odd, so the factor is 1 and the alpha is the fade's 0.5. At 1805,
  // 902 is even, giving 0.5 × 0.9. In route B at 1706, 853 is odd, leaving the second picture's
  // fade at 16/30.
  for (const Case& c : cases) {
    SceneEnding& screen = Make(c.route);
    sprites().calls.clear();
    screen.frame = c.counter;
    screen.Render();
    const auto pictures = At(16, false);
    ASSERT_EQ(pictures.size(), 2u);
    // Route A takes its two pictures from texture row 96 and route B from row 0. Both pictures sit
    // at source x 0 and 128 and are drawn at x 96, 128 wide.
    const float row = c.route != 0 ? 96.0f : 0.0f;
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(pictures[i].src.x, 128.0f * static_cast<float>(i));
      EXPECT_EQ(pictures[i].src.y, row);
      EXPECT_EQ(pictures[i].dst.x, 96.0f);
      EXPECT_EQ(pictures[i].dst.w, 128.0f);
      EXPECT_EQ(pictures[i].texture, game().textures[12]);
    }
    EXPECT_NEAR(pictures[0].color.a, c.first, 1e-5f) << c.route << " " << c.counter;
    EXPECT_NEAR(pictures[1].color.a, c.second, 1e-5f) << c.route << " " << c.counter;
  }
}

}  // namespace
