// The title screen against the recording engine: the menu it builds, when it
// reads input, what each decision requests, the idle count that asks for a
// demonstration, QUIT ending the stack, the menu's drawing, and the scenes its
// requests start (the player select, the demonstrations and the tutorial).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "actors/player_select.h"
#include "core/buttons.h"
#include "core/input.h"
#include "core/replay.h"
#include "core/scene_factory.h"
#include "game_fixture.h"
#include "screens/scene_key_config.h"
#include "screens/scene_player_select.h"
#include "screens/scene_title.h"
#include "stage_scene_fixture.h"

namespace {

// An input source whose pushed buttons the test sets for the next frame.
class PushInput : public Input {
 public:
  // Only IsPush is overridden; the title's decisions are driven by whatever the test puts in
  // pushed.
  bool IsPush(int32_t button) override { return pushed.count(button) != 0; }
  std::set<int32_t> pushed;
};

class TitleScene : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    keys = new PushInput();  // deleted by Game::Finalize
    game().liveInput = keys;
    game().titleSeen = false;
  }

  std::shared_ptr<SceneTitle> MakeTitle() {
    auto title = std::make_shared<SceneTitle>();
    game().sceneList->Push(title);
    return title;
  }

  // One frame of the scene as the frame loop runs it, with `pushed` held.
  void Step(SceneTitle& title, std::set<int32_t> pushed = {}) {
    keys->pushed = std::move(pushed);
    title.Update();
    title.PostUpdate();
  }

  std::vector<int32_t> ItemIds(const SceneTitle& title) const {
    std::vector<int32_t> ids;
    for (const MenuItem& item : title.menu->items) ids.push_back(item.id);
    return ids;
  }

  PushInput* keys = nullptr;
};

TEST_F(TitleScene, BuildsTheMenuAndResetsTheRun) {
  game().player->score = 500;
  game().rank = 1;
  game().replaying = 1;
  game().input = nullptr;
  game().continueCredits = 5;
  auto title = MakeTitle();
  EXPECT_EQ(ItemIds(*title), (std::vector<int32_t>{0, 5, 6, 7, 8, 9, 12}));
  EXPECT_EQ(title->menu->items[0].text, "GAME START");
  EXPECT_EQ(title->menu->items[6].text, "QUIT");
  EXPECT_TRUE(title->menu->active);
  EXPECT_EQ(title->menu->cursor, 0);
  EXPECT_EQ(title->frame, 0);
  EXPECT_EQ(game().player->score, 0);
  EXPECT_EQ(game().rank, 0);
  EXPECT_EQ(game().replaying, 0);
  EXPECT_EQ(game().input, keys);
  // Building the title resets the run state: score, rank, replaying, input back to the live
  // source, and continueCredits to 1.
  EXPECT_EQ(game().continueCredits, 1) << "no achievement points: one continue";

  game().settings.extra = 1;
  game().titleSeen = true;
  SceneTitle later;
  EXPECT_EQ(ItemIds(later), (std::vector<int32_t>{0, 4, 5, 6, 7, 8, 9, 12}));
  EXPECT_EQ(later.menu->items[1].text, "EXTRA GAME");
  // The first title starts its counter at 0 and plays the intro; once titleSeen is set, a new
  // title starts at 145.
  EXPECT_EQ(later.frame, 145) << "a title after the first skips the intro";
}

TEST_F(TitleScene, ReadsTheMenuFromFrame119AndMarksTheTitleSeen) {
  auto title = MakeTitle();
  // Steps 0 to 117; the counter rises by one per step, so the next step is the one at frame 118.
  for (int32_t f = 0; f < 118; ++f) Step(*title);
  Step(*title, {kButtonDown, kButtonDecide});  // frame 118
  // At 118 both the move and the decide are ignored; from 119 the menu reads input and the first
  // decide marks the title seen.
  EXPECT_EQ(title->menu->cursor, 0);
  EXPECT_EQ(title->request, SCENE_NONAME);
  EXPECT_FALSE(game().titleSeen);
  Step(*title, {kButtonDecide});  // frame 119
  EXPECT_TRUE(game().titleSeen);
  EXPECT_EQ(title->request, SCENE_ACTORSTEST1);
  EXPECT_FALSE(title->menu->active);
}

TEST_F(TitleScene, EachItemRequestsItsScreen) {
  struct Case {
    int32_t index;
    Scenes request;
    bool staysActive;
  };
  game().settings.extra = 1;
  // Frame 205 is past the intro. Items that start a run or leave the title (index 0 to 4) turn the
  // menu off, while configuration, SCENE_ACV and quit leave it on.
  const Case cases[] = {{0, SCENE_ACTORSTEST1, false},
                        {1, SCENE_ACTORSTEST1_STAGEEX, false},
                        {2, kSceneTutorialRequest, false},
                        {3, SCENE_SELECTREPLAY, false},
                        {4, SCENE_RANKING, false},
                        {5, SCENE_KEYCONFIG, true},
                        {6, SCENE_ACV, true},
                        {7, SCENE_END, true}};
  for (const Case& c : cases) {
    SceneTitle title;
    title.frame = 205;
    title.menu->cursor = c.index;
    Step(title, {kButtonDecide});
    EXPECT_EQ(title.request, c.request) << c.index;
    EXPECT_EQ(title.menu->active, c.staysActive) << c.index;
  }
}

TEST_F(TitleScene, CursorWrapsAndADisabledItemIsNotDecided) {
  auto title = MakeTitle();
  title->frame = 205;
  Step(*title, {kButtonUp});
  // Up from index 0 wraps to 6, the last of seven items, and down from 6 wraps back to 0.
  EXPECT_EQ(title->menu->cursor, 6);
  Step(*title, {kButtonDown});
  EXPECT_EQ(title->menu->cursor, 0);
  Step(*title, {kButtonUp, kButtonDown});  // up wins
  EXPECT_EQ(title->menu->cursor, 6);

  title->menu->items[6].enabled = false;
  for (int i = 0; i < 10; ++i) Step(*title);
  Step(*title, {kButtonDecide});
  EXPECT_EQ(title->request, SCENE_NONAME);
  // A decide resets the idle count even when it lands on a disabled item and requests nothing.
  EXPECT_EQ(title->idleFrames, 0);
}

TEST_F(TitleScene, TwelveHundredIdleFramesAskForADemonstration) {
  auto title = MakeTitle();
  // Frame 119 is the first counted as idle; before it the menu is not read.
  title->frame = 119;
  for (int i = 0; i < 1199; ++i) Step(*title);
  EXPECT_EQ(title->idleFrames, 1199);
  Step(*title, {kButtonDown});  // a cursor move starts the count again
  EXPECT_EQ(title->idleFrames, 0);
  for (int i = 0; i < 1199; ++i) Step(*title);
  EXPECT_EQ(title->request, SCENE_NONAME);
  // The count reaching 1200 asks for a demonstration and starts again at 0.
  Step(*title);
  EXPECT_EQ(title->request, SCENE_DEMO);
  EXPECT_EQ(title->idleFrames, 0);
}

TEST_F(TitleScene, QuitPopsTheTitleAndOtherRequestsKeepIt) {
  auto title = MakeTitle();
  title->request = SCENE_WIPE;  // a request the title has no screen for
  // A request with no screen is simply cleared, and the title stays on top.
  title->NextScene();
  EXPECT_EQ(title->request, SCENE_NONAME);
  EXPECT_EQ(game().sceneList->Top(), title);

  title->request = SCENE_END;
  std::weak_ptr<SceneTitle> watch = title;
  title.reset();
  // The stack held the only strong reference, so the title is freed once SCENE_END empties the
  // stack.
  watch.lock()->NextScene();
  EXPECT_TRUE(game().sceneList->empty());
  EXPECT_TRUE(watch.expired());
}

TEST_F(TitleScene, ConfigurationIsPushedOverTheTitle) {
  SetSceneFactory([](Scenes id) -> std::shared_ptr<Scene> {
    return id == SCENE_KEYCONFIG ? std::make_shared<SceneKeyConfig>() : nullptr;
  });
  game().input = keys;
  auto title = MakeTitle();
  title->request = SCENE_KEYCONFIG;
  title->NextScene();
  // Reset at once so the fixture's teardown and later tests see no factory.
  SetSceneFactory(nullptr);
  EXPECT_EQ(title->request, SCENE_NONAME);
  ASSERT_EQ(game().sceneList->size(), 2u);
  EXPECT_EQ(game().sceneList->Top()->scene, SCENE_KEYCONFIG);
  // The title stays beneath with its menu on, to take input again once the configuration pops.
  EXPECT_TRUE(title->menu->active) << "the title goes on when the screen pops";
}

std::vector<fake::SpriteCall> Glyphs(const std::vector<fake::SpriteCall>& calls) {
  std::vector<fake::SpriteCall> out;
  for (const auto& c : calls) {
    // Same filter as the result test's rows, but the draw order is kept, so the indexes below
    // follow the item order.
    if (!c.fill && c.src.w == 6.0f && c.src.h == 8.0f) out.push_back(c);
  }
  return out;
}

TEST_F(TitleScene, DrawsTheMenuWithTheCursorBarAndDimmedItems) {
  game().settings.extra = 1;
  auto title = MakeTitle();
  title->frame = 210;
  title->menu->cursor = 1;  // EXTRA GAME
  title->Render();

  // Eight items: top = 224 - 8 × 16 = 96. The bar behind item 1 blinks with
  // frame / 3 (70, even: alpha 0.4).
  const auto& calls = sprites().calls;
  bool bar = false;
  for (const auto& c : calls) {
    if (c.fill && c.color.r == 1.0f && c.color.g == 0.0f) {
      bar = true;
      EXPECT_EQ(c.dst.x, 176.0f);
      // Eight items put the menu top at 96, and item 1's bar sits 2 below its row at 112; 210 / 3
      // = 70 is even, giving alpha 0.4.
      EXPECT_EQ(c.dst.y, 96.0f + 16.0f + 2.0f);
      EXPECT_EQ(c.dst.w, 132.0f);
      EXPECT_EQ(c.dst.h, 12.0f);
      EXPECT_FLOAT_EQ(c.color.a, 0.4f);
    }
  }
  EXPECT_TRUE(bar);

  const auto glyphs = Glyphs(calls);
  // "GAME START" (10), then the extra stage's name (17) with EX over it (9),
  // then the five items below and QUIT.
  ASSERT_EQ(glyphs.size(), 10u + 17u + 9u + 17u + 6u + 13u + 6u + 11u + 4u);
  EXPECT_EQ(glyphs[0].dst.x, 188.0f);
  EXPECT_EQ(glyphs[0].dst.y, 100.0f);
  // Item 0, one from the cursor, is dimmed to 205/255, while the selected item is drawn at full
  // alpha and shifted one glyph right, from 188 to 194.
  EXPECT_FLOAT_EQ(glyphs[0].color.a, 205.0f / 255.0f);
  EXPECT_EQ(glyphs[10].dst.x, 194.0f);
  EXPECT_EQ(glyphs[10].dst.y, 116.0f);
  EXPECT_EQ(glyphs[10].color.a, 1.0f);
  EXPECT_EQ(glyphs[10].src.x, 6.0f * (('M' - 32) % 16));  // "MOLTEN   CAVATION"
  const auto& e = glyphs[27 + 7];                         // the E of "       EX"
  // The E is the eighth glyph of its run, 7 × 6 = 42 right of the run's start.
  EXPECT_EQ(e.dst.x, 194.0f + 42.0f);
  EXPECT_EQ(e.src.x, 6.0f * (('E' - 32) % 16));
  EXPECT_FLOAT_EQ(e.color.g, 0.3f);  // (210 / 3) mod 2 = 0
  const auto& quit = glyphs.back();
  EXPECT_EQ(quit.dst.y, 96.0f + 7 * 16.0f + 4.0f);
  // QUIT, six items from the cursor, is dimmed further to 55/255; text sits 4 below its row top,
  // like item 0 at 100.
  EXPECT_FLOAT_EQ(quit.color.a, (235.0f - 180.0f) / 255.0f);
}

TEST_F(TitleScene, FadesFromWhiteUntilFrame205) {
  struct Case {
    int32_t frame;
    float alpha;  // of the full-screen white, -1 when none is drawn
  };
  // The white rises from 0 at 90 to full at 115 (0.4 at 100, 10 of 25 frames), holds until 145,
  // and is gone by 190. None is drawn before 90 or at 205.
  const Case cases[] = {{89, -1.0f}, {90, 0.0f},  {100, 0.4f}, {115, 1.0f},
                        {144, 1.0f}, {145, 1.0f}, {190, 0.0f}, {205, -1.0f}};
  auto title = MakeTitle();
  for (const Case& c : cases) {
    sprites().calls.clear();
    title->frame = c.frame;
    title->Render();
    float alpha = -1.0f;
    for (const auto& call : sprites().calls) {
      // Only a fill covering the whole 320 × 240 screen is the white; -1 stays when none is drawn.
      if (call.fill && call.dst.w == 320.0f && call.dst.h == 240.0f) alpha = call.color.a;
    }
    EXPECT_NEAR(alpha, c.alpha, 1e-6) << c.frame;
  }
}

class TitleStarts : public StageSceneTest {
 protected:
  // Writes a sound demonstration file `name` whose header score is `score`,
  // so a test can tell which file the replay holds.
  static void WriteDemo(const std::string& name, int64_t score) {
    Replay demo;
    demo.header.score = score;
    ASSERT_TRUE(demo.Save(name, platform::LocalTime{2024, 5, 6, 7, 8, 9, 0})) << name;
  }

  // A title at rest alone on the stack, with `request` carried out.
  std::shared_ptr<SceneTitle> Carry(Scenes request) {
    while (!game().sceneList->empty()) game().sceneList->Pop();
    auto title = std::make_shared<SceneTitle>();
    game().sceneList->Push(title);
    // Frame 150 is past the point where the menu is read.
    title->frame = 150;
    title->request = request;
    title->NextScene();
    return title;
  }
};

TEST_F(TitleStarts, GameRequestsPushThePlayerSelectOverTheSettledTitle) {
  for (Scenes r : {SCENE_ACTORSTEST1, SCENE_ACTORSTEST1_STAGE2, SCENE_ACTORSTEST1_STAGE3,
                   SCENE_ACTORSTEST1_STAGE0, SCENE_ACTORSTEST1_STAGEEX}) {
    auto title = Carry(r);
    EXPECT_EQ(title->request, SCENE_NONAME) << r;
    // A game request pushes the player select, whose kind is the request itself, over the title
    // and moves the title's counter to 205.
    EXPECT_EQ(title->frame, 205) << r;
    ASSERT_EQ(game().sceneList->size(), 2u) << r;
    const auto* select = dynamic_cast<ScenePlayerSelect*>(game().sceneList->Top().get());
    ASSERT_NE(select, nullptr) << r;
    EXPECT_EQ(select->kind, r);
  }
}

TEST_F(TitleStarts, DemonstrationsCycleAndTheTutorialLeavesTheCycleAlone) {
  struct Case {
    Scenes request;
    int32_t stage;
    const char* file;
    int32_t demoIndexAfter;
  };
  // The demo cycle has four steps: index 0 plays demo0.dat (stage 255), 1 plays demo.dat (stage
  // 0), 2 plays demo0.dat again, and 3 plays demo2.dat (stage 1) before wrapping to 0. The
  // tutorial always plays demo0.dat at stage 255 and leaves the index where it was.
  const Case cases[] = {
      {SCENE_DEMO, 255, "replay/demo0.dat", 1},
      {SCENE_DEMO, 0, "replay/demo.dat", 2},
      {kSceneTutorialRequest, 255, "replay/demo0.dat", 2},
      {SCENE_DEMO, 255, "replay/demo0.dat", 3},
      {SCENE_DEMO, 1, "replay/demo2.dat", 0},
      {kSceneTutorialRequest, 255, "replay/demo0.dat", 0},
      {SCENE_DEMO, 255, "replay/demo0.dat", 1},
  };
  const std::map<std::string, int64_t> scores = {
      {"replay/demo0.dat", 100}, {"replay/demo.dat", 200}, {"replay/demo2.dat", 300}};
  for (const auto& [name, score] : scores) WriteDemo(name, score);
  game().demoIndex = 0;
  for (const Case& c : cases) {
    // The case's position in the array, used only to label failures.
    const int step = static_cast<int>(&c - cases);
    // Each demonstration is a run of its own: it starts with no per-stage
    // counters and with TYPE-A.
    game().stageMisses[1] = 3;
    game().stageBombed[0] = true;
    game().stageAttacked[6] = true;
    // Switching the player before each request makes the check below show that every demonstration
    // resets to PlayerOA.
    SelectPlayer(game(), 1);
    std::weak_ptr<SceneTitle> title = Carry(c.request);
    // A demonstration replaces the title instead of pushing over it, so the stage is left alone on
    // the stack.
    EXPECT_TRUE(title.expired()) << step;
    ASSERT_EQ(game().sceneList->size(), 1u) << step;
    const SceneActorsTest1* stage = Top();
    ASSERT_NE(stage, nullptr) << step;
    EXPECT_EQ(stage->stageId, c.stage) << step;
    EXPECT_TRUE(stage->isReplay) << step;
    EXPECT_TRUE(stage->isDemoMode) << step;
    EXPECT_EQ(stage->replayFileName, c.file) << step;
    // The demonstration plays the file it names.
    EXPECT_EQ(game().replayData->header.score, scores.at(c.file)) << step;
    EXPECT_EQ(game().demoIndex, c.demoIndexAfter) << step;
    EXPECT_NE(dynamic_cast<PlayerOA*>(game().player.get()), nullptr) << step;
    EXPECT_EQ(game().stageMisses[1], 0) << step;
    EXPECT_FALSE(game().stageBombed[0]) << step;
    EXPECT_FALSE(game().stageAttacked[6]) << step;
  }
}

// A demonstration whose file is missing or refused is skipped: the title
// stays on top with its menu active and the idle count at 0, the replay is
// untouched, one line names the file, and the cycle still moves on.
TEST_F(TitleStarts, AMissingOrRefusedDemonstrationIsSkipped) {
  enum class File { kMissing, kGarbage, kTruncated, kDirectory };
  struct Case {
    Scenes request;
    int32_t demoIndexBefore;
    const char* file;
    File kind;
    int32_t demoIndexAfter;
  };
  // Each skipped SCENE_DEMO moves the index on as a played one would, from 3 back to 0, while the
  // tutorial never moves it.
  const Case cases[] = {
      {SCENE_DEMO, 0, "replay/demo0.dat", File::kMissing, 1},
      {SCENE_DEMO, 1, "replay/demo.dat", File::kGarbage, 2},
      {SCENE_DEMO, 3, "replay/demo2.dat", File::kTruncated, 0},
      {SCENE_DEMO, 1, "replay/demo.dat", File::kDirectory, 2},
      {kSceneTutorialRequest, 2, "replay/demo0.dat", File::kMissing, 2},
      {kSceneTutorialRequest, 0, "replay/demo0.dat", File::kGarbage, 0},
  };
  // A valid replay is written and read back whole, so that half of it can serve as the truncated
  // file.
  WriteDemo("sound.dat", 1);
  std::string sound;
  {
    std::ifstream in("sound.dat", std::ios::binary);
    sound.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (const Case& c : cases) {
    const int step = static_cast<int>(&c - cases);
    // The replay directory is rebuilt for each case, so only this case's file, or the directory
    // standing in its path, exists.
    std::filesystem::remove_all("replay");
    std::filesystem::create_directory("replay");
    if (c.kind == File::kDirectory) {
      std::filesystem::create_directory(c.file);
    } else if (c.kind != File::kMissing) {
      std::ofstream out(c.file, std::ios::binary);
      out << (c.kind == File::kGarbage ? std::string("not a replay")
                                       : sound.substr(0, sound.size() / 2));
    }
    // 77 marks the replay in memory; it is still 77 afterwards only if no load touched it.
    game().replayData->header.score = 77;
    game().demoIndex = c.demoIndexBefore;

    while (!game().sceneList->empty()) game().sceneList->Pop();
    auto title = std::make_shared<SceneTitle>();
    game().sceneList->Push(title);
    title->frame = 150;
    title->idleFrames = 5;
    // Idle count 5 and the menu off are set so that the skip's reset of both can be seen.
    title->menu->active = false;
    title->request = c.request;
    testing::internal::CaptureStdout();
    title->NextScene();
    const std::string out = testing::internal::GetCapturedStdout();

    ASSERT_EQ(game().sceneList->size(), 1u) << step;
    EXPECT_EQ(game().sceneList->Top(), title) << step;
    EXPECT_EQ(title->request, SCENE_NONAME) << step;
    EXPECT_TRUE(title->menu->active) << step;
    EXPECT_EQ(title->idleFrames, 0) << step;
    EXPECT_EQ(game().demoIndex, c.demoIndexAfter) << step;
    EXPECT_EQ(game().replayData->header.score, 77) << step;
    // One newline means exactly one line of output for the skipped file.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << step << ": " << out;
    EXPECT_NE(out.find(c.file), std::string::npos) << step << ": " << out;
  }
}

// A later stage of a demonstration whose file is gone by then plays on from
// the replay in memory.
TEST_F(TitleStarts, AStageStartThatCannotReReadTheFilePlaysOnFromMemory) {
  WriteDemo("replay/demo.dat", 200);
  // Index 1 plays demo.dat at stage 0.
  game().demoIndex = 1;
  Carry(SCENE_DEMO);
  ASSERT_NE(Top(), nullptr);
  std::filesystem::remove("replay/demo.dat");
  // Stage 1's inputs are filled with a marker value; the checks below show they were neither
  // reloaded nor cleared once the file could not be read.
  game().replayData->stageInputs[1].assign(4, 0x2A);
  Push(1, true, true);
  EXPECT_EQ(game().replayData->header.score, 200);
  EXPECT_EQ(game().replayData->stageInputs[1].front(), 0x2Au);
  // Input stays on the replay source, so the demonstration goes on replaying instead of switching
  // to live play.
  EXPECT_EQ(game().input, game().replayInput);
}

}  // namespace
