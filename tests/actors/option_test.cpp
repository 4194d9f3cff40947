// The player's options: the formation by player type, slow state and mode,
// the approach to it and the snap, the static lasers they fire and when, the
// slow and option buttons, the mode cycle with its sound, the visibility,
// the stage start's and the respawn's placing, and numbers outside 0..3.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "actors/actor_passes.h"
#include "actors/player.h"
#include "core/buttons.h"
#include "core/stage_view.h"
#include "recording_sound.h"
#include "scripted_input.h"

namespace {

// A raw player state value that the options treat as hidden; the test at the end sets it directly
// and expects alpha 0.
constexpr int32_t kStateHidden = 4;
// The player's position set in SetUp; every expected option offset and target is measured from it.
constexpr float kPx = 100.0f, kPy = 150.0f;
// Marks an expected-angle slot where no laser should appear; it is compared with == and never
// appears as a real angle.
constexpr float kNoLaser = -1.0f;

// Reports stage id 3, which is why the tests read stageAttacked[3].
class OptionTestStage final : public StageView {
 public:
  int32_t StageId() const override { return 3; }
  int32_t SecretCount() const override { return 0; }
  Bullet* WatchedActor() const override { return nullptr; }
};

// Fire is emptied, so the player adds nothing of its own during an Update and the shot list only
// gets the options' lasers.
class OptionTestPlayer final : public Player {
 public:
  void Fire() override {}
};

class OptionTest : public ActorTest {
 protected:
  // The order matters here. Input and the twelve recording sounds, which log into soundLog, are
  // wired before any option exists. The player is made the game's player and put in the normal
  // state at (kPx, kPy), so CreateOption in Options() places each option relative to that
  // position.
  void SetUp() override {
    ActorTest::SetUp();
    Game& g = Game::Instance();
    g.input = &input;
    for (int32_t i = 0; i < 12; ++i) {
      sounds.push_back(std::make_unique<fake::RecordingSound>(std::to_string(i), &soundLog));
      g.sounds[i] = sounds.back().get();
    }
    std::fill(std::begin(g.stageAttacked), std::end(g.stageAttacked), false);
    player = std::make_shared<OptionTestPlayer>();
    g.player = player;
    player->Reset();
    player->SetState(Player::kStateNormal);
    player->x = kPx;
    player->y = kPy;
  }
  // The option and shot lists are emptied before the base teardown, so the pool checks that follow
  // can expect both the option and laser pools back at index -1.
  void TearDown() override {
    Game& g = Game::Instance();
    ClearActorList(*g.optionList);
    ClearActorList(*g.shotList);
    SetStageView(nullptr);
    g.input = nullptr;
    for (auto& s : g.sounds) s = nullptr;
    ActorTest::TearDown();
    EXPECT_EQ(ActorPools::Instance().options.index(), -1);
    EXPECT_EQ(ActorPools::Instance().lasers.index(), -1);
  }

  // The four options of a stage start, in mode `mode`.
  std::vector<Option*> Options(int32_t mode = 0) {
    std::vector<Option*> out;
    for (int32_t n = 0; n < 4; ++n) {
      std::shared_ptr<Option> o = CreateOption(*Game::Instance().optionList, n);
      o->ChangeMode(mode);
      out.push_back(o.get());
    }
    return out;
  }
  // One stage frame of the options and their lasers.
  void Frame() {
    Game& g = Game::Instance();
    for (auto& o : *g.optionList) o->Update();
    for (ActorList* l : {g.optionList, g.shotList}) {
      for (auto& a : *l) a->PostUpdate();
    }
    for (ActorList* l : {g.optionList, g.shotList}) RemoveDeadActors(*l);
  }
  void Frames(int32_t n) {
    for (int32_t i = 0; i < n; ++i) Frame();
  }
  // The live lasers in the shot list.
  std::vector<BulletLaser*> Lasers() const {
    std::vector<BulletLaser*> out;
    for (auto& a : *Game::Instance().shotList) {
      if (!a->isdead && a->poolKind == POOL_LASER)
        out.push_back(static_cast<BulletLaser*>(a.get()));
    }
    return out;
  }
  // Counts log entries that match exactly, such as "7 stop -1".
  int32_t Count(const std::string& entry) const {
    return static_cast<int32_t>(std::count(soundLog.begin(), soundLog.end(), entry));
  }

  ScriptedInput input;
  std::vector<std::unique_ptr<fake::RecordingSound>> sounds;
  std::vector<std::string> soundLog;
  std::shared_ptr<OptionTestPlayer> player;
};

TEST_F(OptionTest, FormationByTypeSlowAndMode) {
  // Offsets from the player at the option's frame 20. The sines:
  // 12 sin(20/7) = 3.36755, 16 sin(20/11 + k pi/2) = 15.51290, -3.91792, ...,
  // 9 sin(20/15) = 8.74744, 25 sin(20/9) = 19.88050.
  const struct {
    int32_t variant;
    bool slow;
    int32_t mode, no;
    float dx, dy;
  } cases[] = {
      {0, false, 0, 0, -16, 4},
      {0, false, 0, 1, 16, 4},
      {0, false, 0, 2, 0, 0},
      {0, false, 0, 3, 0, 0},
      {0, false, 2, 0, -10, -16},
      {0, false, 2, 1, 10, -16},
      {0, false, 2, 2, -18, 0},
      {0, false, 2, 3, 18, 0},
      {0, true, 0, 0, -3.36755f, -20},
      {0, true, 0, 1, 3.36755f, -20},
      {0, true, 0, 2, 0, 0},
      {0, true, 0, 3, 0, 0},
      {0, true, 2, 0, 15.51290f, -20},
      {0, true, 2, 1, -3.91792f, -20},
      {0, true, 2, 2, -15.51290f, -20},
      {0, true, 2, 3, 3.91792f, -20},
      {1, false, 0, 0, -22, 6},
      {1, false, 0, 1, 22, 6},
      {1, false, 0, 2, 0, 0},
      {1, false, 0, 3, 0, 0},
      {1, false, 2, 0, -18, 5},
      {1, false, 2, 1, 18, 5},
      {1, false, 2, 2, -39, 9},
      {1, false, 2, 3, 39, 9},
      {1, true, 0, 0, -10, -20},
      {1, true, 0, 1, 10, -20},
      {1, true, 0, 2, 0, 0},
      {1, true, 0, 3, 0, 0},
      {1, true, 2, 0, 8.74744f, -22},
      {1, true, 2, 1, -8.74744f, -22},
      {1, true, 2, 2, 19.88050f, -18},
      {1, true, 2, 3, -19.88050f, -18},
      {0, false, 1, 0, 0, 0},
      {0, true, 1, 1, 0, 0},
      {1, false, 1, 2, 0, 0},
      {1, true, 1, 3, 0, 0},
      // A number a script set outside 0..3 sits on the player.
      {0, false, 2, 4, 0, 0},
      {1, true, 2, -1, 0, 0},
      {0, false, 0, 7, 0, 0},
      {0, true, 2, 4, 0, 0},
  };
  // One option is reused for every row; each Move recomputes targetX and targetY from the player,
  // the variant, slowState, mode, no and frame. For example, variant 0, fast, mode 0, no 0 gives
  // (kPx - 16, kPy + 4).
  Option& o = *Options()[0];
  for (const auto& c : cases) {
    player->playerVariant = c.variant;
    o.slowState = c.slow;
    o.mode = c.mode;
    o.no = c.no;
    o.frame = 20;
    o.Move();
    const std::string where = std::to_string(c.variant) + (c.slow ? " slow" : " fast") + " mode " +
                              std::to_string(c.mode) + " no " + std::to_string(c.no);
    EXPECT_NEAR(o.targetX, kPx + c.dx, 1e-4f) << where;
    EXPECT_NEAR(o.targetY, kPy + c.dy, 1e-4f) << where;
  }
}

TEST_F(OptionTest, ApproachesFourPixelsAFrameAndSnapsFromUnderFour) {
  // Mode 1's target is the player itself, so each row's offset is also the distance left to cover.
  Option& o = *Options(1)[0];  // mode 1: the target is the player
  const struct {
    float fromX, fromY;  // offset from the target
    float toX, toY;
  } cases[] = {
      {10, 0, 6, 0},       {0, -9, 0, -5}, {3, 4, 0.6f, 0.8f},  // d = 5: one 4-pixel step
      {3, 2, 0, 0},                                             // d² = 13: snaps
      {4, 0, 0, 0},                                             // d² = 16: a full step lands on it
      {-2.5f, 2.5f, 0, 0},
  };
  for (const auto& c : cases) {
    o.x = kPx + c.fromX;
    o.y = kPy + c.fromY;
    o.Move();
    EXPECT_NEAR(o.x - kPx, c.toX, 1e-5f) << c.fromX << "," << c.fromY;
    EXPECT_NEAR(o.y - kPy, c.toY, 1e-5f) << c.fromX << "," << c.fromY;
  }
  // From afar it slides in over frames: 20 pixels take five.
  o.x = kPx - 20.0f;
  o.y = kPy;
  Frames(4);
  EXPECT_FLOAT_EQ(o.x, kPx - 4.0f);
  Frame();
  EXPECT_EQ(o.x, kPx);
}

// CreateOption sets the option on its formation target at once, so option 0 starts at (kPx - 16,
// kPy + 4) with no approach frames.
TEST_F(OptionTest, StageStartAndRespawnPlaceOptionsOnTheirTargets) {
  const std::vector<Option*> options = Options();
  EXPECT_EQ(options[0]->x, kPx - 16.0f);
  EXPECT_EQ(options[0]->y, kPy + 4.0f);
  EXPECT_EQ(options[1]->x, kPx + 16.0f);
  EXPECT_EQ(options[3]->x, kPx);
  EXPECT_EQ(options[0]->type, BULLET_OPTION);
  EXPECT_EQ(options[0]->animType, ANIM_OPTION);
  EXPECT_FALSE(options[0]->isdead);

  // The respawn moves the player to (128, 180); the options jump there.
  player->life = 2;
  player->SetState(Player::kStateDeadHidden);
  // The player is stepped until it leaves the dead-hidden state, with a cap of 100 frames so a
  // stuck state fails the assert instead of looping.
  for (int32_t i = 0; i < 100 && player->state == Player::kStateDeadHidden; ++i) {
    player->Update();
    player->PostUpdate();
  }
  ASSERT_EQ(player->state, Player::kStateInvincible);
  EXPECT_EQ(options[0]->x, 128.0f - 16.0f);
  EXPECT_EQ(options[0]->y, 180.0f + 4.0f);
  EXPECT_EQ(options[1]->x, 128.0f + 16.0f);
}

// Each row gives the expected laser angle for option numbers 0 to 3, with kNoLaser where none
// should fire. In fast mode 0, TYPE-A spreads its pair to 348 and 372, while mode 1 and mode -1
// fire nothing.
TEST_F(OptionTest, LaserAnglesAndTheLaserRecord) {
  const struct {
    int32_t variant;
    bool slow;
    int32_t mode;
    float angles[4];
  } cases[] = {
      {0, false, 0, {348, 372, kNoLaser, kNoLaser}},
      {0, false, 2, {354, 366, 345, 375}},
      {0, true, 0, {360, 360, kNoLaser, kNoLaser}},
      {0, true, 2, {360, 360, 360, 360}},
      {1, false, 0, {360, 360, kNoLaser, kNoLaser}},
      {1, true, 0, {360, 360, kNoLaser, kNoLaser}},
      {1, false, 2, {360, 360, 360, 360}},
      {1, true, 2, {360, 360, 360, 360}},
      // TYPE-A again, on the pooled lasers TYPE-B has just coloured blue.
      {0, false, 2, {354, 366, 345, 375}},
      {0, false, 1, {kNoLaser, kNoLaser, kNoLaser, kNoLaser}},
      {1, true, 1, {kNoLaser, kNoLaser, kNoLaser, kNoLaser}},
      {0, false, -1, {kNoLaser, kNoLaser, kNoLaser, kNoLaser}},
  };
  Option& o = *Options()[0];
  o.x = 40.0f;
  o.y = 70.0f;
  for (const auto& c : cases) {
    player->playerVariant = c.variant;
    o.slowState = c.slow;
    o.mode = c.mode;
    for (int32_t no = 0; no < 4; ++no) {
      const std::string where = std::to_string(c.variant) + (c.slow ? " slow" : " fast") +
                                " mode " + std::to_string(c.mode) + " no " + std::to_string(no);
      o.no = no;
      // A count of 8 meets the threshold. Fire resets it to 0 even when the number or mode yields
      // no laser, and the check runs before the no-laser branch to cover that.
      o.fireCount = 8;
      o.Fire();
      EXPECT_EQ(o.fireCount, 0) << where;
      const std::vector<BulletLaser*> lasers = Lasers();
      if (c.angles[no] == kNoLaser) {
        EXPECT_TRUE(lasers.empty()) << where;
        EXPECT_EQ(o.GetChildCount(), 0) << where;
        continue;
      }
      ASSERT_EQ(lasers.size(), 1u) << where;
      const BulletLaser& l = *lasers[0];
      EXPECT_EQ(l.type, BULLET_SHOT_LASER) << where;
      EXPECT_EQ(l.laserMode, 1) << where;  // static
      EXPECT_EQ(l.angle, c.angles[no]) << where;
      EXPECT_EQ(l.drawAngle, c.angles[no]) << where;
      EXPECT_EQ(l.speed, 10.0f) << where;
      EXPECT_EQ(l.width, 6.0f) << where;
      EXPECT_EQ(l.length, 1000.0f) << where;
      EXPECT_EQ(l.x, 40.0f) << where;
      EXPECT_EQ(l.y, 70.0f) << where;
      EXPECT_EQ(l.parent, &o) << where;
      ASSERT_EQ(o.GetChildCount(), 1) << where;
      EXPECT_EQ(o.GetChild(0), &l) << where;
      // TYPE-B's lasers are blue; TYPE-A's keep the reset's red cells.
      EXPECT_EQ(l.animType == 710, c.variant == 1) << where;
      EXPECT_EQ(l.bodyRect.x, c.variant == 1 ? 143.0f : 124.0f) << where;
      EXPECT_EQ(l.headRect.x, l.bodyRect.x) << where;
      EXPECT_EQ(l.glowRect.x, c.variant == 1 ? 43.0f : 23.0f) << where;
      // The laser and the child link are both dropped, because Fire refuses while the option still
      // has a child.
      ClearActorList(*Game::Instance().shotList);
      o.children.clear();
    }
  }
  // Numbers outside 0..3 fire nothing, in any mode.
  for (const int32_t no : {4, -1}) {
    o.no = no;
    o.mode = 2;
    o.fireCount = 8;
    o.Fire();
    EXPECT_TRUE(Lasers().empty()) << no;
    EXPECT_EQ(o.fireCount, 0) << no;
  }
}

// The rows show Fire needs a count of at least 8 and no child, and the player must be neither
// dying nor dead-hidden. Bombing does not block it.
TEST_F(OptionTest, FiresOnlyWithoutALaserEightFramesAfterTheLastAttempt) {
  Option& o = *Options()[0];
  const struct {
    const char* what;
    int32_t fireCount;
    bool hasChild;
    int32_t state;
    bool fires;
  } cases[] = {
      {"ready", 8, false, Player::kStateNormal, true},
      {"too soon", 7, false, Player::kStateNormal, false},
      {"has a laser", 30, true, Player::kStateNormal, false},
      {"dying", 30, false, Player::kStateDeadEffect, false},
      {"dead, hidden", 30, false, Player::kStateDeadHidden, false},
      {"bombing", 8, false, Player::kStateBomb, true},
  };
  Bullet other;
  for (const auto& c : cases) {
    player->state = c.state;
    o.fireCount = c.fireCount;
    o.children.clear();
    if (c.hasChild) o.children.push_back(&other);
    o.Fire();
    EXPECT_EQ(Lasers().size(), c.fires ? 1u : 0u) << c.what;
    // A refused attempt keeps the count.
    EXPECT_EQ(o.fireCount, c.fires ? 0 : c.fireCount) << c.what;
    o.children.clear();
    ClearActorList(*Game::Instance().shotList);
  }
}

// Holding shot marks stage 3 as attacked from the first frames, but the lasers only appear on the
// ninth, once fireCount reaches 8. Releasing the button sets fading but leaves the lasers alive
// for that frame.
TEST_F(OptionTest, ShotButtonFiresFromTheNinthFrameAndReleaseFadesTheLasers) {
  OptionTestStage stage;
  SetStageView(&stage);
  Options();
  input.hold = {kButtonShot};
  Frames(8);
  EXPECT_TRUE(Lasers().empty());
  EXPECT_TRUE(Game::Instance().stageAttacked[3]);
  Frame();
  std::vector<BulletLaser*> lasers = Lasers();
  ASSERT_EQ(lasers.size(), 2u);
  EXPECT_EQ(lasers[0]->angle, 348.0f);
  EXPECT_EQ(lasers[1]->angle, 372.0f);
  Frame();
  EXPECT_EQ(Lasers().size(), 2u);  // one laser an option

  input.hold.clear();
  Frame();
  lasers = Lasers();
  ASSERT_EQ(lasers.size(), 2u);
  EXPECT_TRUE(lasers[0]->fading);
  EXPECT_TRUE(lasers[1]->fading);
}

// Mode 1 sits the options on the player, and in that mode the held shot neither fires nor sets
// stageAttacked.
TEST_F(OptionTest, ModeOneNeitherFiresNorMarksTheStageAttacked) {
  OptionTestStage stage;
  SetStageView(&stage);
  Options(1);
  input.hold = {kButtonShot};
  Frames(20);
  EXPECT_TRUE(Lasers().empty());
  EXPECT_FALSE(Game::Instance().stageAttacked[3]);
}

// Both pressing and releasing slow flip slowState and kill all four lasers along with their child
// links. The fire count still runs from the earlier attempt.
TEST_F(OptionTest, PressingOrReleasingSlowKillsTheLasersUntilTheNextAttempt) {
  const std::vector<Option*> options = Options(2);
  input.hold = {kButtonShot};
  Frames(9);
  ASSERT_EQ(Lasers().size(), 4u);
  for (const bool slow : {true, false}) {
    player->slowHeld = slow;
    Frame();
    EXPECT_TRUE(Lasers().empty()) << slow;
    EXPECT_EQ(options[0]->slowState, slow);
    EXPECT_EQ(options[0]->GetChildCount(), 0) << slow;
    // The lasers were fired in the frame before: the next come in the
    // eighth frame after that.
    Frames(6);
    EXPECT_TRUE(Lasers().empty()) << slow;
    Frame();
    EXPECT_EQ(Lasers().size(), 4u) << slow;
  }
}

// Each push moves every option and the player's optionMode along 0→1→2→0. Each option stops and
// replays sound 7, so four options give eight log entries, and the lasers die. The twelve frames
// after each push let the count pass 8 again before the next push.
TEST_F(OptionTest, OptionButtonCyclesTheModesWithFourSoundsAndKillsTheLasers) {
  const std::vector<Option*> options = Options();
  input.hold = {kButtonShot};
  Frames(9);
  ASSERT_EQ(Lasers().size(), 2u);
  for (const int32_t next : {1, 2, 0}) {
    soundLog.clear();
    input.push = {kButtonOption};
    Frame();
    input.push.clear();
    for (const Option* o : options) EXPECT_EQ(o->mode, next);
    EXPECT_EQ(player->optionMode, next);
    EXPECT_EQ(Count("7 stop -1"), 4) << next;
    EXPECT_EQ(Count("7 play 0 once"), 4) << next;
    EXPECT_EQ(soundLog.size(), 8u) << next;
    EXPECT_TRUE(Lasers().empty()) << next;
    Frames(12);
  }
}

// Starting from mode 0, the pushes go to 1, 2 and 0 in that order. An option whose target is the
// player shows for the push frame and five more, then its alpha drops to 0.
TEST_F(OptionTest, OptionsOnThePlayerShowForSixFramesAfterAChange) {
  const std::vector<Option*> options = Options();
  // Option i is visible in the frames after a push into `mode`: forever, or
  // for the push frame and five more.
  const struct {
    int32_t mode;
    bool alwaysShown[4];
  } cases[] = {
      {1, {false, false, false, false}},
      {2, {true, true, true, true}},
      {0, {true, true, false, false}},
  };
  for (const auto& c : cases) {
    input.push = {kButtonOption};
    for (int32_t frame = 0; frame < 10; ++frame) {
      Frame();
      input.push.clear();
      for (int32_t i = 0; i < 4; ++i) {
        const bool shown = c.alwaysShown[i] || frame < 6;
        EXPECT_EQ(options[i]->color.a, shown ? 1.0f : 0.0f)
            << "mode " << c.mode << " frame " << frame << " option " << i;
      }
    }
  }
}

// In the hidden state alpha is 0. While dying, slow, the option button and the shot are all
// ignored, yet the options stay visible until the dead-hidden state.
TEST_F(OptionTest, HiddenWhileThePlayerIsHiddenAndDeafToButtonsWhileDying) {
  const std::vector<Option*> options = Options(2);
  player->state = kStateHidden;
  Frame();
  EXPECT_EQ(options[0]->color.a, 0.0f);

  // Dying: no slow change, no mode change, no laser; the hidden state hides.
  player->state = Player::kStateDeadEffect;
  player->slowHeld = true;
  input.push = {kButtonOption};
  input.hold = {kButtonShot};
  Frames(12);
  EXPECT_EQ(options[0]->mode, 2);
  EXPECT_FALSE(options[0]->slowState);
  EXPECT_TRUE(soundLog.empty());
  EXPECT_TRUE(Lasers().empty());
  EXPECT_EQ(options[0]->color.a, 1.0f);
  player->state = Player::kStateDeadHidden;
  Frame();
  EXPECT_EQ(options[0]->color.a, 0.0f);
}

// The rows match a C++ remainder by 3, which keeps the argument's sign: 4 gives 1, -5 gives -2 and
// -3 gives 0.
TEST_F(OptionTest, ChangeModeKeepsTheSignOfItsArgument) {
  Option& o = *Options()[0];
  const struct {
    int32_t n, mode;
  } cases[] = {{0, 0}, {2, 2}, {3, 0}, {4, 1}, {-1, -1}, {-3, 0}, {-5, -2}};
  for (const auto& c : cases) {
    o.ChangeMode(c.n);
    EXPECT_EQ(o.mode, c.mode) << c.n;
  }
}

// A negative mode does not follow the player when it moves 50 pixels. The option stays visible and
// never fires, even with shot held for 20 frames.
TEST_F(OptionTest, ANegativeModeStaysPutVisibleAndFiresNothing) {
  Option& o = *Options(-1)[0];
  const float x = o.x, y = o.y;
  player->x += 50.0f;
  input.hold = {kButtonShot};
  Frames(20);
  EXPECT_EQ(o.x, x);
  EXPECT_EQ(o.y, y);
  EXPECT_EQ(o.color.a, 1.0f);
  EXPECT_TRUE(Lasers().empty());
}

}  // namespace
