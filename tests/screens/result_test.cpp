// The stage clear screen pushed over a stage scene: when its lines show and
// their sound plays, what a press does at each counter, the bonuses (added
// once, capped, extending), its drawing, the achievements of stages 0..2,
// and leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/buttons.h"
#include "core/sound_ids.h"
#include "screens/scene_result.h"
#include "stage_scene_fixture.h"

namespace {

class ResultScreen : public StageSceneTest {
 protected:
  void SetUp() override {
    StageSceneTest::SetUp();
    // The recording engine logs each play of this sound as "se:item.wav play 0 0", which
    // ItemSounds counts; the screen's cues need an object in the SOUND_ITEM slot to be heard at
    // all.
    game().sounds[SOUND_ITEM] =
        game().engineCore->GetSoundManager()->CreateStaticSound("item.wav", nullptr, 0, 0, 0);
  }

  // The screen over the stack as it is (the tests push a stage first, then
  // set the player's counters, which the stage start resets).
  std::shared_ptr<SceneResult> PushResult() {
    // Pushed on top of whatever the test set up, so the screen reads the stage and player state
    // beneath it as it stands at the push.
    auto result = std::make_shared<SceneResult>();
    game().sceneList->Push(result);
    return result;
  }

  void Step(std::set<int32_t> pushed = {}) { StackFrame(std::move(pushed)); }
  // Frames until the counter the update sees is `counter`.
  void StepTo(const SceneResult& result, int32_t counter) {
    while (result.frame < counter) Step();
  }

  // The count runs over the whole test, so a test that presses mid-run compares against a count
  // taken just before.
  int32_t ItemSounds() const { return engine.Count("se:item.wav play 0 0"); }
  int32_t ShownCount(const SceneResult& result) const {
    // shownLines holds one flag per line; the count of true flags is the number of lines visible.
    return static_cast<int32_t>(
        std::count(std::begin(result.shownLines), std::end(result.shownLines), true));
  }
};

TEST_F(ResultScreen, LinesShowAfterTheirCountersAndThreeOfThemSound) {
  struct Case {
    int32_t counter;  // as the update sees it
    int32_t shown;    // lines shown after that update
    int32_t sounds;   // item sounds played so far
  };
  // Each pair straddles a threshold: lines appear at the updates that see 102, 162, 222, 282, 342
  // and 502, and the item sound plays at 220, 280 and 340, two counts before the third, fourth and
  // fifth lines, so the first, second and sixth lines come silently.
  const Case cases[] = {{100, 0, 0}, {102, 1, 0}, {160, 1, 0}, {162, 2, 0},
                        {220, 2, 1}, {222, 3, 1}, {280, 3, 2}, {282, 4, 2},
                        {340, 4, 3}, {342, 5, 3}, {500, 5, 3}, {502, 6, 3}};
  Push(0);
  auto result = PushResult();
  // The cases run in rising order on one screen, so both counts are cumulative.
  for (const Case& c : cases) {
    StepTo(*result, c.counter);
    Step();
    EXPECT_EQ(ShownCount(*result), c.shown) << c.counter;
    EXPECT_EQ(ItemSounds(), c.sounds) << c.counter;
  }
}

TEST_F(ResultScreen, PressBetween200And339JumpsSilentlyAndAddsEachBonusOnce) {
  struct Case {
    int32_t counter;  // the update that sees the press
    bool jumps;
  };
  // The update acts on its own count, the counter + 1: 199 is still too
  // early, 339 the last that jumps.
  const Case cases[] = {{196, false}, {198, false}, {200, true},  {250, true},
                        {338, true},  {340, false}, {420, false}, {498, false}};
  // Each case gets a fresh stage and screen, and the stack is emptied at the end, so no score or
  // counter leaks between cases.
  for (const Case& c : cases) {
    Push(0);
    game().player->score = 0;
    game().player->sitem = 10;  // 1000
    game().player->item = 3;    // 1500
    game().player->bomb = 128;  // 50 % -> 15000
    auto result = PushResult();
    StepTo(*result, c.counter);
    const int32_t soundsBefore = ItemSounds();
    Step({kButtonDecide});
    // A jump sets the counter to 341, just before the fifth line's update at 342; a press that
    // does not jump leaves the counter two past its value before the press, as any other frame of
    // this fixture does.
    EXPECT_EQ(result->frame, c.jumps ? 341 : c.counter + 2) << c.counter;
    EXPECT_EQ(game().sceneList->Top(), result) << c.counter;
    if (c.jumps) {
      Step();
      EXPECT_EQ(ShownCount(*result), 5) << c.counter;
      // Worked totals: 10 small items at 100 each, 3 items at 500 each, and bomb 128 of 256 as 50
      // % at 300 per percent, so 1000 + 1500 + 15000.
      EXPECT_EQ(game().player->score, 1000 + 1500 + 15000) << c.counter;
      EXPECT_EQ(ItemSounds(), soundsBefore) << c.counter << ": the skipped lines are silent";
    }
    StepTo(*result, 600);
    // Running past every bonus threshold without a press, or after a jump, leaves the score
    // unchanged, so no bonus is ever added twice.
    EXPECT_EQ(game().player->score, 1000 + 1500 + 15000) << c.counter;
    while (!game().sceneList->empty()) game().sceneList->Pop();
  }
}

TEST_F(ResultScreen, AfterCounter500EitherButtonLeavesAndClearsTheEffects) {
  for (int32_t button : {kButtonDecide, kButtonCancel}) {
    Push(0);
    auto result = PushResult();
    // The stack then holds the only strong reference, so an expired watch means the screen was
    // popped and freed.
    std::weak_ptr<SceneResult> watch = result;
    result.reset();
    StepTo(*watch.lock(), 500);
    Step({button});  // the update's count is 501
    ASSERT_TRUE(watch.expired()) << button;
    EXPECT_NE(Top(), nullptr) << "the stage scene is on top again";
    // Leaving the screen empties the effect list as well as popping itself.
    EXPECT_TRUE(game().effectList->empty());
    // Pops the stage too, so the next button starts from an empty stack.
    game().sceneList->Pop();
  }
}

TEST_F(ResultScreen, TheLiveInputDecidesEvenInAReplay) {
  Push(0);
  auto result = PushResult();
  game().input = game().replayInput;
  game().replaying = 1;
  StepTo(*result, 250);
  // Step scripts the live input; the jump to 341 shows the screen read the press even though
  // game().input points at the replay and replaying is set.
  Step({kButtonCancel});
  EXPECT_EQ(result->frame, 341);
}

TEST_F(ResultScreen, MusicFadesOutThenStops) {
  game().settings.volumeBGM = 50;
  Push(0);
  auto result = PushResult();
  Step();
  // Worked number: 50 × 0.99 = 49.5 after the first update.
  EXPECT_FLOAT_EQ(result->fadeVolume, 49.5f) << "99 % of the music volume";
  StepTo(*result, 98);
  Step();
  // The update that sees 98 leaves 0.5, 1 % of the music volume, and the value then stays there.
  EXPECT_FLOAT_EQ(result->fadeVolume, 0.5f);
  StepTo(*result, 300);
  EXPECT_FLOAT_EQ(result->fadeVolume, 0.5f) << "no fade after counter 100";
}

TEST_F(ResultScreen, BombBonusScoreCapAndExtend) {
  struct Case {
    int32_t bomb;
    int64_t scoreBefore;
    int64_t scoreAfter;
    int32_t extends;
  };
  // The bonus is 300 per whole percent of bomb out of 256: 255 gives 255 × 100 / 256 = 99.6,
  // truncated to 99, so 29700. The score is capped at 35999999999. Extends are judged against the
  // score and extendCount rather than the step crossed, so a score already past both thresholds
  // with extendCount 0 gets both. 20000000 is a threshold reached exactly, while one point short
  // gives none.
  const Case cases[] = {
      {256, 0, 30000, 0},                            // 100 %
      {0, 0, 0, 0},                                  // nothing added
      {255, 0, 99 * 300, 0},                         // the percentage is truncated
      {256, 35999999999LL - 100, 35999999999LL, 2},  // capped, both extends
      {256, 20000000 - 30000, 20000000, 1},          // the bonus reaches the extend
      {256, 20000000 - 30001, 20000000 - 1, 0},
  };
  for (const Case& c : cases) {
    Push(0);
    Player& player = *game().player;
    player.score = c.scoreBefore;
    player.bomb = c.bomb;
    player.sitem = 0;
    player.item = 0;
    player.extendCount = 0;
    // extendCount 0 and life 2 make the life after the screen read 2 plus the number of extends.
    player.life = 2;
    auto result = PushResult();
    // 344 is past the update at 342 where the bomb line, and with it the bomb bonus, comes in.
    StepTo(*result, 344);
    EXPECT_EQ(player.score, c.scoreAfter) << c.bomb << " " << c.scoreBefore;
    EXPECT_EQ(player.extendCount, c.extends) << c.scoreBefore;
    EXPECT_EQ(player.life, 2 + c.extends) << c.scoreBefore;
    while (!game().sceneList->empty()) game().sceneList->Pop();
  }
}

// The single-byte texts drawn, by their top edge, left to right.
std::map<float, std::string> TextRows(const std::vector<fake::SpriteCall>& calls) {
  std::map<float, std::vector<const fake::SpriteCall*>> rows;
  for (const auto& c : calls) {
    // Fill rectangles and sprites of any other source size, such as the item icons, are left out;
    // only 6 × 8 font cells count as glyphs.
    if (!c.fill && c.src.w == 6.0f && c.src.h == 8.0f) rows[c.dst.y].push_back(&c);
  }
  std::map<float, std::string> out;
  for (auto& [y, glyphs] : rows) {
    // Draw order need not follow x, so each row is sorted by its left edge to read left to right.
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const auto* a, const auto* b) { return a->dst.x < b->dst.x; });
    std::string text;
    for (const auto* g : glyphs) {
      // The font sheet has 16 cells of 6 × 8 per row, starting at character 32. For example, 'A'
      // (65) is cell 33, at column 1 and row 2, so src (6, 16) gives 32 + 1 + 16 × 2 = 65.
      text += static_cast<char>(32 + static_cast<int>(g->src.x) / 6 +
                                16 * (static_cast<int>(g->src.y) / 8));
    }
    out[y] = text;
  }
  return out;
}

TEST_F(ResultScreen, DrawsTheLinesOverTheDarkenedField) {
  Push(0);
  Player& player = *game().player;
  player.sitem = 12;
  player.item = 3;
  // Worked bonuses: 12 small items at 100 give 1200, 3 items at 500 give 1500, and bomb 0 gives 0
  // %.
  player.bomb = 0;
  auto result = PushResult();
  StepTo(*result, 502);
  // All six lines have shown by 502; one more update makes the counter 503, which sets the blink
  // phases checked below.
  result->Update();  // the counter is 503 while the frame draws
  sprites().calls.clear();
  result->Render();

  const auto& calls = sprites().calls;
  ASSERT_FALSE(calls.empty());
  // The first call darkens only the 256-wide play field, at alpha 0.8 and the screen's priority
  // 20, so that it lies under the text.
  EXPECT_TRUE(calls[0].fill);
  EXPECT_EQ(calls[0].dst.w, 256.0f) << "the play field only";
  EXPECT_FLOAT_EQ(calls[0].color.a, 0.8f);
  EXPECT_EQ(calls[0].priority, 20);

  const std::map<float, std::string> expected = {{42.0f, "STAGE CLEAR."},
                                                 {76.0f, "ITEM BONUS:"},
                                                 {92.0f, "  *    12    1200"},
                                                 {108.0f, "  *     3    1500"},
                                                 {140.0f, "BOMB BONUS:   0 %       0"},
                                                 {188.0f, "PUSH ANY BUTTON."}};
  const auto rows = TextRows(calls);
  for (const auto& [y, text] : expected) {
    ASSERT_TRUE(rows.count(y)) << y;
    // Label and number share a row; gaps between them are not drawn.
    std::string compact = text, got = rows.at(y);
    // Positions alone place label and number on a row and the gaps are not drawn, so spaces are
    // removed from both sides before comparing.
    std::erase(compact, ' ');
    std::erase(got, ' ');
    EXPECT_EQ(got, compact) << y;
  }
  for (const auto& c : calls) {
    if (c.fill) continue;
    EXPECT_EQ(c.priority, 20);
    // On row 92, the glyphs from x 164 on are the bonus figure "1200".
    if (c.dst.y == 92.0f && c.dst.x >= 164.0f) {
      EXPECT_EQ(c.color.b, 0.0f) << "the bonus in yellow";
      EXPECT_EQ(c.color.r, 1.0f) << "(503 / 4) is odd: the bright yellow";
    }
    if (c.dst.y == 188.0f) {
      EXPECT_EQ(c.color.r, 1.0f) << "(503 / 20) is odd: white";
    }
  }
  // The item icons at the left of their rows, at the entries' sizes.
  for (const auto& row : {std::pair{62, 88.0f}, std::pair{61, 104.0f}}) {
    const int type = row.first;
    const float y = row.second;
    const AnimationInfo& anim = AnimationSetting::Instance().Get(type);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [&](const fake::SpriteCall& c) {
                              return !c.fill && c.dst.x == 44.0f && c.dst.y == y &&
                                     c.dst.w == anim.w && c.dst.h == anim.h &&
                                     c.texture == game().textures[1];
                            }),
              1)
        << type;
  }
  // Render draws at priority 20 and its own size, then restores the text drawer's shared state for
  // the scenes below.
  EXPECT_EQ(game().spriteText->priority, 16) << "the text priority is put back";
  EXPECT_EQ(game().spriteText->size, 1.0f);
}

TEST_F(ResultScreen, AwardsTheNoMissNoBombAndPacifistAchievementsOfTheFirstThreeStages) {
  struct Case {
    int32_t stage;
    int32_t misses[3];
    bool bombed;
    bool attacked;
    std::vector<int32_t> unlocked;
  };
  // The pattern for stage n is 5 + n with no miss in that stage, 9 + n with no bomb and 12 + n
  // with no attack. Stage 2 adds 8 only when stages 0 to 2 all have no miss. So a single miss in
  // stage 0 drops only 8, and stages 3 and 6 award nothing.
  const Case cases[] = {
      {0, {0, 0, 0}, false, false, {5, 9, 12}},
      {1, {0, 0, 0}, false, false, {6, 10, 13}},
      {2, {0, 0, 0}, false, false, {7, 8, 11, 14}},
      {2, {1, 0, 0}, false, false, {7, 11, 14}},
      {2, {0, 1, 0}, true, true, {7}},
      {2, {0, 0, 1}, false, true, {11}},
      {1, {0, 2, 0}, true, false, {13}},
      {3, {0, 0, 0}, false, false, {}},
      {6, {0, 0, 0}, false, false, {}},
  };
  for (const Case& c : cases) {
    game().achievements = std::make_shared<Achievement>();
    game().unlockQueue.clear();
    Push(c.stage);
    game().unlockQueue.clear();  // entering a stage may award its own
    std::copy(std::begin(c.misses), std::end(c.misses), game().stageMisses);
    // All seven flags are set alike, so a case depends only on the flag value, not on which
    // stage's entry the screen reads.
    for (int32_t s = 0; s < 7; ++s) {
      game().stageBombed[s] = c.bombed;
      game().stageAttacked[s] = c.attacked;
    }
    // No frame is stepped: the awards are queued when the screen is pushed.
    PushResult();
    EXPECT_EQ(std::vector<int32_t>(game().unlockQueue.begin(), game().unlockQueue.end()),
              c.unlocked)
        << c.stage << " misses " << c.misses[0] << c.misses[1] << c.misses[2];
    while (!game().sceneList->empty()) game().sceneList->Pop();
  }
}

TEST_F(ResultScreen, AwardsNothingInAReplayOrWithoutAStageBelow) {
  Push(0);
  game().replaying = 1;
  // With replaying set, a stage below gives nothing.
  PushResult();
  EXPECT_TRUE(game().unlockQueue.empty());
  while (!game().sceneList->empty()) game().sceneList->Pop();

  // The loop above emptied the stack, so this screen has no stage under it.
  game().replaying = 0;
  auto result = PushResult();
  EXPECT_TRUE(game().unlockQueue.empty());
  // And it still runs and leaves.
  std::weak_ptr<SceneResult> watch = result;
  result.reset();
  // From an update count past 500 a press leaves, as it does over a stage.
  StepTo(*watch.lock(), 502);
  Step({kButtonDecide});
  EXPECT_TRUE(watch.expired());
}

}  // namespace
