// The player select over the title, against the recording engine: the inert
// previews, the input until and after the decision, the 30 frames to the
// game, the stage and MILD of each kind, a run starting with no per-stage
// counters, cancel, and the drawing of the rows, the portrait and the fade.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/buttons.h"
#include "core/registry.h"
#include "screens/scene_player_select.h"
#include "screens/scene_title.h"
#include "scripted_input.h"
#include "stage_scene_fixture.h"

namespace {

class PlayerSelect : public StageSceneTest {
 protected:
  // The title at rest with the select it pushed for `kind` over it.
  ScenePlayerSelect& Open(Scenes kind = SCENE_ACTORSTEST1) {
    while (!game().sceneList->empty()) game().sceneList->Pop();
    title = std::make_shared<SceneTitle>();
    game().sceneList->Push(title);
    game().input = &keys;
    // Setting the title's request and calling its NextScene directly skips the title's own menu.
    // For a player-select request the title stays on the list and the select is pushed over it,
    // which is why the top is read next.
    title->request = kind;
    title->NextScene();
    auto* select = dynamic_cast<ScenePlayerSelect*>(game().sceneList->Top().get());
    EXPECT_NE(select, nullptr);
    return *select;
  }

  // One frame of the top scene with `pushed` pushed.
  void Step(std::set<int32_t> pushed = {}) {
    // The set is moved in for exactly one frame. Clearing it afterwards means the next Step starts
    // with nothing held unless it names buttons again.
    keys.push = std::move(pushed);
    Frame();
    keys.Clear();
  }

  // Non-zero values go in the first and last slots and in both flag arrays, so ExpectNoCounters
  // can see that starting a run resets all of them.
  void SetCounters() {
    game().stageMisses[0] = 2;
    game().stageMisses[6] = 1;
    game().stageBombed[1] = true;
    game().stageAttacked[2] = true;
  }
  void ExpectNoCounters() {
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(game().stageMisses[i], 0) << i;
      EXPECT_FALSE(game().stageBombed[i]) << i;
      EXPECT_FALSE(game().stageAttacked[i]) << i;
    }
  }

  ScriptedInput keys;
  std::shared_ptr<SceneTitle> title;
};

TEST_F(PlayerSelect, StartsWithTwoInertPreviewsAndOnlyRegisteredPortraits) {
  const auto& animations = AnimationSetting::Instance().all();
  // Whether id 91 was registered before depends on what ran earlier. The check therefore only
  // demands that building a select leaves the registry as it found it, and only when 91 is absent
  // must portraitB be null.
  const bool had = animations.count(91) != 0;
  ScenePlayerSelect first(SCENE_ACTORSTEST1);
  EXPECT_EQ(animations.count(91) != 0, had) << "a missing portrait is not made up";
  if (!had) {
    EXPECT_EQ(first.portraitB, nullptr);
  }

  // With an empty AnimationInfo under 91, portraitB must point at the registry's own entry, which
  // the address comparison below checks.
  AnimationSetting::Instance().Register(91, AnimationInfo{});
  ScenePlayerSelect select(SCENE_ACTORSTEST1_STAGEEX);
  EXPECT_EQ(select.scene, SCENE_PLAYERSELECT);
  EXPECT_EQ(select.frame, 1);
  EXPECT_EQ(select.decidedFrame, -1);
  EXPECT_EQ(select.choice, 0);
  EXPECT_EQ(select.kind, SCENE_ACTORSTEST1_STAGEEX);
  EXPECT_EQ(select.portraitB, &animations.at(91));
  ASSERT_NE(dynamic_cast<PlayerOA*>(select.previewA.get()), nullptr);
  ASSERT_NE(dynamic_cast<PlayerOB*>(select.previewB.get()), nullptr);
  for (const Player* p : {select.previewA.get(), select.previewB.get()}) {
    EXPECT_EQ(p->x, 245.0f);
    EXPECT_EQ(p->y, 155.0f);
    EXPECT_EQ(p->state, Player::kStatePreview);
    EXPECT_EQ(p->frame, 0);
  }

  // Both previews run every frame, whichever is shown; neither moves.
  for (int i = 0; i < 5; ++i) {
    // Five Update and PostUpdate pairs take frame from 1 to 6 and each preview's frame from 0 to
    // 5, with x and state left as they were.
    select.Update();
    select.PostUpdate();
  }
  EXPECT_EQ(select.frame, 6);
  for (const Player* p : {select.previewA.get(), select.previewB.get()}) {
    EXPECT_EQ(p->frame, 5);
    EXPECT_EQ(p->x, 245.0f);
    EXPECT_EQ(p->state, Player::kStatePreview);
  }
}

TEST_F(PlayerSelect, DecideAndUpInOneFrameStartTheToggledTypeThirtyFramesLater) {
  ScenePlayerSelect& select = Open();
  // The weak pointer lets the test see the select destroyed once the game starts, without keeping
  // it alive itself.
  std::weak_ptr<Scene> watch = game().sceneList->Top();
  // Step at frame 1; down at frame 2 moves choice to 1; up at frame 3 moves it back to 0, leaving
  // frame at 4.
  Step();
  Step({kButtonDown});
  Step({kButtonUp});
  EXPECT_EQ(select.choice, 0) << "down, then up";
  EXPECT_EQ(select.frame, 4);
  // Decide and up come in the same frame. The up is still applied, so choice flips to 1, and
  // decidedFrame records 4, the frame the decision came on.
  Step({kButtonDecide, kButtonUp});
  EXPECT_EQ(select.decidedFrame, 4);
  EXPECT_EQ(select.choice, 1);

  // After the decision no button changes anything.
  for (int i = 1; i < 30; ++i) {
    // Cancel, down and decide are pushed on frames 5 to 33. None of them moves the choice, sets a
    // request or pops the select.
    Step({kButtonCancel, kButtonDown, kButtonDecide});
    ASSERT_EQ(game().sceneList->Top().get(), &select) << i;
    EXPECT_EQ(select.request, SCENE_NONAME) << i;
    EXPECT_EQ(select.choice, 1) << i;
    EXPECT_EQ(select.decidedFrame, 4) << i;
  }
  // Counters set just before the start frame must be cleared by the start itself.
  SetCounters();
  Step();  // frame 34: the game starts

  // 34 - 4 = 30: the start comes thirty frames after decidedFrame, and both the select and the
  // title beneath it are destroyed.
  EXPECT_TRUE(watch.expired());
  ASSERT_EQ(game().sceneList->size(), 1u) << "the title is popped too";
  const SceneActorsTest1* stage = Top();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->stageId, 0);
  EXPECT_FALSE(stage->isReplay);
  EXPECT_FALSE(stage->isDemoMode);
  // Choice 1, reached by the up in the decide frame, gives a PlayerOB as the game's player.
  EXPECT_NE(dynamic_cast<PlayerOB*>(game().player.get()), nullptr);
  ExpectNoCounters();
}

TEST_F(PlayerSelect, EachKindStartsItsStageLiveAndTheExtraGameWithoutMild) {
  struct Case {
    Scenes kind;
    int32_t mild, backup;  // before
    int32_t stage;
    int32_t mildAfter, backupAfter;
  };
  // Each row holds the kind opened, mild and exMildBackup before, the expected stageId, and mild
  // and exMildBackup after. Only STAGEEX touches MILD: mild 1 becomes backup 1 with MILD off, and
  // mild 0 becomes backup 0. STAGE0 starts stage 255.
  const Case cases[] = {
      {SCENE_ACTORSTEST1, 1, -1, 0, 1, -1},
      {SCENE_ACTORSTEST1_STAGE2, 0, -1, 1, 0, -1},
      {SCENE_ACTORSTEST1_STAGE3, 1, -1, 2, 1, -1},
      {SCENE_ACTORSTEST1_STAGE0, 1, -1, 255, 1, -1},
      {SCENE_ACTORSTEST1_STAGEEX, 1, -1, 6, 0, 1},
      {SCENE_ACTORSTEST1_STAGEEX, 0, -1, 6, 0, 0},
      // No MILD to put aside: an older backup is put back, then MILD is off.
      {SCENE_ACTORSTEST1_STAGEEX, -1, 1, 6, 0, -1},
  };
  for (const Case& c : cases) {
    game().settings.mild = c.mild;
    game().exMildBackup = c.backup;
    // Open pops the previous case's stage, so each case begins with only the title and a new
    // select.
    ScenePlayerSelect& select = Open(c.kind);
    EXPECT_EQ(select.kind, c.kind);
    SetCounters();
    // Decide with no direction keeps choice 0. It comes on frame 1, so the thirtieth empty step,
    // on frame 31, starts the game.
    Step({kButtonDecide});
    for (int i = 0; i < 30; ++i) Step();
    const SceneActorsTest1* stage = Top();
    ASSERT_NE(stage, nullptr) << c.kind;
    EXPECT_EQ(game().sceneList->size(), 1u) << c.kind;
    EXPECT_EQ(stage->stageId, c.stage) << c.kind;
    EXPECT_FALSE(stage->isReplay) << c.kind;
    EXPECT_EQ(game().settings.mild, c.mildAfter) << c.kind << " " << c.mild;
    EXPECT_EQ(game().exMildBackup, c.backupAfter) << c.kind << " " << c.mild;
    // Choice 0 gives a PlayerOA in every case, whatever the kind.
    EXPECT_NE(dynamic_cast<PlayerOA*>(game().player.get()), nullptr) << c.kind;
    ExpectNoCounters();
  }
}

TEST_F(PlayerSelect, CancelGoesBackToTheTitleAndChangesNothingElse) {
  game().settings.mild = 1;
  ScenePlayerSelect& select = Open(SCENE_ACTORSTEST1_STAGEEX);
  // Each of the two previews adds one circle to effectList when the select is built, and cancel
  // must remove both.
  EXPECT_EQ(game().effectList->size(), 2u) << "the previews' circles";
  // The game's player is noted so the test can check that cancel does not replace it.
  const Player* player = game().player.get();
  std::weak_ptr<Player> previewA = select.previewA;
  // Down in the cancel frame must not move anything either. The select and its previews are
  // destroyed within that one frame.
  Step({kButtonCancel, kButtonDown});
  EXPECT_TRUE(previewA.expired());
  ASSERT_EQ(game().sceneList->size(), 1u);
  EXPECT_EQ(game().sceneList->Top(), title);
  EXPECT_EQ(title->frame, 205) << "the title shows its menu without the fade";
  EXPECT_EQ(title->request, SCENE_NONAME);
  EXPECT_EQ(game().player.get(), player);
  EXPECT_TRUE(game().effectList->empty()) << "a preview's circle stayed behind";
  EXPECT_EQ(game().settings.mild, 1);
  EXPECT_EQ(game().exMildBackup, -1);
}

// Draw sets frame directly instead of stepping, so colours can be checked at any frame without
// running the select's update. FillAt matches dst coordinates exactly, as floats.
class PlayerSelectDrawing : public PlayerSelect {
 protected:
  std::vector<fake::SpriteCall> Draw(ScenePlayerSelect& select, int32_t frame) {
    sprites().calls.clear();
    select.frame = frame;
    select.Render();
    return sprites().calls;
  }
  static std::optional<fake::SpriteCall> FillAt(const std::vector<fake::SpriteCall>& calls, float x,
                                                float y) {
    for (const auto& c : calls) {
      if (c.fill && c.dst.x == x && c.dst.y == y) return c;
    }
    return std::nullopt;
  }
  static void ExpectColor(const Selene::ColorF& c, float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
  }
};

TEST_F(PlayerSelectDrawing, TheChosenRowBlinksAndThePortraitFrameTakesItsColour) {
  ScenePlayerSelect select(SCENE_ACTORSTEST1);
  struct Case {
    int32_t choice, frame;
    float border;  // green and blue of the chosen row's border
    float label;   // grey level of the chosen label
  };
  const Case cases[] = {{0, 40, 0.0f, 1.0f}, {0, 42, 0.0f, 0.6f}, {1, 44, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    select.choice = c.choice;
    const auto calls = Draw(select, c.frame);
    // Row boxes are fills at x 34, with y = 66 for choice 0 and 66 + 51 = 117 for choice 1. The
    // chosen box is red with green and blue equal to border; the other is grey 0.4.
    const auto chosen = FillAt(calls, 34.0f, 66.0f + 51.0f * static_cast<float>(c.choice));
    const auto other = FillAt(calls, 34.0f, 66.0f + 51.0f * static_cast<float>(1 - c.choice));
    const auto portraitFrame = FillAt(calls, 193.0f, 43.0f);
    ASSERT_TRUE(chosen && other && portraitFrame) << c.frame;
    ExpectColor(chosen->color, 1.0f, c.border, c.border, 1.0f);
    ExpectColor(other->color, 0.4f, 0.4f, 0.4f, 1.0f);
    // The portrait frame at 193, 43 is red for choice 0 and a blue for choice 1.
    if (c.choice == 0) {
      ExpectColor(portraitFrame->color, 1.0f, 0.0f, 0.0f, 1.0f);
    } else {
      ExpectColor(portraitFrame->color, 0.2f, 0.4f, 1.0f, 1.0f);
    }
    // The labels: size-2 glyphs (12 wide) on the rows' text lines.
    int chosenGlyphs = 0, otherGlyphs = 0;
    for (const auto& g : calls) {
      // Fills and glyphs that are not 12 wide are skipped. The chosen label sits at y 75 or 126,
      // and 201 - row gives the other, for example 201 - 75 = 126.
      if (g.fill || g.dst.w != 12.0f) continue;
      const float row = c.choice == 0 ? 75.0f : 126.0f;
      if (g.dst.y == row) {
        ++chosenGlyphs;
        ExpectColor(g.color, c.label, c.label, c.label, 1.0f);
      } else if (g.dst.y == 201.0f - row) {
        ++otherGlyphs;
        ExpectColor(g.color, 0.4f, 0.4f, 0.4f, 1.0f);
      }
    }
    // Each label has six glyphs. At frame 42 the chosen label drops to grey 0.6, while at frames
    // 40 and 44 it is white.
    EXPECT_EQ(chosenGlyphs, 6) << c.frame;
    EXPECT_EQ(otherGlyphs, 6) << c.frame;
  }
}

TEST_F(PlayerSelectDrawing, ThePortraitIsCentredAndAnEmptyAnimationIsNotDrawn) {
  ScenePlayerSelect select(SCENE_ACTORSTEST1);
  AnimationInfo portrait;
  portrait.texture = 12;
  portrait.x = 10.0f;
  portrait.w = 47.6f;  // drawn 47 wide: 245 - 23.5 rounds away from zero
  portrait.h = 61.0f;
  portrait.frames = 4;
  portrait.interval = 3;
  // These are copies of the valid portrait, each broken in one field: zero frames, zero interval
  // or negative frames. None of them is drawn.
  AnimationInfo noFrames = portrait, noInterval = portrait, negative = portrait;
  noFrames.frames = 0;
  noInterval.interval = 0;
  negative.frames = -2;

  struct Case {
    const AnimationInfo* info;
    int32_t frame;
    bool drawn;
    float shade;
  };
  const Case cases[] = {{&portrait, 40, true, 1.0f},    {&portrait, 44, true, 0.7f},
                        {nullptr, 40, false, 0.0f},     {&noFrames, 40, false, 0.0f},
                        {&noInterval, 40, false, 0.0f}, {&negative, 40, false, 0.0f}};
  for (const Case& c : cases) {
    // With choice 1 only portraitB is the chosen portrait. portraitA is a valid animation, so the
    // single match required below also shows that the unchosen portrait is not drawn.
    select.choice = 1;
    select.portraitA = &portrait;  // not the chosen one
    select.portraitB = c.info;
    int found = 0;
    for (const auto& call : Draw(select, c.frame)) {
      // The portrait is the only non-fill call 61 high, so the height alone picks it out.
      if (call.fill || call.dst.h != 61.0f) continue;
      ++found;
      EXPECT_EQ(call.dst.x, 222.0f);
      EXPECT_EQ(call.dst.y, 65.0f);  // 95 - 30.5
      EXPECT_EQ(call.dst.w, 47.0f);
      // The source rect is the animation frame for frame / 11: 40 / 11 = 3 and 44 / 11 = 4. The
      // shade is 1.0 at frame 40 and 0.7 at frame 44.
      const Selene::RectF src = portrait.GetFrameRect(c.frame / 11);
      EXPECT_EQ(call.src.x, src.x);
      EXPECT_EQ(call.src.w, src.w);
      EXPECT_EQ(call.priority, 16);
      ExpectColor(call.color, c.shade, c.shade, c.shade, 1.0f);
    }
    EXPECT_EQ(found, c.drawn ? 1 : 0) << c.frame << " " << (c.info ? c.info->frames : 0);
  }
}

TEST_F(PlayerSelectDrawing, DarkensTheTitleAndFadesToBlackOnlyAsTheGameStarts) {
  ScenePlayerSelect select(SCENE_ACTORSTEST1);
  auto fade = [&](int32_t frame) {
    std::optional<float> alpha;
    for (const auto& c : Draw(select, frame)) {
      // Full-screen fills come in two kinds. Priority 16 is the darkening over the title, at alpha
      // 0.75 whether or not a decision was made. Priority 17 is the fade, whose alpha is returned.
      if (c.fill && c.dst.w == 320.0f && c.dst.h == 240.0f) {
        if (c.priority == 16) {
          EXPECT_FLOAT_EQ(c.color.a, 0.75f);
        } else {
          EXPECT_EQ(c.priority, 17);
          alpha = c.color.a;
        }
      }
    }
    return alpha;
  };
  EXPECT_FALSE(fade(50).has_value()) << "no fade before the decision";
  // From decidedFrame 10 the fade rises by 1/30 a frame: frame 25 gives 15 / 30 = 0.5 and frame 39
  // gives 29 / 30. From frame 40 on it stays at 29.99 / 30 instead of reaching 1.
  select.decidedFrame = 10;
  struct Case {
    int32_t frame;
    float alpha;
  };
  const Case cases[] = {
      {10, 0.0f}, {25, 0.5f}, {39, 29.0f / 30.0f}, {40, 29.99f / 30.0f}, {90, 29.99f / 30.0f}};
  for (const Case& c : cases) {
    const auto alpha = fade(c.frame);
    ASSERT_TRUE(alpha.has_value()) << c.frame;
    EXPECT_FLOAT_EQ(*alpha, c.alpha) << c.frame;
  }
}

}  // namespace
