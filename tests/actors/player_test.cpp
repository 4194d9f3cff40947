// The player: steering and tilt, the state machine with its timings and
// colours, bombs and the counter-bomb, death, respawn and the end of the run,
// extends, the full-gauge trickle, the hit tests, the reset and the
// achievements on the player's side.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "actor_fixture.h"
#include "actors/actor_passes.h"
#include "actors/player.h"
#include "core/achievement.h"
#include "core/buttons.h"
#include "core/stage_view.h"
#include "recording_sound.h"
#include "scripted_input.h"

namespace {

constexpr AnimationType kAnimTarget = 200;  // enemy bullets, enemies and items
// Type values the helpers below give to enemies and items; the tests only compare them. The two
// effect types are matched against what the death spawns.
constexpr BulletType kEnemyType = 0x101;
constexpr BulletType kItemType = 0x201;
constexpr BulletType kBurstType = 1050;
constexpr BulletType kDeathFlashType = 1030;

// A stage view that only reports an id. Tests set it to choose which slot of the per-stage arrays
// (misses, bombed, attacked) the player writes, and to try ids outside 0 to 6.
class PlayerTestStage final : public StageView {
 public:
  explicit PlayerTestStage(int32_t id) : id_(id) {}
  int32_t StageId() const override { return id_; }
  int32_t SecretCount() const override { return 0; }
  Bullet* WatchedActor() const override { return nullptr; }

 private:
  int32_t id_;
};

// A player of a test type: speeds like the first type's, and a Fire that
// only counts.
class TestPlayer final : public Player {
 public:
  TestPlayer() {
    // The movement table is built from these numbers: 2.8 at full speed, times 0.6 when slow or
    // with a bomb on screen, and 2.1 in option modes 1 and 2.
    moveSpeed = 2.8f;
    slowFactor = 0.6f;
    bombSlowFactor = 0.6f;
    optionModeSpeed = 2.1f;
    bombType = BULLET_BOMB;
  }
  void Fire() override { ++fires; }
  int32_t fires = 0;
};

// Counts the calls of its Move, as the options' formation step.
class MoveCounter final : public Bullet {
 public:
  // Marked alive with a pool kind so it can be pushed into the option list by hand. The death test
  // counts its Move calls to see when the respawn re-forms the options.
  MoveCounter() {
    poolKind = POOL_SNOW;
    isdead = false;
  }
  void Move() override { ++moves; }
  int32_t moves = 0;
};

class PlayerTest : public ActorTest {
 protected:
  // The player animation is 24x28 with one 4x4 hit box, and the target animation is 8x8 with a box
  // covering it, so a target at the player's x and y overlaps the player. The shared ANIM_PLAYER
  // entry is saved first so TearDown can put it back.
  void SetUp() override {
    ActorTest::SetUp();
    AnimationSetting& anims = AnimationSetting::Instance();
    savedPlayerAnim_ = anims.Get(ANIM_PLAYER);
    AnimationInfo body = MakeAnim(0, 24, 28, 1, 1, true);
    body.collisions = {Selene::RectF{0, 0, 4, 4}};
    anims.Register(ANIM_PLAYER, body);
    AnimationInfo target = MakeAnim(0, 8, 8, 1, 1, true);
    target.collisions = {Selene::RectF{0, 0, 8, 8}};
    anims.Register(kAnimTarget, target);

    Game& g = Game::Instance();
    g.input = &input;
    // Seventeen recording sounds, named by their index, all write to soundLog, so each entry reads
    // index, action and arguments, as in "6 play 0 once".
    for (int32_t i = 0; i < 17; ++i) {
      sounds.push_back(std::make_unique<fake::RecordingSound>(std::to_string(i), &soundLog));
      g.sounds[i] = sounds.back().get();
    }
    g.achievements = std::make_shared<Achievement>();
    g.unlockQueue.clear();
    g.replaying = 0;
    g.ratio = 1;
    g.ratioBoost = 0;
    g.point = 0;
    g.ClearStageCounters();
    std::fill(std::begin(g.stageAttacked), std::end(g.stageAttacked), false);
    std::fill(std::begin(g.stageBombed), std::end(g.stageBombed), false);
    // Seeded so random draws, and with them the death bursts and sparks, repeat from test to test.
    // Several tests also count draws through RandomDrawCount.
    platform::SeedRandom(0);

    // Reset already spawns the circle into the effect list, which later tests read as child 0. It
    // runs after Game points at the fakes.
    player = std::make_shared<TestPlayer>();
    g.player = player;
    player->Reset();
  }
  void TearDown() override {
    // The stage view, input and sounds are unhooked, the options dropped and the player animation
    // restored before the base fixture tears down the rest.
    Game& g = Game::Instance();
    SetStageView(nullptr);
    g.input = nullptr;
    for (auto& s : g.sounds) s = nullptr;
    g.achievements.reset();
    g.unlockQueue.clear();
    ClearActorList(*g.optionList);
    AnimationSetting::Instance().Register(ANIM_PLAYER, savedPlayerAnim_);
    ActorTest::TearDown();
  }

  // One stage frame of the player, with the end-of-frame removal of dead
  // actors from the lists it touches.
  void Frame() {
    Game& g = Game::Instance();
    player->Update();
    player->PostUpdate();
    // Only these three lists are swept. Enemy bullets and enemies stay until a test clears them,
    // which is why Kill and the loops empty them by hand.
    for (ActorList* l : {g.bombList, g.effectList, g.itemList}) RemoveDeadActors(*l);
  }
  void Frames(int32_t n) {
    for (int32_t i = 0; i < n; ++i) Frame();
  }
  // Skips the respawn invincibility.
  void MakeNormal() {
    player->SetState(Player::kStateNormal);
    // PostUpdate after SetState advances the player's counters once, so the next Update runs in
    // the normal state like any later frame.
    player->PostUpdate();
  }
  Bullet& AddEnemyBullet(float x, float y) {
    // A motionless enemy bullet of type 1 on the target animation. Placed at the player's
    // position, it overlaps the player's hit box.
    return *SpawnBullet(*Game::Instance().enemyBulletList, 1, kAnimTarget, x, y, 0.0f, 0.0f);
  }
  Bullet& AddEnemy(float x, float y) {
    return *SpawnBullet(*Game::Instance().enemyList, kEnemyType, kAnimTarget, x, y, 0.0f, 0.0f);
  }
  // An item past its pop-out, so open to the player's touch.
  Bullet& AddItem(float x, float y) {
    auto item = SpawnItem(*Game::Instance().itemList, kItemType, kAnimTarget, x, y, 0.0f, 0.0f);
    item->tr = false;
    return *item;
  }
  // Ends the bomb on screen, as the bomb does when its time is over.
  void EndBomb() {
    // Every bomb is marked dead and the list is swept at once, so the next Update sees no bomb on
    // screen.
    for (auto& b : *Game::Instance().bombList) b->isdead = true;
    RemoveDeadActors(*Game::Instance().bombList);
  }
  bool Unlocked(int32_t id) const {
    const auto& q = Game::Instance().unlockQueue;
    return std::find(q.begin(), q.end(), id) != q.end();
  }
  int32_t CountEffects(BulletType type) const {
    const ActorList& l = *Game::Instance().effectList;
    // Dead effects are not counted, since they stay in the list until RemoveDeadActors.
    return static_cast<int32_t>(std::count_if(
        l.begin(), l.end(), [&](const auto& a) { return !a->isdead && a->type == type; }));
  }
  bool Logged(const std::string& entry) const {
    return std::find(soundLog.begin(), soundLog.end(), entry) != soundLog.end();
  }
  // Plays the death up to its last frame of the burst, from a hit.
  void Kill() {
    // The player is made normal first so the hit is not skipped for invincibility. After the one
    // Frame the death countdown already reads 84, and the bullet is cleared so later frames play
    // the death alone.
    MakeNormal();
    AddEnemyBullet(player->x, player->y);
    Frame();
    ASSERT_EQ(player->state, Player::kStateDeadEffect);
    ClearActorList(*Game::Instance().enemyBulletList);
  }

  ScriptedInput input;
  std::vector<std::unique_ptr<fake::RecordingSound>> sounds;
  std::vector<std::string> soundLog;
  std::shared_ptr<TestPlayer> player;

 private:
  AnimationInfo savedPlayerAnim_;
};

TEST_F(PlayerTest, MovesByTheButtonsAtTheSpeedOfItsMode) {
  // d is the diagonal factor. For example, the last moving case gives 2.8 x 0.6 x 0.6 x 0.71,
  // about 0.7157 on each axis per frame.
  const float s = 2.8f, slow = 0.6f, mode = 2.1f, d = 0.71f;
  const struct {
    const char* name;
    std::set<int32_t> hold;
    int32_t optionMode;
    bool bombOnScreen;
    float dx, dy;
  } cases[] = {
      {"right", {kButtonRight}, 0, false, s, 0},
      {"left", {kButtonLeft}, 0, false, -s, 0},
      {"up", {kButtonUp}, 0, false, 0, -s},
      {"left and right go right", {kButtonLeft, kButtonRight}, 0, false, s, 0},
      {"up and down go down", {kButtonUp, kButtonDown}, 0, false, 0, s},
      {"diagonal", {kButtonLeft, kButtonUp}, 0, false, -s * d, -s * d},
      {"all four: right and down",
       {kButtonLeft, kButtonRight, kButtonUp, kButtonDown},
       0,
       false,
       s * d,
       s * d},
      {"slow", {kButtonRight, kButtonSlow}, 0, false, s * slow, 0},
      {"option mode 1", {kButtonRight}, 1, false, mode, 0},
      {"option mode 2, slow", {kButtonDown, kButtonSlow}, 2, false, 0, mode * slow},
      {"bomb on screen", {kButtonRight}, 0, true, s * 0.6f, 0},
      {"bomb on screen, slow, diagonal",
       {kButtonRight, kButtonDown, kButtonSlow},
       0,
       true,
       s * slow * 0.6f * d,
       s * slow * 0.6f * d},
      {"nothing", {}, 0, false, 0, 0},
  };
  // Each case starts from a reset player in the middle of the field, far from the edges, so no
  // clamp changes the step. EndBomb at the end keeps one case's bomb from slowing the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player->Reset();
    player->optionMode = c.optionMode;
    if (c.bombOnScreen) SpawnBomb(*Game::Instance().bombList, BULLET_BOMB);
    player->x = 128.0f;
    player->y = 120.0f;
    input.hold = c.hold;
    player->Update();
    EXPECT_FLOAT_EQ(player->x, 128.0f + c.dx);
    EXPECT_FLOAT_EQ(player->y, 120.0f + c.dy);
    // slowHeld follows the slow button alone, whatever the mode and whether or not a bomb is out.
    EXPECT_EQ(player->slowHeld, c.hold.count(kButtonSlow) != 0);
    EndBomb();
  }
}

// The field runs from 8 to 248 across and 12 to 228 down, and a step that would leave it stops at
// the edge. 10.8 minus 2.8 lands exactly on 8, while 10.81 steps freely to 8.01. Positions already
// outside are pulled in even with no button held.
TEST_F(PlayerTest, KeepsToTheField) {
  const struct {
    float x, y;
    int32_t h, v;  // buttons held
    float wantX, wantY;
  } cases[] = {
      {9, 100, kButtonLeft, 0, 8, 100},
      {247, 100, kButtonRight, 0, 248, 100},
      {100, 13, 0, kButtonUp, 100, 12},
      {100, 227, 0, kButtonDown, 100, 228},
      {9, 13, kButtonLeft, kButtonUp, 8, 12},
      {247, 227, kButtonRight, kButtonDown, 248, 228},
      {300, -50, 0, 0, 248, 12},
      {-5, 500, 0, 0, 8, 228},
      {10.8f, 100, kButtonLeft, 0, 8, 100},
      {10.81f, 100, kButtonLeft, 0, 10.81f - 2.8f, 100},
  };
  for (const auto& c : cases) {
    player->x = c.x;
    player->y = c.y;
    input.hold = {c.h, c.v};
    player->Update();
    EXPECT_FLOAT_EQ(player->x, c.wantX) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(player->y, c.wantY) << c.x << "," << c.y;
  }
}

// The table shows tilt moving one step per frame toward the held direction; from 1 it passes
// through 0 before reaching -1. After release it keeps its value for seven frames: frames 2 to 8
// stay at 1 and frame 9 reads 0.
TEST_F(PlayerTest, TiltFollowsTheStickAndRelaxesAfterEightFrames) {
  // Frames of buttons and the tilt after each.
  const struct {
    std::set<int32_t> hold;
    int32_t tilt;
  } frames[] = {
      {{kButtonRight}, 1},
      {{kButtonRight}, 1},
      {{}, 1},
      {{}, 1},
      {{}, 1},
      {{}, 1},
      {{}, 1},
      {{}, 1},
      {{}, 1},
      {{}, 0},
      {{}, 0},
      {{kButtonLeft}, -1},
      {{kButtonRight}, 0},
      {{kButtonRight}, 1},
      {{kButtonLeft}, 0},
      {{}, 0},
  };
  int32_t n = 0;
  for (const auto& f : frames) {
    input.hold = f.hold;
    Frame();
    EXPECT_EQ(player->tilt, f.tilt) << "frame " << n;
    ++n;
  }
  // Back in the middle, the hold still runs.
  EXPECT_EQ(player->tiltHold, 7);
}

TEST_F(PlayerTest, StatesLastTheirTimeAndColourThePlayer) {
  struct Step {
    int32_t frame;
    int32_t state;
    Selene::ColorF color;
  };
  // Invincible after the reset: blinks every two frames, normal at frame 161.
  const Step invincible[] = {
      {0, 2, {0, 0, 0, 0}},
      {1, 2, {0, 0, 0, 0}},
      {2, 2, {0.8f, 0.8f, 0.8f, 0.8f}},
      {3, 2, {0.8f, 0.8f, 0.8f, 0.8f}},
      {4, 2, {0, 0, 0, 0}},
      {160, 2, {0, 0, 0, 0}},
      {161, 1, {1, 1, 1, 1}},
  };
  // Each step skips ahead with whole frames, then splits one frame so the colour is read after
  // Update sets it and before PostUpdate advances the counter. Red and alpha go 0, 0, 0.8, 0.8, 0
  // over frames 0 to 4, a four-frame cycle, and frame 160 is still in the dark half.
  int32_t at = 0;
  for (const Step& s : invincible) {
    Frames(s.frame - at);
    at = s.frame;
    player->Update();
    EXPECT_EQ(player->state, s.state) << "frame " << s.frame;
    EXPECT_EQ(player->color.r, s.color.r) << "frame " << s.frame;
    EXPECT_EQ(player->color.a, s.color.a) << "frame " << s.frame;
    player->PostUpdate();
    ++at;
  }

  // A bomb: green blink, normal at frame 61 whether or not the bomb is over.
  input.push = {kButtonBomb};
  Frame();
  input.push.clear();
  EXPECT_EQ(player->state, Player::kStateBomb);
  EXPECT_EQ(player->color.g, 1.0f);  // frame 0 colour came before the state
  // On the bomb state's frame 1 the player shows r 0, g 0.5 and alpha 0.5, and on frame 3 r 0.25
  // with g 1.
  Frame();
  EXPECT_EQ(player->color.r, 0.0f);
  EXPECT_EQ(player->color.g, 0.5f);
  EXPECT_EQ(player->color.a, 0.5f);
  Frame();
  Frame();
  EXPECT_EQ(player->color.r, 0.25f);
  EXPECT_EQ(player->color.g, 1.0f);
  // Ending the bomb does not end the state. 1 + 1 + 2 + 57 frames bring the counter to 61, and
  // only the next Update, seeing 61, returns to normal.
  EndBomb();
  Frames(57);
  EXPECT_EQ(player->state, Player::kStateBomb);
  EXPECT_EQ(player->frame, 61);
  Frame();
  EXPECT_EQ(player->state, Player::kStateNormal);
  EXPECT_EQ(player->color.a, 1.0f);
}

TEST_F(PlayerTest, DeathFadesToRedThenHidesAndRespawns) {
  // Gauge and fill start away from their reset values so the respawn can be seen to set 87 and 0
  // rather than keep 3 and 9.
  player->life = 2;
  player->bomb = 3;
  player->bombFill = 9;
  Kill();
  EXPECT_EQ(player->deathCountdown, 84);
  const struct {
    int32_t frame;
    float r, g;
  } fade[] = {{1, 1 - 1 / 336.0f, 1 - 1 / 84.0f}, {42, 0.875f, 0.5f}, {84, 0.75f, 0.0f}};
  // at starts at 1 because Kill already played death frame 0.
  int32_t at = 1;
  for (const auto& f : fade) {
    Frames(f.frame - at);
    at = f.frame;
    player->Update();
    EXPECT_FLOAT_EQ(player->color.r, f.r) << f.frame;
    EXPECT_FLOAT_EQ(player->color.g, f.g) << f.frame;
    EXPECT_EQ(player->color.a, 1.0f);
    EXPECT_EQ(player->state, Player::kStateDeadEffect);
    player->PostUpdate();
    ++at;
  }
  EXPECT_EQ(player->deathCountdown, 0);

  // Frame 85: the last flash, hidden, a miss on the stage.
  PlayerTestStage stage(3);
  // Stage 3 makes the miss land in stageMisses[3]. The effect list is emptied so only this frame's
  // eight flash effects are counted.
  SetStageView(&stage);
  ClearActorList(*Game::Instance().effectList);
  const uint64_t draws = platform::RandomDrawCount();
  Frame();
  EXPECT_EQ(platform::RandomDrawCount() - draws, 14u);
  EXPECT_EQ(player->state, Player::kStateDeadHidden);
  EXPECT_EQ(player->color.a, 0.0f);
  EXPECT_EQ(CountEffects(kDeathFlashType), 8);
  EXPECT_EQ(Game::Instance().stageMisses[3], 1);
  EXPECT_TRUE(Unlocked(49));
  EXPECT_TRUE(Logged("2 play 0 once"));

  // Hidden for 60 frames, respawned at the 61st with one life less; each
  // option finds its place again.
  auto option = std::make_shared<MoveCounter>();
  Game::Instance().optionList->push_back(option);
  player->x = 30.0f;
  // While hidden the options are not moved. The respawn frame calls each option's Move once and
  // puts the player back at 128, 180 with the gauge at 87 whatever it held.
  Frames(60);
  EXPECT_EQ(player->state, Player::kStateDeadHidden);
  EXPECT_EQ(option->moves, 0);
  Frame();
  EXPECT_EQ(player->state, Player::kStateInvincible);
  EXPECT_EQ(player->life, 1);
  EXPECT_EQ(player->bomb, 87);
  EXPECT_EQ(player->bombFill, 0);
  EXPECT_EQ(player->x, 128.0f);
  EXPECT_EQ(player->y, 180.0f);
  EXPECT_FALSE(player->isdead);
  EXPECT_EQ(option->moves, 1);
}

TEST_F(PlayerTest, TheLastLifeEndsTheRunAndANegativeOneDoesToo) {
  // The lowest int32 is tried along with 0 and -1. In every case the life reads the same value
  // afterwards.
  for (const int32_t life : {0, -1, std::numeric_limits<int32_t>::min()}) {
    player->Reset();
    player->life = life;
    Kill();
    // Kill's frame is followed by 84 fade frames, the hiding frame and 60 hidden frames: 145
    // frames, the count just before a respawn. On the next frame the player is marked dead instead
    // and stays hidden.
    Frames(84 + 61);
    EXPECT_FALSE(player->isdead) << life;
    Frame();
    EXPECT_TRUE(player->isdead) << life;
    EXPECT_EQ(player->life, life);
    EXPECT_EQ(player->state, Player::kStateDeadHidden);
  }
}

TEST_F(PlayerTest, DeathDrawsItsBurstFramesAndDebris) {
  // Forty seeds alternate a slow and a fast bullet, so both debris rules and many burst values are
  // covered.
  for (int32_t seed = 0; seed < 40; ++seed) {
    platform::SeedRandom(static_cast<uint32_t>(seed));
    player->Reset();
    MakeNormal();
    Bullet& b = AddEnemyBullet(player->x, player->y);
    // This angle and the speed set below decide the debris directions checked later; they override
    // the zero-speed spawn.
    b.angle = 90.0f;
    b.speed = seed % 2 == 0 ? 0.5f : 3.0f;
    const size_t effectsBefore = Game::Instance().effectList->size();
    const uint64_t draws = platform::RandomDrawCount();
    player->Update();
    // Four burst frames, then two draws for each of the eight debris.
    EXPECT_EQ(platform::RandomDrawCount() - draws, 4u + 16u);
    // Each is -9 + 21k + draw % 39, a negative value made 1 (a 0 stays 0,
    // and fires no burst), at most 84.
    platform::SeedRandom(static_cast<uint32_t>(seed));
    const int32_t lo[] = {0, 12, 33, 54}, hi[] = {29, 50, 71, 84};
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t raw = -9 + 21 * k + platform::Random() % 39;
      const int32_t want = raw < 0 ? 1 : std::min(raw, 84);
      EXPECT_EQ(player->deathBurstFrames[k], want) << seed << " " << k;
      EXPECT_GE(player->deathBurstFrames[k], lo[k]) << seed;
      EXPECT_LE(player->deathBurstFrames[k], hi[k]) << seed;
    }
    ASSERT_EQ(Game::Instance().effectList->size(), effectsBefore + 8);
    // The eight debris are the last eight effects added, read back from the end of the list.
    auto it = Game::Instance().effectList->end();
    for (int32_t i = 0; i < 8; ++i) {
      const Bullet& d = **--it;
      EXPECT_EQ(d.type, kDeathFlashType);
      EXPECT_EQ(d.priority, 17);
      EXPECT_GE(d.speed, 1.0f);
      EXPECT_LE(d.speed, 3.4f);
      // A bullet slower than 1 scatters debris all round, from 90 to 450 degrees. A faster one
      // keeps them within 80 degrees of its 90-degree heading, from 10 to 170.
      if (b.speed < 1.0f) {
        EXPECT_GE(d.angle, 90.0f);
        EXPECT_LT(d.angle, 450.0f);
      } else {
        EXPECT_GE(d.angle, 10.0f);
        EXPECT_LT(d.angle, 170.0f);
      }
    }
    // The bursts: fourteen fragments at each countdown value above 0.
    player->PostUpdate();
    ClearActorList(*Game::Instance().enemyBulletList);
    ClearActorList(*Game::Instance().effectList);
    // These 84 frames play the whole countdown, and each non-zero entry spawns fourteen fragments
    // once. Entries 1, 20, 40 and 84 would give 56.
    Frames(84);
    int32_t bursts = 0;
    for (const int32_t v : player->deathBurstFrames) bursts += v > 0 ? 1 : 0;
    EXPECT_EQ(CountEffects(kBurstType), 14 * bursts) << seed;
    ClearActorList(*Game::Instance().effectList);
  }
}

TEST_F(PlayerTest, OneDeathForABulletAndAnEnemyAndTheBulletSurvives) {
  // Both attackers overlap the player. The bullet test runs first, and its hit means the enemy
  // test does not run that frame.
  MakeNormal();
  Bullet& b = AddEnemyBullet(player->x, player->y);
  Bullet& e = AddEnemy(player->x, player->y);
  Frame();
  EXPECT_EQ(player->state, Player::kStateDeadEffect);
  // The bullet is only marked, not killed: hit is set, flashCount is 16 and the player is its
  // single hitter.
  EXPECT_FALSE(b.isdead);
  EXPECT_TRUE(b.hit);
  EXPECT_EQ(b.flashCount, 16);
  ASSERT_EQ(b.hitters.size(), 1u);
  EXPECT_EQ(b.hitters[0], player.get());
  EXPECT_FALSE(e.hit);  // the enemy test did not run
  EXPECT_TRUE(Logged("4 play 0 once"));
  // Nothing more hits a dying player.
  e.hit = false;
  // With the player dying the hit tests are skipped altogether, and the countdown moves from 84 to
  // 83.
  Frame();
  EXPECT_FALSE(e.hit);
  EXPECT_EQ(player->deathCountdown, 83);
}

// Each row turns off the hit one way and is run against both a bullet and an enemy. Only the plain
// row, and land on a bullet, still kill.
TEST_F(PlayerTest, WhatTheHitTestsSkip) {
  const struct {
    const char* name;
    bool dead, tr, noAnim, land, invincible;
    bool dies;
  } cases[] = {
      {"plain", false, false, false, false, false, true},
      {"dead", true, false, false, false, false, false},
      {"tr", false, true, false, false, false, false},
      {"no animation", false, false, true, false, false, false},
      {"land enemy", false, false, false, true, false, false},
      {"invincible player", false, false, false, false, true, false},
  };
  for (const auto& c : cases) {
    for (const bool enemy : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (enemy ? " enemy" : " bullet"));
      player->Reset();
      // Reset leaves the player invincible, so the invincible row simply skips MakeNormal.
      if (!c.invincible) MakeNormal();
      Bullet& a = enemy ? AddEnemy(player->x, player->y) : AddEnemyBullet(player->x, player->y);
      a.isdead = c.dead;
      a.tr = c.tr;
      if (c.noAnim) a.animType = ANIM_NONE;
      a.typeSetting.land = c.land;
      Frame();
      // Land matters for enemies only.
      const bool dies = c.dies || (c.land && !enemy);
      EXPECT_EQ(player->IsDying(), dies);
      ClearActorList(*Game::Instance().enemyBulletList);
      ClearActorList(*Game::Instance().enemyList);
    }
  }
}

// The registered animation has no collisions, so the player has no hit box. The bullet and enemy
// on top of it do nothing and the item stays untouched.
TEST_F(PlayerTest, APlayerWithoutHitBoxesIsNeverHitAndCollectsNothing) {
  AnimationInfo bare = MakeAnim(0, 24, 28, 1, 1, true);
  AnimationSetting::Instance().Register(ANIM_PLAYER, bare);
  player->Reset();
  MakeNormal();
  AddEnemyBullet(player->x, player->y);
  AddEnemy(player->x, player->y);
  Bullet& item = AddItem(player->x, player->y);
  Frame();
  EXPECT_EQ(player->state, Player::kStateNormal);
  EXPECT_FALSE(item.hit);
}

// Tags match as a prefix: "EnemyS2BitCore" followed by any suffix counts, but one letter short
// does not. A tagged bullet, or a tagged enemy of kEnemyType, unlocks 53. A tagged enemy of type
// 302 unlocks 52, and an untagged bullet of 302 unlocks nothing.
TEST_F(PlayerTest, HitAchievementsByTypeAndTag) {
  const struct {
    bool enemy;
    BulletType type;
    const char* tag;
    int32_t acv;  // -1 none
  } cases[] = {
      {false, 1, "EnemyS2BitCore", 53},  {false, 1, "EnemyS2BitCoreB", 53},
      {false, 1, "EnemyS2BitCor", -1},   {false, 302, "", -1},
      {true, 302, "EnemyS2BitCore", 52}, {true, kEnemyType, "EnemyS2BitCore2", 53},
      {true, kEnemyType, "Enemy", -1},
  };
  for (const auto& c : cases) {
    // A fresh Achievement and queue for each case, so an id unlocked in one case cannot carry into
    // the next.
    Game::Instance().achievements = std::make_shared<Achievement>();
    Game::Instance().unlockQueue.clear();
    player->Reset();
    MakeNormal();
    Bullet& a = c.enemy ? AddEnemy(player->x, player->y) : AddEnemyBullet(player->x, player->y);
    a.type = c.type;
    a.tag = c.tag;
    // Only Update runs here, so the unlocks are read in the hit frame itself, before PostUpdate.
    player->Update();
    EXPECT_TRUE(player->IsDying());
    EXPECT_EQ(Unlocked(52), c.acv == 52) << c.tag;
    EXPECT_EQ(Unlocked(53), c.acv == 53) << c.tag;
    player->PostUpdate();
    ClearActorList(*Game::Instance().enemyBulletList);
    ClearActorList(*Game::Instance().enemyList);
  }
}

TEST_F(PlayerTest, ABombNeedsGaugeAndAnEmptyScreenAndDrainsTheGauge) {
  PlayerTestStage stage(2);
  SetStageView(&stage);
  MakeNormal();
  Game& g = Game::Instance();
  // The boost and ratio start away from their reset values to show that the bomb sets them back to
  // 0 and 1.
  g.ratioBoost = 1;
  g.ratio = 20;
  player->bombFill = 4;
  input.push = {kButtonBomb};
  Frame();
  EXPECT_EQ(player->state, Player::kStateBomb);
  ASSERT_EQ(g.bombList->size(), 1u);
  EXPECT_EQ(g.bombList->front()->type, BULLET_BOMB);
  EXPECT_EQ(player->bomb, 85);  // one to start, one for the frame
  EXPECT_EQ(player->bombFill, 0);
  EXPECT_EQ(g.ratio, 1);
  EXPECT_EQ(g.ratioBoost, 0);
  EXPECT_TRUE(Unlocked(46));
  EXPECT_TRUE(g.stageBombed[2]);
  // The bomb's noise starts, and loops on again as the new state's frame 0
  // is a multiple of 16 with the button down.
  EXPECT_EQ(soundLog, (std::vector<std::string>{"11 stop -1", "6 stop -1", "6 play 0 once",
                                                "10 stop -1", "10 play 0 loop", "10 play 0 loop"}));
  // Pressed again while it is on screen: nothing new.
  Frame();
  EXPECT_EQ(g.bombList->size(), 1u);
  EXPECT_EQ(player->bomb, 84);
  input.push.clear();
  // While the bomb is on screen the gauge drains one per frame: 85, then 84, and 83 frames later
  // 1. It reaches 0 on the bomb's 86th frame and stays there rather than going negative.
  Frames(83);
  EXPECT_EQ(player->bomb, 1);
  Frame();
  EXPECT_EQ(player->bomb, 0);  // empty on the bomb's 86th frame
  Frame();
  EXPECT_EQ(player->bomb, 0);
  EndBomb();
  // No gauge, no bomb.
  input.push = {kButtonBomb};
  Frame();
  EXPECT_TRUE(g.bombList->empty());
}

TEST_F(PlayerTest, BombNoiseAndSparks) {
  Game& g = Game::Instance();
  MakeNormal();
  SpawnBomb(*g.bombList, BULLET_BOMB);
  Bullet& bomb = *g.bombList->front();
  bomb.x = 100.0f;
  bomb.y = 200.0f;
  // Held on a frame that is a multiple of 16: the noise loops on, unstopped.
  input.hold = {kButtonBomb};
  // Frame 32 is a multiple of 16.
  player->frame = 32;
  soundLog.clear();
  player->Update();
  EXPECT_EQ(soundLog, (std::vector<std::string>{"11 stop -1", "10 play 0 loop"}));
  // Released once the bomb is past its 24th frame: stopped.
  input.hold.clear();
  // Released with the bomb at frame 24, the noise plays on; at 25 it is stopped, so the cut needs
  // bomb.frame above 24.
  for (const int32_t f : {24, 25}) {
    bomb.frame = f;
    soundLog.clear();
    player->Update();
    EXPECT_EQ(Logged("10 stop -1"), f > 24) << f;
  }

  // Variant 0 sparks are type 1031 on animation 70 and land from 24 left of the bomb to 36 right
  // of it. Variant 1 sparks are type 1032 on animation 72, within 42.5 either side. Both start
  // between y = -40 and the bomb's y of 200.
  for (const int32_t variant : {0, 1}) {
    player->playerVariant = variant;
    ClearActorList(*g.effectList);
    player->Update();
    ASSERT_EQ(g.effectList->size(), 1u);
    const Bullet& spark = *g.effectList->front();
    EXPECT_EQ(spark.type, variant == 0 ? 1031 : 1032);
    EXPECT_EQ(spark.animType, variant == 0 ? 70 : 72);
    const float reach = variant == 0 ? 36.0f : 42.5f;
    EXPECT_GE(spark.x, 100.0f - (variant == 0 ? 24.0f : 42.5f));
    EXPECT_LE(spark.x, 100.0f + reach);
    EXPECT_GE(spark.y, -40.0f);
    EXPECT_LE(spark.y, 200.0f);
    EXPECT_GE(spark.speed, 0.5f);
    EXPECT_LE(spark.speed, 3.0f);
    const bool up = spark.angle > 90.0f;  // about 0 or about 180 degrees
    EXPECT_NEAR(spark.angle, up ? 180.0f : 0.0f, 10.1f);
  }
  // With 128 effects there is no spark, but its six draws are made.
  ClearActorList(*g.effectList);
  for (int32_t i = 0; i < 128; ++i) SpawnBullet(*g.effectList, 1025, ANIM_NONE, 0, 0, 0, 0);
  // The six draws are still taken when no spark fits, so the random sequence after this frame is
  // the same either way.
  const uint64_t draws = platform::RandomDrawCount();
  player->Update();
  EXPECT_EQ(platform::RandomDrawCount() - draws, 6u);
  EXPECT_EQ(g.effectList->size(), 128u);
}

// Death frames count from Kill's frame as 0, and the press lands on frame pressAt. On frames 1 to
// 15, with gauge, the press cancels the death into a bomb and empties the gauge, even from 40.
// Frame 16 is too late and keeps the gauge. With a bomb already on screen the death is still
// cancelled, but no new bomb is added; the player returns to normal with the gauge emptied.
TEST_F(PlayerTest, CounterBombInTheFirstFifteenFramesOfTheDeath) {
  const struct {
    const char* name;
    int32_t pressAt;  // death frame
    int32_t gauge;
    bool bombOnScreen;
    int32_t state, gaugeAfter;
  } cases[] = {
      {"first frame", 1, 3, false, Player::kStateBomb, 0},
      {"fifteenth frame", 15, 40, false, Player::kStateBomb, 0},
      {"sixteenth frame", 16, 3, false, Player::kStateDeadEffect, 3},
      {"no gauge", 5, 0, false, Player::kStateDeadEffect, 0},
      {"a bomb still on screen", 5, 3, true, Player::kStateNormal, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game& g = Game::Instance();
    g.achievements = std::make_shared<Achievement>();
    g.unlockQueue.clear();
    // Counters and achievements are reset per case, since misses and unlock 48 are checked for
    // each.
    g.ClearStageCounters();
    PlayerTestStage stage(1);
    SetStageView(&stage);
    player->Reset();
    player->bomb = c.gauge;
    Kill();
    Frames(c.pressAt - 1);
    // The bomb is placed after the death has started, just before the press frame.
    if (c.bombOnScreen) SpawnBomb(*g.bombList, BULLET_BOMB);
    input.push = {kButtonBomb};
    Frame();
    input.push.clear();
    const bool cancelled = c.state != Player::kStateDeadEffect;
    EXPECT_EQ(player->state, c.state);
    EXPECT_EQ(player->bomb, c.gaugeAfter);
    EXPECT_EQ(g.bombList->size(), cancelled || c.bombOnScreen ? 1u : 0u);
    EXPECT_EQ(Unlocked(48), cancelled);
    EXPECT_FALSE(player->counterBomb);
    EndBomb();
    // 300 frames let either path finish. A cancelled death keeps life 2 and records no miss; a
    // played one respawns with life 1 and one miss on stage 1.
    Frames(300);
    EXPECT_EQ(player->life, cancelled ? 2 : 1);
    EXPECT_EQ(g.stageMisses[1], cancelled ? 0 : 1);
    if (cancelled) {
      EXPECT_EQ(player->state, Player::kStateNormal);
    }
    EndBomb();
  }
}

TEST_F(PlayerTest, DyingWithABombOnScreenForSixteenFrames) {
  // Achievement 50 waits for sixteen frames of dying with a bomb on screen; after fifteen it is
  // still locked.
  Kill();
  SpawnBomb(*Game::Instance().bombList, BULLET_BOMB);
  Frames(15);
  EXPECT_FALSE(Unlocked(50));
  Frame();
  EXPECT_TRUE(Unlocked(50));
}

// Extends fall at 20,000,000 and 200,000,000 points, at most two in all, each adding a life, a
// text notice and the entry "8 play 0 once". The row with count -1 and 200,000,000 points grants
// both and ends at 1, so the count is added to, not set.
TEST_F(PlayerTest, ScoreExtends) {
  const struct {
    int32_t countBefore;
    int64_t score;
    int32_t countAfter, granted;
  } cases[] = {
      {0, -1, 0, 0},        {0, 19999999, 0, 0},  {0, 20000000, 1, 1},  {0, 199999999, 1, 1},
      {1, 199999999, 1, 0}, {2, kScoreMax, 2, 0}, {7, kScoreMax, 7, 0}, {-1, 200000000, 1, 2},
      {-1, 0, -1, 0},       {1, 200000000, 2, 1}, {0, 200000000, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    Game::Instance().achievements = std::make_shared<Achievement>();
    Game::Instance().unlockQueue.clear();
    // Effects and the sound log are cleared so the counts below belong to this case alone.
    ClearActorList(*Game::Instance().effectList);
    soundLog.clear();
    player->Reset();
    player->extendCount = c.countBefore;
    player->score = c.score;
    player->life = 2;
    player->CheckExtend();
    // Never a third; a damaged negative count starts the walk at 0 and
    // keeps counting from the stored value.
    if (c.countBefore >= 0) player->CheckExtend();
    EXPECT_EQ(player->extendCount, c.countAfter);
    EXPECT_EQ(player->life, 2 + c.granted);
    EXPECT_EQ(CountEffects(BULLET_EFFECT_TEXT), c.granted);
    EXPECT_EQ(std::count(soundLog.begin(), soundLog.end(), "8 play 0 once"), c.granted);
    EXPECT_EQ(Unlocked(32), c.countAfter > 0);
    EXPECT_FALSE(Unlocked(33));  // no stage
  }
  // The notice checked is the one left by the last case, since the list is cleared at the start of
  // each.
  const Bullet& notice = *Game::Instance().effectList->back();
  EXPECT_EQ(notice.text, "E X T E N D !");
  EXPECT_EQ(notice.flag, 3);
  EXPECT_EQ(notice.animType, ANIM_EFFECT_TEXT);
  EXPECT_EQ(notice.x, 89.0f);
  EXPECT_EQ(notice.y, 16.0f);
  EXPECT_EQ(notice.angle, 270.0f);
}

// Reached through Update rather than CheckExtend. With 200,000,000 points, achievement 33 unlocks
// only when the stage id is 0.
TEST_F(PlayerTest, BothExtendsOnTheFirstStage) {
  for (const int32_t id : {0, 1}) {
    PlayerTestStage stage(id);
    SetStageView(&stage);
    Game::Instance().achievements = std::make_shared<Achievement>();
    Game::Instance().unlockQueue.clear();
    player->Reset();
    player->score = 200000000;
    player->Update();
    EXPECT_EQ(Unlocked(33), id == 0) << id;
  }
}

// Score trickles in each frame while the gauge is at least 128 and no bomb is on screen; 127, or a
// bomb, gives nothing. The amount grows with point: 90 at 0 and at 1000, 990 at 100000. The sum is
// capped at kScoreMax.
TEST_F(PlayerTest, FullGaugeTrickle) {
  const struct {
    int32_t point, gauge;
    bool bombOnScreen;
    int64_t scoreBefore, scoreAfter;
  } cases[] = {
      {1000, 128, false, 0, 90},
      {0, 256, false, 0, 90},
      {100000, 128, false, 0, 990},
      {150000, 128, false, 0, 1440},   // the division keeps its fraction
      {-100000, 128, false, 0, -800},  // c in single precision: -80.99999987, not -81
      {-1000000, 128, false, 0, -8900},
      {1000, 127, false, 0, 0},
      {1000, 200, true, 0, 0},
      {1000, 128, false, kScoreMax - 50, kScoreMax},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point);
    player->Reset();
    MakeNormal();
    Game::Instance().point = c.point;
    if (c.bombOnScreen) SpawnBomb(*Game::Instance().bombList, BULLET_BOMB);
    player->bomb = c.gauge;
    player->score = c.scoreBefore;
    // Two extends are already taken, so this score change adds no life or notice.
    player->extendCount = 2;
    player->Update();
    EXPECT_EQ(player->score, c.scoreAfter);
    EndBomb();
  }
}

TEST_F(PlayerTest, CollectsEveryTouchedItem) {
  Game& g = Game::Instance();
  // a and b sit 3 pixels off the player, inside its box, while far sits 40 pixels away.
  Bullet& a = AddItem(player->x + 3, player->y);
  Bullet& far = AddItem(player->x + 40, player->y);
  Bullet& b = AddItem(player->x, player->y - 3);
  a.typeSetting.life = 5;
  b.typeSetting.life = 1;  // dies of the touch
  player->Update();        // invincible still collects
  EXPECT_TRUE(a.hit);
  EXPECT_EQ(a.flashCount, 16);
  EXPECT_EQ(a.typeSetting.life, 4);
  EXPECT_FALSE(a.isdead);
  // Each touch marks the item, sets its flashCount to 16, records the player as hitter and takes
  // one from its life; b, at 1, dies of it. The player lists the hitters in the order the items
  // sit in the list.
  EXPECT_EQ(a.hitters, (std::vector<Bullet*>{player.get()}));
  EXPECT_TRUE(b.isdead);
  EXPECT_FALSE(far.hit);
  EXPECT_TRUE(player->hit);
  EXPECT_EQ(player->hitters, (std::vector<Bullet*>{&a, &b}));
  EXPECT_EQ(soundLog.back(), "1 play 0 once");
  // PostUpdate clears the player's marks and the sweep drops b before the dying part.
  player->PostUpdate();
  RemoveDeadActors(*g.itemList);

  // Nothing is collected while dying.
  Kill();
  Bullet& c = AddItem(player->x, player->y);
  soundLog.clear();
  Frame();
  EXPECT_FALSE(c.hit);
  EXPECT_FALSE(Logged("1 play 0 once"));
}

TEST_F(PlayerTest, ResetRestoresTheRunAndReplacesTheCircle) {
  Game& g = Game::Instance();
  // The SetUp Reset already made the circle: child 0, a BULLET_EFFECT_CIRCLE2 whose parent is the
  // player.
  Bullet* oldCircle = player->GetChild(0);
  ASSERT_NE(oldCircle, nullptr);
  EXPECT_EQ(oldCircle->type, BULLET_EFFECT_CIRCLE2);
  EXPECT_EQ(oldCircle->parent, player.get());

  Player& p = *player;
  // Every field Reset should restore is set to 9, true or a grey colour, so each check below shows
  // Reset wrote it.
  for (int32_t& c : p.fireCooldown) c = 9;
  p.playerVariant = 1;
  p.state = 6;
  p.tilt = -1;
  p.tiltHold = 3;
  p.optionMode = 2;
  p.slowHeld = true;
  p.item = p.life = p.bomb = p.sitem = p.bombFill = 9;
  p.score = 9;
  p.continued = p.continueAnswered = p.secret = p.extendCount = p.resultstate = 9;
  p.pointBlankCount = 9;
  for (int32_t& v : p.deathBurstFrames) v = 9;
  p.deathCountdown = 9;
  p.counterBomb = true;
  p.frame = 9;
  p.x = p.y = 9.0f;
  p.isdead = true;
  p.SetColor(0.5f, 0.5f, 0.5f, 0.5f);
  p.Reset();

  for (const int32_t c : p.fireCooldown) EXPECT_EQ(c, 0);
  for (const int32_t v : p.deathBurstFrames) EXPECT_EQ(v, 0);
  EXPECT_EQ(p.state, Player::kStateInvincible);
  EXPECT_EQ(p.tilt, 0);
  EXPECT_EQ(p.tiltHold, 0);
  EXPECT_EQ(p.optionMode, 0);
  EXPECT_FALSE(p.slowHeld);
  EXPECT_EQ(p.item, 0);
  EXPECT_EQ(p.life, 2);
  EXPECT_EQ(p.bomb, 87);
  EXPECT_EQ(p.sitem, 0);
  EXPECT_EQ(p.bombFill, 0);
  EXPECT_EQ(p.score, 0);
  EXPECT_EQ(p.continued + p.continueAnswered + p.secret + p.extendCount + p.resultstate, 0);
  EXPECT_EQ(p.pointBlankCount, 0);
  EXPECT_EQ(p.deathCountdown, 0);
  EXPECT_FALSE(p.counterBomb);
  EXPECT_EQ(p.frame, 0);
  EXPECT_EQ(p.x, 128.0f);
  EXPECT_EQ(p.y, 180.0f);
  EXPECT_FALSE(p.isdead);
  EXPECT_EQ(p.animType, ANIM_PLAYER);
  EXPECT_EQ(p.color.r, 1.0f);  // as the actor reset leaves it
  // Kept: the type's numbers.
  EXPECT_EQ(p.playerVariant, 1);
  EXPECT_EQ(p.moveSpeed, 2.8f);
  EXPECT_EQ(p.optionModeSpeed, 2.1f);
  EXPECT_EQ(p.bombType, BULLET_BOMB);

  // The old circle is let go and dies; the new one is the only child.
  EXPECT_TRUE(oldCircle->isdead);
  EXPECT_EQ(oldCircle->parent, nullptr);
  ASSERT_EQ(p.GetChildCount(), 1);
  Bullet* circle = p.GetChild(0);
  EXPECT_NE(circle, oldCircle);
  EXPECT_FALSE(circle->isdead);
  EXPECT_EQ(circle->parent, &p);
  EXPECT_EQ(circle->x, 128.0f);
  EXPECT_EQ(circle->color.r, 0.0f);
  EXPECT_EQ(circle->color.g, 1.0f);
  EXPECT_EQ(circle->color.a, 0.0f);
  // After the sweep only the new circle is left in the effect list.
  RemoveDeadActors(*g.effectList);
  EXPECT_EQ(g.effectList->size(), 1u);

  // A child that has gone back to its pool since belongs to nobody: left alone.
  ClearActorList(*g.effectList);
  Bullet& other = *SpawnBullet(*g.effectList, 1025, ANIM_NONE, 0, 0, 0, 0);
  ASSERT_EQ(&other, circle);  // the pool hands the same actor out again
  // The reused actor no longer has the player as parent, and this Reset leaves it alive.
  p.Reset();
  EXPECT_FALSE(other.isdead);

  // Without an effect list there is no circle.
  ActorList* effects = g.effectList;
  g.effectList = nullptr;
  p.Reset();
  g.effectList = effects;
  // Even with no list to spawn into, the earlier circle is gone from the children, and the player
  // stays alive.
  EXPECT_EQ(p.GetChildCount(), 0);
  EXPECT_FALSE(p.isdead);
}

TEST_F(PlayerTest, PostUpdateClearsTheMarksAndAdvancesTheCounters) {
  // This local Bullet serves only as a pointer in hitters, which PostUpdate empties.
  Bullet other;
  player->hit = true;
  player->hitters = {&other};
  player->flashCount = 5;
  player->hitBoxIndices = {0};
  player->animStep = 1;
  player->animFrame = 3;
  for (int32_t i = 0; i < 5; ++i) player->fireCooldown[i] = i;
  player->frame = 7;
  // PostUpdate drops hit and hitters but leaves flashCount and hitBoxIndices alone. animFrame
  // moves by animStep, 3 + 1 = 4, and the frame and each of the five cooldowns grow by one.
  player->PostUpdate();
  EXPECT_FALSE(player->hit);
  EXPECT_TRUE(player->hitters.empty());
  EXPECT_EQ(player->flashCount, 5);
  EXPECT_EQ(player->hitBoxIndices.size(), 1u);
  EXPECT_EQ(player->animFrame, 4);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(player->fireCooldown[i], i + 1);
  EXPECT_EQ(player->frame, 8);
}

// In the preview state one Update checks the run's totals. Life 5 gives 34; scores of 10M, 100M
// and 1B add 42, 43 and 44 in turn. Point 1500 and 3000 give 40 and 41, ratio 64 gives 38, and a
// gauge of exactly 256 gives 37, while 255 and 257 give nothing. A replay unlocks none of them.
TEST_F(PlayerTest, RunAchievements) {
  const struct {
    int32_t life;
    int64_t score;
    int32_t point, ratio, gauge;
    std::vector<int32_t> ids;
  } cases[] = {
      {4, 9999999, 1499, 63, 255, {}},
      {5, 0, 0, 1, 0, {34}},
      {2, 10000000, 0, 1, 0, {42}},
      {2, 100000000, 0, 1, 0, {42, 43}},
      {2, 1000000000, 0, 1, 0, {42, 43, 44}},
      {2, -1000000000, 0, 1, 0, {}},
      {2, 0, 1500, 1, 0, {40}},
      {2, 0, 3000, 1, 0, {40, 41}},
      {2, 0, 0, 64, 0, {38}},
      {2, 0, 0, 1, 256, {37}},
      {2, 0, 0, 1, 257, {}},
  };
  // Only these ids are compared, and other ids in the queue are ignored. The ids found are sorted,
  // so queue order does not matter.
  const std::set<int32_t> watched = {34, 37, 38, 40, 41, 42, 43, 44};
  for (const bool replaying : {false, true}) {
    for (const auto& c : cases) {
      Game& g = Game::Instance();
      g.achievements = std::make_shared<Achievement>();
      g.unlockQueue.clear();
      g.replaying = replaying ? 1 : 0;
      g.point = c.point;
      g.ratio = c.ratio;
      player->Reset();
      player->SetState(Player::kStatePreview);
      player->life = c.life;
      player->score = c.score;
      player->bomb = c.gauge;
      player->Update();
      std::vector<int32_t> got;
      for (const int32_t id : g.unlockQueue) {
        if (watched.count(id) != 0) got.push_back(id);
      }
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, replaying ? std::vector<int32_t>{} : c.ids) << c.life << " " << c.score;
    }
  }
}

TEST_F(PlayerTest, APreviewNeitherMovesNorFiresNorCollides) {
  // Entering the preview sets alpha to 1 at once.
  player->SetState(Player::kStatePreview);
  EXPECT_EQ(player->color.a, 1.0f);
  AddEnemyBullet(player->x, player->y);
  Bullet& item = AddItem(player->x, player->y);
  input.hold = {kButtonRight, kButtonDown, kButtonShot};
  input.push = {kButtonBomb, kButtonOption};
  // Three frames of movement, shot, bomb and option input, with a bullet and an item on the
  // player, leave everything as Reset left it.
  Frames(3);
  EXPECT_EQ(player->x, 128.0f);
  EXPECT_EQ(player->y, 180.0f);
  EXPECT_EQ(player->fires, 0);
  EXPECT_TRUE(Game::Instance().bombList->empty());
  EXPECT_FALSE(item.hit);
  EXPECT_EQ(player->state, Player::kStatePreview);
}

// Option modes 0 and 1 fire on a push or a hold, mode 2 never fires, and a dying player does not
// fire. A shot marks stageAttacked only for a stage id from 0 to 6; ids 7 and -1 fire but mark no
// slot.
TEST_F(PlayerTest, FiresBelowOptionModeTwoAndMarksTheStageAttacked) {
  const struct {
    int32_t stage;
    int32_t optionMode;
    bool push, hold, dying;
    int32_t fires;
  } cases[] = {
      {4, 0, false, true, false, 1},  {4, 1, true, false, false, 1}, {4, 2, true, true, false, 0},
      {4, 0, false, false, false, 0}, {4, 0, true, false, true, 0},  {7, 0, true, false, false, 1},
      {-1, 0, true, false, false, 1},
  };
  for (const auto& c : cases) {
    Game& g = Game::Instance();
    std::fill(std::begin(g.stageAttacked), std::end(g.stageAttacked), false);
    PlayerTestStage stage(c.stage);
    SetStageView(&stage);
    player->Reset();
    input.push.clear();
    input.hold.clear();
    if (c.dying) Kill();
    // Cleared again after Kill, whose frame runs before this case's own Update.
    std::fill(std::begin(g.stageAttacked), std::end(g.stageAttacked), false);
    player->fires = 0;
    player->optionMode = c.optionMode;
    if (c.push) input.push.insert(kButtonShot);
    if (c.hold) input.hold.insert(kButtonShot);
    player->Update();
    EXPECT_EQ(player->fires, c.fires) << c.stage << " " << c.optionMode;
    const int32_t marked = static_cast<int32_t>(
        std::count(std::begin(g.stageAttacked), std::end(g.stageAttacked), true));
    EXPECT_EQ(marked, c.fires > 0 && c.stage >= 0 && c.stage < 7 ? 1 : 0);
    if (marked == 1) {
      EXPECT_TRUE(g.stageAttacked[c.stage]);
    }
    ClearActorList(*g.effectList);
  }
}

TEST_F(PlayerTest, OptionButtonFlashes) {
  // The option button spawns a type 1029 effect on animation 68 at the player's x and unlocks 45.
  input.push = {kButtonOption};
  player->x = 60.0f;
  player->Update();
  const Bullet& flash = *Game::Instance().effectList->back();
  EXPECT_EQ(flash.type, 1029);
  EXPECT_EQ(flash.animType, 68);
  EXPECT_EQ(flash.x, 60.0f);
  EXPECT_TRUE(Unlocked(45));
}

TEST_F(PlayerTest, OptionLaserNoise) {
  enum Child { kNone, kLaser, kFadingLaser, kPlain };
  const struct {
    int32_t optionMode;
    Child child;
    bool hums;
  } cases[] = {
      {2, kLaser, true}, {2, kFadingLaser, false}, {2, kPlain, true},
      {2, kNone, false}, {1, kLaser, false},
  };
  // The hum needs option mode 2 and an option with a child that is not a fading laser; a plain
  // Bullet child counts too. "11 stop -1" comes first in every case, humming or not.
  for (const auto& c : cases) {
    auto option = std::make_shared<MoveCounter>();
    BulletLaser laser;
    laser.fading = c.child == kFadingLaser;
    Bullet plain;
    // The children are raw pointers to these locals. The option list is cleared at the end of the
    // iteration, while they still live.
    if (c.child == kLaser || c.child == kFadingLaser) option->children.push_back(&laser);
    if (c.child == kPlain) option->children.push_back(&plain);
    Game::Instance().optionList->push_back(option);
    player->optionMode = c.optionMode;
    soundLog.clear();
    player->Update();
    EXPECT_EQ(
        soundLog.size() >= 2 && soundLog[0] == "11 stop -1" && soundLog[1] == "11 play 0 loop",
        c.hums)
        << c.child;
    EXPECT_EQ(soundLog.front(), "11 stop -1");
    ClearActorList(*Game::Instance().optionList);
  }
}

// A scripted stretch of play: steering, shooting, bombs and bullets aimed at
// the player; the same seed gives the same run.
TEST_F(PlayerTest, AScriptedPlayRepeats) {
  std::set<int32_t> seen;
  const auto play = [&] {
    Game& g = Game::Instance();
    platform::SeedRandom(0);
    player->Reset();
    // The hash is 64-bit FNV-1a: it starts from the offset basis and, for each value, XORs it in
    // and multiplies by the prime.
    uint64_t hash = 1469598103934665603ull;
    const auto mix = [&](uint64_t v) { hash = (hash ^ v) * 1099511628211ull; };
    const uint64_t draws = platform::RandomDrawCount();
    for (int32_t f = 0; f < 600; ++f) {
      input.hold.clear();
      input.push.clear();
      // Input repeats on fixed cycles: left for 45 frames then right for 45, and up on 3 of every
      // 7 frames. Shot is held every third frame, with a bomb press at frames 100 and 350. A
      // bullet lands on the player every 40 frames, and any bomb is ended at frames 30, 90, 150
      // and so on.
      input.hold.insert(f % 90 < 45 ? kButtonLeft : kButtonRight);
      if (f % 7 < 3) input.hold.insert(kButtonUp);
      if (f % 3 == 0) input.hold.insert(kButtonShot);
      if (f % 250 == 100) input.push.insert(kButtonBomb);
      if (f % 40 == 0) AddEnemyBullet(player->x, player->y);
      if (f % 60 == 30) EndBomb();
      Frame();
      // Positions enter the hash in hundredths, truncated toward zero.
      mix(static_cast<uint64_t>(static_cast<int64_t>(player->x * 100)));
      mix(static_cast<uint64_t>(static_cast<int64_t>(player->y * 100)));
      mix(static_cast<uint64_t>(player->state));
      mix(static_cast<uint64_t>(player->bomb));
      mix(static_cast<uint64_t>(player->life));
      mix(static_cast<uint64_t>(player->score));
      seen.insert(player->state);
    }
    // The draw count joins the hash, so a run that draws a different number of randoms fails even
    // with the same positions.
    mix(platform::RandomDrawCount() - draws);
    EndBomb();
    ClearActorList(*g.enemyBulletList);
    ClearActorList(*g.effectList);
    return hash;
  };
  const uint64_t first = play();
  EXPECT_EQ(play(), first);
  // The play went through bombs, deaths and respawns.
  EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3, 6, 7}));
}

}  // namespace

namespace {

// Scores stop at the cap going up and at the 64-bit minimum going down;
// no sum wraps.
TEST(PlayerScore, AddingCapsUpwardsAndNeverWraps) {
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  const struct {
    int64_t start, amount, result;
  } kCases[] = {
      {35999999000LL, 5000, kScoreMax},
      {0, 2560000000LL, 2560000000LL},
      {kScoreMax, 1, kScoreMax},
      {100, -300, -200},
      {kMin + 5, -10, kMin},
      {kMin, kMin, kMin},
  };
  for (const auto& c : kCases) {
    // A bare PlayerOA is enough for the score, so no fixture is used.
    PlayerOA p;
    p.score = c.start;
    p.AddScoreCapped(c.amount);
    EXPECT_EQ(p.score, c.result) << c.start << " + " << c.amount;
  }
}

}  // namespace

namespace {

// An emptied effect list sends the circle back to its pool while the player
// still lists it; the pool hands the same actor out again, and the player
// must not update it as its child.
TEST_F(PlayerTest, AChildSentBackToItsPoolIsLetGo) {
  Game& g = Game::Instance();
  Bullet* circle = player->GetChild(0);
  ASSERT_NE(circle, nullptr);
  // Clearing the list sends the circle back to its pool while the player's child entry still
  // points at it. The next spawn, of type 1040, gets the same actor back.
  ClearActorList(*g.effectList);
  std::shared_ptr<Bullet> reused = SpawnBullet(*g.effectList, 1040, ANIM_NONE, 0, 0, 0, 0);
  ASSERT_EQ(reused.get(), circle) << "the pool hands the last one back first";
  // Update drops the actor from the player's children without updating it, so its frame stays 0
  // and the child count falls to 0.
  player->Update();
  EXPECT_EQ(player->GetChildCount(), 0);
  EXPECT_EQ(reused->frame, 0) << "updated by its list only";
}

}  // namespace
