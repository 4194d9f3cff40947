// The continue question pushed over a stage scene: when it answers, what
// decide does on each item (cursor moves of the same frame come after),
// the revival on yes (recorded on the first continue only, options brought
// to the player), no, and its drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "actors/actor_classes.h"
#include "actors/actor_pool.h"
#include "core/buttons.h"
#include "core/sound_ids.h"
#include "screens/scene_continue.h"
#include "stage_scene_fixture.h"

namespace {

class ContinueScreen : public StageSceneTest {
 protected:
  void SetUp() override {
    StageSceneTest::SetUp();
    // The rankings are cleared before and after each test so that Recorded counts only the runs
    // recorded by this test.
    for (auto& table : game().rankingTables) table.clear();
  }
  void TearDown() override {
    StageSceneTest::TearDown();
    for (auto& table : game().rankingTables) table.clear();
  }
  // Runs recorded so far: the entries of the three rankings.
  size_t Recorded() {
    size_t n = 0;
    for (const auto& table : game().rankingTables) n += table.size();
    return n;
  }

  // A dead player in stage 0 with the continue question over it.
  std::shared_ptr<SceneContinue> PushContinue() {
    // The stage is kept so tests can check that it is on top again once the question leaves, and
    // that its counter did not move while covered.
    stage = &Push(0);
    Player& player = *game().player;
    player.isdead = true;
    player.life = -1;
    player.score = 123450;
    player.secret = 7;
    player.resultstate = 2;
    auto screen = std::make_shared<SceneContinue>();
    game().sceneList->Push(screen);
    return screen;
  }

  void Step(std::set<int32_t> pushed = {}) { StackFrame(std::move(pushed)); }
  void StepTo(const SceneContinue& screen, int32_t counter) {
    while (screen.frame < counter) Step();
  }

  SceneActorsTest1* stage = nullptr;
};

TEST_F(ContinueScreen, DecideIsReadFromCounter60AndYesResumes61FramesLater) {
  struct Case {
    int32_t counter;
    bool acted;
  };
  // Decide at counter 59 is ignored and the menu stays active; from 60 it is taken and its counter
  // kept in decidedFrame.
  for (const Case& c : {Case{59, false}, Case{60, true}}) {
    auto screen = PushContinue();
    StepTo(*screen, c.counter);
    Step({kButtonDecide});
    EXPECT_EQ(screen->decidedFrame, c.acted ? c.counter : -1) << c.counter;
    EXPECT_EQ(screen->menu->active, !c.acted) << c.counter;
    while (!game().sceneList->empty()) game().sceneList->Pop();
  }

  auto screen = PushContinue();
  std::weak_ptr<SceneContinue> watch = screen;
  // Only the scene list keeps the screen alive now, so the weak pointer expires once the screen is
  // popped.
  screen.reset();
  const int32_t stageFrame = stage->frame;
  StepTo(*watch.lock(), 61);
  Step({kButtonDecide});
  EXPECT_EQ(watch.lock()->decidedFrame, 61);
  // Yes on the first continue queues achievement 51 for unlocking.
  EXPECT_EQ(std::vector<int32_t>(game().unlockQueue.begin(), game().unlockQueue.end()),
            std::vector<int32_t>{51});
  StepTo(*watch.lock(), 121);
  Step();  // counter 121: 60 frames after yes
  ASSERT_FALSE(watch.expired());
  Step();  // counter 122
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(Top(), stage);
  EXPECT_EQ(stage->frame, stageFrame) << "the stage did not move under the screen";
}

TEST_F(ContinueScreen, DecideActsOnTheItemUnderTheCursorBeforeTheMove) {
  struct Case {
    std::vector<std::set<int32_t>> frames;  // pushed from counter 61 on
    int32_t decided;                        // -1 none
    Scenes request;
    int32_t cursor;
    int32_t cursorSounds;
  };
  // Item 0 is yes and item 1 is no. Decide acts on the item under the cursor and the move of the
  // same frame follows, so down then decide with down picks no (game over) and the cursor wraps
  // back to 0.
  const Case cases[] = {
      {{{kButtonDecide, kButtonDown}}, 61, SCENE_NONAME, 1, 1},
      {{{kButtonDecide, kButtonUp}}, 61, SCENE_NONAME, 1, 1},  // up wraps to the last
      {{{kButtonDown}, {kButtonDecide, kButtonDown}}, -1, SCENE_GAMEOVER, 0, 2},
      {{{kButtonDown}, {kButtonDown}}, -1, SCENE_NONAME, 0, 2},
      {{{kButtonUp, kButtonDown}}, -1, SCENE_NONAME, 1, 1},  // up wins over down
  };
  for (const Case& c : cases) {
    // The cursor sound is made anew for each case and released at its end, so each count starts
    // from zero.
    game().sounds[SOUND_CURSOR] =
        game().engineCore->GetSoundManager()->CreateStaticSound("cursor.wav", nullptr, 0, 0, 0);
    engine.log.clear();
    auto screen = PushContinue();
    StepTo(*screen, 61);
    for (const auto& pushed : c.frames) {
      engine.pushed = pushed;
      screen->Update();
      screen->PostUpdate();
    }
    EXPECT_EQ(screen->decidedFrame, c.decided) << c.frames.size();
    EXPECT_EQ(screen->request, c.request) << c.frames.size();
    EXPECT_EQ(screen->menu->cursor, c.cursor) << c.frames.size();
    EXPECT_EQ(engine.Count("se:cursor.wav play 0 0"), c.cursorSounds) << c.frames.size();
    while (!game().sceneList->empty()) game().sceneList->Pop();
    Release(game().sounds[SOUND_CURSOR]);
  }
}

TEST_F(ContinueScreen, YesRevivesThePlayerAndOnlyTheFirstContinueRecords) {
  const size_t recorded = Recorded();
  for (int32_t continued : {0, 1, 2}) {
    auto screen = PushContinue();
    Player& player = *game().player;
    player.continued = continued;
    player.optionMode = 2;
    ClearActorList(*game().optionList);
    for (int32_t no = 0; no < 2; ++no) CreateOption(*game().optionList, no)->mode = 2;
    game().optionList->front()->x = 10.0f;
    // SCENE_END through NextScene takes the yes path directly without stepping frames.
    screen->request = SCENE_END;
    screen->NextScene();
    EXPECT_EQ(game().sceneList->Top().get(), stage) << continued;
    // The count is checked against the count from before the loop, so only continue 0 adds a run
    // and continues 1 and 2 add none.
    EXPECT_EQ(Recorded(), recorded + 1) << continued << ": the first only";
    EXPECT_FALSE(player.isdead);
    EXPECT_EQ(player.score, 0);
    EXPECT_EQ(player.life, 2);
    EXPECT_EQ(player.secret, 7) << "kept through the reset";
    EXPECT_EQ(player.resultstate, 2);
    EXPECT_EQ(player.continued, continued + 1);
    EXPECT_EQ(player.continueAnswered, 1);
    ASSERT_EQ(game().optionList->size(), 2u);
    for (const auto& option : *game().optionList) {
      EXPECT_EQ(option->x, player.x);
      EXPECT_EQ(option->y, player.y);
      // The options are brought to the player's position and take the reset player's option mode,
      // 0, although both were set to 2.
      EXPECT_EQ(static_cast<Option&>(*option).mode, 0) << "the reset player's mode";
    }
    ClearActorList(*game().optionList);
    while (!game().sceneList->empty()) game().sceneList->Pop();
  }
}

TEST_F(ContinueScreen, NoLeavesThePlayerDeadAndTheDeathAnswered) {
  const size_t recorded = Recorded();
  auto screen = PushContinue();
  std::weak_ptr<SceneContinue> watch = screen;
  screen.reset();
  StepTo(*watch.lock(), 61);
  // Down moves the cursor to no; decide then pops the screen without reviving, recording or
  // queuing any unlock.
  Step({kButtonDown});
  Step({kButtonDecide});
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(Top(), stage);
  EXPECT_TRUE(game().player->isdead);
  EXPECT_EQ(game().player->score, 123450);
  EXPECT_EQ(game().player->continueAnswered, 1);
  EXPECT_EQ(Recorded(), recorded);
  EXPECT_TRUE(game().unlockQueue.empty());
}

// The glyph draws on row `y`, left to right.
std::vector<fake::SpriteCall> Row(const std::vector<fake::SpriteCall>& calls, float y) {
  std::vector<fake::SpriteCall> row;
  for (const auto& c : calls) {
    if (!c.fill && c.dst.y == y) row.push_back(c);
  }
  // Stable sort by x, so glyphs read left to right and draws at the same x keep their order.
  std::stable_sort(row.begin(), row.end(),
                   [](const auto& a, const auto& b) { return a.dst.x < b.dst.x; });
  return row;
}

char Digit(const fake::SpriteCall& glyph) {
  // The same cell formula as Texts in the achievement tests: 32 + column + 16 * row, with cells 6
  // wide and 8 high.
  return static_cast<char>(32 + static_cast<int>(glyph.src.x) / 6 +
                           16 * (static_cast<int>(glyph.src.y) / 8));
}

TEST_F(ContinueScreen, ShowsTheCreditsBeforeThisContinueAndTheMenuFromCounter61) {
  struct Case {
    int32_t credits;
    std::string shown;
  };
  // The number shown is the credits plus one: 0 gives " 1" and 9 gives "10".
  for (const Case& c : {Case{0, " 1"}, Case{9, "10"}}) {
    game().continueCredits = c.credits;
    auto screen = PushContinue();
    for (int32_t counter : {60, 61}) {
      screen->frame = counter;
      sprites().calls.clear();
      screen->Render();
      const auto& calls = sprites().calls;
      ASSERT_FALSE(calls.empty());
      EXPECT_TRUE(calls[0].fill);
      EXPECT_EQ(calls[0].dst.w, 320.0f);
      EXPECT_FLOAT_EQ(calls[0].color.r, 0.4f);
      EXPECT_FLOAT_EQ(calls[0].color.a, 0.4f);
      // The question at size 2 on row 72: eleven two-byte glyphs, the two
      // digits, then the closing bracket.
      const auto question = Row(calls, 72.0f);
      ASSERT_EQ(question.size(), 14u) << counter;
      // Size 2 doubles the 8-pixel glyph height to 16.
      EXPECT_EQ(question[0].dst.h, 16.0f);
      EXPECT_EQ(std::string({Digit(question[11]), Digit(question[12])}), c.shown);
      const auto yes = Row(calls, 102.0f);
      const auto no = Row(calls, 118.0f);
      if (counter == 60) {
        EXPECT_TRUE(yes.empty());
        EXPECT_TRUE(no.empty());
        continue;
      }
      ASSERT_EQ(yes.size(), 3u) << "two kana and a wide space";
      EXPECT_EQ(yes[0].dst.x, 116.0f);
      // Green 0 marks the cursor's item; the other item keeps green 1.
      EXPECT_EQ(yes[0].color.g, 0.0f) << "the item under the cursor in red";
      ASSERT_EQ(no.size(), 3u);
      EXPECT_EQ(no[0].color.g, 1.0f);
      const auto bar = std::find_if(calls.begin(), calls.end(), [](const auto& call) {
        // The cursor bar is found as the one fill at priority 19.
        return call.fill && call.priority == 19;
      });
      ASSERT_NE(bar, calls.end());
      EXPECT_EQ(bar->dst.x, 76.0f);
      EXPECT_EQ(bar->dst.y, 99.0f);
      EXPECT_EQ(bar->dst.w, 104.0f);
      EXPECT_EQ(bar->dst.h, 14.0f);
    }
    while (!game().sceneList->empty()) game().sceneList->Pop();
  }
}

TEST_F(ContinueScreen, AfterYesOnlyTheBlinkingContinueIsDrawn) {
  auto screen = PushContinue();
  screen->decidedFrame = 61;
  for (int32_t counter : {63, 66}) {
    screen->frame = counter;
    sprites().calls.clear();
    screen->Render();
    const auto& calls = sprites().calls;
    // Twelve glyphs, one for each character of "- CONTINUE -"; at counter 63 they are opaque and
    // at 66 fully transparent, so they blink.
    ASSERT_EQ(calls.size(), 12u) << "- CONTINUE -";
    EXPECT_FALSE(calls[0].fill);
    EXPECT_EQ(calls[0].dst.x, 92.0f);
    EXPECT_EQ(calls[0].dst.y, 112.0f);
    EXPECT_EQ(calls[0].color.a, counter == 63 ? 1.0f : 0.0f);
  }
  EXPECT_EQ(game().spriteText->priority, 16);
}

}  // namespace
