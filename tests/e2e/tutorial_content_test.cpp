// The sample pack's tutorial played in process with its input
// (tests/routes/tutorial_play.keys): every lesson's caption shows before the
// demonstration's end, the lessons can be done (targets shot, option modes,
// a bomb, items, the ratio), the stage never arms its clear within the
// demonstration's length, and MILD changes nothing of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "actors/bullet.h"
#include "actors/player.h"
#include "core/game.h"
#include "core/registry.h"
#include "sample_stages.h"
#include "script/constant_table.h"
#include "stage/state_hash.h"
#include "stage_harness.h"
#include "stage_pack.h"

namespace {

// The title's tutorial demonstration plays this many frames.
constexpr int32_t kDemoFrames = 5640;

// What one play of the tutorial showed.
struct TutorialPlay {
  std::vector<std::pair<int32_t, std::string>> captions;  // first frame and text
  std::vector<int32_t> deaths;
  std::vector<int32_t> optionModes;  // each mode the options took, in order
  int32_t firstBomb = -1;
  int32_t maxRatio = 1;
  int32_t itemsAtEnd = 0;
  int32_t firstArmed = -1;  // the first frame the clear was armed
  int32_t lastFrame = 0;
  std::vector<uint64_t> hashes;
  // "CAPTION at frame F under the enemy at (X, Y)" for each caption an
  // enemy's sprite overlapped, the first time it did.
  std::vector<std::string> coveredCaptions;
  std::string output;
};

// Whether an enemy's sprite overlaps a caption (drawn twice as large: 12
// pixels a byte from its x, 16 rows from its y).
bool Covers(const Bullet& enemy, const Bullet& caption) {
  const auto& looks = AnimationSetting::Instance().all();
  const auto look = looks.find(enemy.animType);
  if (look == looks.end()) return false;
  const float w = look->second.w * enemy.scale, h = look->second.h * enemy.scale;
  const float right = caption.x + 12.0f * static_cast<float>(caption.text.size());
  return enemy.x + w / 2 > caption.x && enemy.x - w / 2 < right && enemy.y + h / 2 > caption.y &&
         enemy.y - h / 2 < caption.y + 16.0f;
}

TutorialPlay PlayTutorial(int32_t mild) {
  StageRunHooks hooks;
  hooks.inputScript = sample_stages::RouteKeys("tutorial_play.keys");
  hooks.maxFrames = kDemoFrames + 1;
  const stage_pack::TestBinDir bin({}, "", sample_stages::SampleStagesOverlay());
  TutorialPlay play;
  testing::internal::CaptureStdout();
  {
    StageHarness h(bin.path(), hooks);
    if (!h.started()) {
      play.output = testing::internal::GetCapturedStdout();
      ADD_FAILURE() << "the game did not start: " << play.output;
      return play;
    }
    h.game().settings.mild = mild;
    const int32_t caption = script::ConstantTable::Instance()["BULLET_EFFECT_TEXT"];
    bool wasDying = false;
    h.PushStage(255);
    h.Run([&](const SceneActorsTest1& s) {
      const Game& g = h.game();
      const Player& p = *g.player;
      play.lastFrame = s.frame;
      play.hashes.push_back(StageStateHash(g, s));
      if (p.IsDying() && !wasDying) play.deaths.push_back(s.frame);
      wasDying = p.IsDying();
      for (const auto& e : *g.effectList) {
        if (e->isdead || e->type != caption || e->flag != 0) continue;
        const bool known = std::any_of(play.captions.begin(), play.captions.end(),
                                       [&](const auto& c) { return c.second == e->text; });
        if (!known) play.captions.emplace_back(s.frame, e->text);
        for (const auto& enemy : *g.enemyList) {
          if (enemy->isdead || !Covers(*enemy, *e)) continue;
          const std::string what = e->text + " at frame ";
          const bool told = std::any_of(
              play.coveredCaptions.begin(), play.coveredCaptions.end(),
              [&](const std::string& c) { return c.compare(0, what.size(), what) == 0; });
          if (!told) {
            play.coveredCaptions.push_back(what + std::to_string(s.frame) +
                                           " under the enemy at (" + std::to_string(enemy->x) +
                                           ", " + std::to_string(enemy->y) + ")");
          }
        }
      }
      if (play.optionModes.empty() || play.optionModes.back() != p.optionMode) {
        play.optionModes.push_back(p.optionMode);
      }
      if (play.firstBomb < 0 && !g.bombList->empty()) play.firstBomb = s.frame;
      play.maxRatio = std::max(play.maxRatio, g.ratio);
      play.itemsAtEnd = p.item;
      if (play.firstArmed < 0 && s.clearArmed) play.firstArmed = s.frame;
    });
  }
  play.output = testing::internal::GetCapturedStdout();
  return play;
}

TEST(TutorialContent, EveryLessonShowsAndCanBeDoneBeforeTheDemonstrationEnds) {
  const TutorialPlay play = PlayTutorial(0);
  EXPECT_EQ(play.output.find("ERROR"), std::string::npos) << play.output;
  ASSERT_GE(play.lastFrame, kDemoFrames - 1) << "the tutorial ended early";
  ASSERT_TRUE(play.deaths.empty()) << "first death at stage frame " << play.deaths.front();

  // The lessons' captions, in order, all before the demonstration ends.
  const std::vector<std::string> lessons = {"TUTORIAL",         "ARROWS: MOVE",      "Z: SHOOT",
                                            "S: SLOW MOVE",     "A: OPTION MODES",   "X: BOMB",
                                            "ITEMS FILL BOMBS", "BOMBS RAISE RATIO", "GOOD LUCK!"};
  ASSERT_EQ(play.captions.size(), lessons.size());
  for (size_t i = 0; i < lessons.size(); ++i) {
    EXPECT_EQ(play.captions[i].second, lessons[i]);
    EXPECT_LT(play.captions[i].first, kDemoFrames - 1) << lessons[i];
  }

  // The lessons done: all three option modes, a bomb, items, a raised ratio.
  EXPECT_GE(play.optionModes.size(), 3u);
  EXPECT_GT(play.firstBomb, 0);
  EXPECT_GT(play.itemsAtEnd, 0);
  EXPECT_GT(play.maxRatio, 1);

  // The clear may arm no earlier than frame 5341, so the demonstration (its
  // last 298 frames leave no room for the 300 of a clear) never reaches it.
  if (play.firstArmed >= 0) {
    EXPECT_GE(play.firstArmed, 5341);
  }
}

// A lesson's caption is read while its targets are there: no target,
// coming, staying or crossing, lies on it.
TEST(TutorialContent, NoEnemyLiesOnALessonsCaption) {
  const TutorialPlay play = PlayTutorial(0);
  ASSERT_EQ(play.captions.size(), 9u) << play.output;
  std::string covered;
  for (const std::string& c : play.coveredCaptions) covered += "\n" + c;
  EXPECT_TRUE(play.coveredCaptions.empty()) << covered;
}

TEST(TutorialContent, MildChangesNoFrameOfIt) {
  const TutorialPlay normal = PlayTutorial(0);
  const TutorialPlay mild = PlayTutorial(1);
  ASSERT_EQ(normal.hashes.size(), mild.hashes.size());
  for (size_t i = 0; i < normal.hashes.size(); ++i) {
    ASSERT_EQ(normal.hashes[i], mild.hashes[i]) << "first difference at stage frame " << i;
  }
}

}  // namespace
