// The two player types: their constants, every line of their volley tables,
// the shot graphic draw, the shot sound, TYPE-B's side lock and the sprite.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "actors/player.h"
#include "core/buttons.h"
#include "core/sound_ids.h"
#include "recording_sound.h"
#include "scripted_input.h"

namespace {

struct Shot {
  float x, y, angle, speed;
};

class VolleyTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    Game& g = Game::Instance();
    savedInput = g.input;
    g.input = &input;
    g.sounds[SOUND_SHOT] = &shotSound;
    g.textures[9] = &playerSheet;
    platform::SeedRandom(0);
  }
  void TearDown() override {
    Game& g = Game::Instance();
    g.input = savedInput;
    g.sounds[SOUND_SHOT] = nullptr;
    g.textures[9] = nullptr;
    ActorTest::TearDown();
  }
  // The shots in the shot list, in order; empties the list.
  std::vector<Shot> TakeShots() {
    std::vector<Shot> out;
    for (const auto& a : *Game::Instance().shotList)
      out.push_back({a->x, a->y, a->angle, a->speed});
    ClearActorList(*Game::Instance().shotList);
    return out;
  }
  static void ExpectShots(const std::vector<Shot>& got, const std::vector<Shot>& want,
                          const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].x, want[i].x) << what << " shot " << i;
      EXPECT_EQ(got[i].y, want[i].y) << what << " shot " << i;
      EXPECT_EQ(got[i].angle, want[i].angle) << what << " shot " << i;
      EXPECT_EQ(got[i].speed, want[i].speed) << what << " shot " << i;
    }
  }

  ScriptedInput input;
  Input* savedInput = nullptr;
  fake::RecordingSound shotSound;
  DummyTexture playerSheet;
};

constexpr float kX = 100.0f, kY = 150.0f;  // where the tests' player stands

// One line of a volley table with the shots placed from (kX, kY); `dir` is the
// side direction the line is tried with (held without slow, locked with it).
struct Line {
  int32_t mode;
  bool slow;
  int32_t group;
  int32_t threshold;
  int32_t dir;
  std::vector<Shot> shots;
};

// Fires `p` once with only group `line.group` ready at `ready` frames; the
// shots it spawned.
template <class P>
void FireLine(P& p, const Line& line, int32_t ready) {
  p.x = kX;
  p.y = kY;
  p.optionMode = line.mode;
  p.slowHeld = line.slow;
  for (int32_t& c : p.fireCooldown) c = 0;
  p.fireCooldown[line.group] = ready;
  p.Fire();
}

TEST_F(VolleyTest, TypeConstants) {
  PlayerOA a;
  PlayerOB b;
  const struct {
    const Player& p;
    float move, slow, bombSlow, modeSpeed;
    BulletType bomb;
    int32_t variant;
  } cases[] = {{a, 2.8f, 0.6f, 0.6f, 2.1f, 8193, 0}, {b, 2.3f, 0.6f, 1.0f, 1.95f, 8194, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.p.moveSpeed, c.move) << c.variant;
    EXPECT_EQ(c.p.slowFactor, c.slow) << c.variant;
    EXPECT_EQ(c.p.bombSlowFactor, c.bombSlow) << c.variant;
    EXPECT_EQ(c.p.optionModeSpeed, c.modeSpeed) << c.variant;
    EXPECT_EQ(c.p.bombType, c.bomb) << c.variant;
    EXPECT_EQ(c.p.playerVariant, c.variant);
  }
  EXPECT_EQ(b.lockedDir, 0);
}

// Every line fires its shots at its threshold and resets its counter; one
// frame earlier it fires nothing; only group 0 restarts the shot sound.
TEST_F(VolleyTest, EveryLineOfTypeA) {
  const Line lines[] = {
      {0, false, 0, 5, 0, {{100, 160, 360, 17}}},
      {0, false, 1, 8, 0, {{88, 160, 352, 14}, {112, 160, 368, 14}}},
      {0, true, 0, 5, 0, {{100, 160, 360, 17}}},
      {0, true, 2, 8, 0, {{88, 160, 360, 15}, {112, 160, 360, 15}}},
      {1, false, 0, 5, 0, {{100, 160, 360, 17}}},
      {1, false, 1, 7, 0, {{92, 158, 352, 15}, {108, 158, 368, 15}}},
      {1, false, 2, 9, 0, {{88, 160, 345, 11}, {112, 160, 375, 11}}},
      {1, true, 0, 5, 0, {{95.5f, 160, 360, 17}, {104.5f, 160, 360, 17}}},
      {1, true, 1, 7, 0, {{86, 160, 360.9f, 15}, {114, 160, 359.1f, 15}}},
      {1, true, 2, 9, 0, {{77, 160, 362, 11}, {123, 160, 358, 11}}},
  };
  for (const Line& line : lines) {
    const std::string what = "mode " + std::to_string(line.mode) + (line.slow ? " slow" : "") +
                             " group " + std::to_string(line.group);
    PlayerOA p;
    FireLine(p, line, line.threshold - 1);
    EXPECT_TRUE(TakeShots().empty()) << what;
    EXPECT_EQ(p.fireCooldown[line.group], line.threshold - 1) << what;
    shotSound.log.clear();
    FireLine(p, line, line.threshold);
    ExpectShots(TakeShots(), line.shots, what);
    EXPECT_EQ(p.fireCooldown[line.group], 0) << what;
    const std::vector<std::string> restart = {"stop -1", "play 0 once"};
    EXPECT_EQ(shotSound.log, line.group == 0 ? restart : std::vector<std::string>{}) << what;
  }
}

// The TYPE-B lines, each tried with the side directions it applies to: the
// fans for 1 and -1, the straight volleys for 0. A slow line reads the locked
// side and ignores the held one, and the other way round.
TEST_F(VolleyTest, EveryLineOfTypeB) {
  // clang-format off
  const Line lines[] = {
      {0, false, 0, 5, 0, {{100, 160, 360, 17}}},
      {0, false, 0, 5, 1, {}},
      {0, false, 0, 5, -1, {}},
      {0, false, 1, 8, 0, {{88, 160, 352, 14}, {112, 160, 368, 14}}},
      {0, false, 1, 8, 1, {{78, 147, 390, 14}, {100, 160, 390, 14}, {122, 173, 390, 14}}},
      {0, false, 1, 8, -1, {{78, 173, 330, 14}, {100, 160, 330, 14}, {122, 147, 330, 14}}},
      {0, true, 0, 5, 0, {{100, 160, 360, 17}}},
      {0, true, 0, 5, 1, {}},
      {0, true, 2, 8, 1, {{85, 151, 390, 14}, {100, 160, 390, 14}, {115, 169, 390, 14}}},
      {0, true, 2, 8, -1, {{85, 169, 330, 14}, {100, 160, 330, 14}, {115, 151, 330, 14}}},
      {0, true, 2, 8, 0, {{85, 160, 360, 15}, {115, 160, 360, 15}}},
      {1, false, 0, 5, 0, {{100, 160, 360, 17}}},
      {1, false, 0, 5, 1, {{100, 160, 360, 17}}},
      {1, false, 1, 7, 0, {{92, 158, 356, 15}, {108, 158, 364, 15}}},
      {1, false, 1, 7, 1, {{80, 148, 393, 14}, {100, 160, 393, 14}, {120, 172, 393, 14}}},
      {1, false, 1, 7, -1, {{80, 172, 327, 14}, {100, 160, 327, 14}, {120, 148, 327, 14}}},
      {1, false, 2, 7, 0, {{85, 160, 352, 14}, {115, 160, 368, 14}}},
      {1, false, 2, 7, -1, {{85, 160, 352, 14}, {115, 160, 368, 14}}},
      {1, true, 0, 5, 0, {{95.5f, 160, 360, 17}, {104.5f, 160, 360, 17}}},
      {1, true, 0, 5, -1, {}},
      {1, true, 1, 7,  1, {{88, 152, 393, 14}, {100, 160, 393, 14}, {112, 168, 393, 14},
                           {92, 160, 361.9f, 15}, {108, 160, 358.1f, 15}}},
      {1, true, 1, 7, -1, {{88, 168, 327, 14}, {100, 160, 327, 14}, {112, 152, 327, 14},
                           {92, 160, 361.9f, 15}, {108, 160, 358.1f, 15}}},
      {1, true, 1, 7, 0, {{86, 160, 361.9f, 15}, {114, 160, 358.1f, 15}}},
      {1, true, 2, 9, 0, {{77, 160, 364, 11}, {123, 160, 356, 11}}},
      {1, true, 2, 9, 1, {{77, 160, 364, 11}, {123, 160, 356, 11}}},
  };
  // clang-format on
  for (const Line& line : lines) {
    const std::string what = "mode " + std::to_string(line.mode) + (line.slow ? " slow" : "") +
                             " group " + std::to_string(line.group) + " dir " +
                             std::to_string(line.dir);
    PlayerOB p;
    // The held side is the line's without slow; with slow it is the locked
    // one, and the opposite direction is held.
    const int32_t held = line.slow ? -line.dir : line.dir;
    p.lockedDir = line.slow ? line.dir : -line.dir;
    input.Clear();
    input.hold.insert(kButtonShot);
    if (held != 0) input.hold.insert(held < 0 ? kButtonLeft : kButtonRight);
    FireLine(p, line, line.threshold - 1);
    EXPECT_TRUE(TakeShots().empty()) << what;
    shotSound.log.clear();
    FireLine(p, line, line.threshold);
    ExpectShots(TakeShots(), line.shots, what);
    EXPECT_EQ(p.fireCooldown[line.group], 0) << what;
    const std::vector<std::string> restart = {"stop -1", "play 0 once"};
    EXPECT_EQ(shotSound.log, line.group == 0 ? restart : std::vector<std::string>{}) << what;
    EXPECT_EQ(p.lockedDir, line.slow ? line.dir : -line.dir) << what;  // no push, no new lock
  }
  input.Clear();
}

// The counters run on while the button is up: the first press fires every
// ready group of the mode, in table order; groups the mode does not use keep
// counting.
TEST_F(VolleyTest, FirstPressFiresEveryReadyGroup) {
  PlayerOA p;
  p.x = kX;
  p.y = kY;
  p.optionMode = 1;
  for (int32_t& c : p.fireCooldown) c = 50;
  p.Fire();
  ExpectShots(TakeShots(),
              {{100, 160, 360, 17},
               {92, 158, 352, 15},
               {108, 158, 368, 15},
               {88, 160, 345, 11},
               {112, 160, 375, 11}},
              "mode 1");
  EXPECT_EQ(std::vector<int32_t>(p.fireCooldown, p.fireCooldown + 5),
            (std::vector<int32_t>{0, 0, 0, 50, 50}));

  p.optionMode = 0;
  for (int32_t& c : p.fireCooldown) c = 50;
  p.Fire();
  EXPECT_EQ(TakeShots().size(), 3u);
  EXPECT_EQ(std::vector<int32_t>(p.fireCooldown, p.fireCooldown + 5),
            (std::vector<int32_t>{0, 0, 50, 50, 50}));
}

// TYPE-B in mode 0 without slow, holding the shot and right (left as well:
// right wins) for 40 frames: never a centre shot, yet the sound restarts
// every 5 frames, and every 8 frames a fan at 390 degrees.
TEST_F(VolleyTest, TypeBMovingRightFiresFansAndStillSounds) {
  PlayerOB p;
  p.x = kX;
  p.y = kY;
  input.hold = {kButtonShot, kButtonLeft, kButtonRight};
  int32_t restarts = 0;
  int32_t fans = 0;
  for (int32_t frame = 0; frame < 40; ++frame) {
    for (int32_t& c : p.fireCooldown) ++c;  // as the player's post-update does
    shotSound.log.clear();
    p.Fire();
    if (!shotSound.log.empty()) ++restarts;
    const std::vector<Shot> shots = TakeShots();
    if (shots.empty()) continue;
    ++fans;
    ExpectShots(shots, {{78, 147, 390, 14}, {100, 160, 390, 14}, {122, 173, 390, 14}},
                "frame " + std::to_string(frame));
  }
  EXPECT_EQ(restarts, 8);
  EXPECT_EQ(fans, 5);
  input.Clear();
}

// Pushing slow while moving left locks -1; then stopping or moving right
// keeps the left fans; releasing slow (or the shot) ends the lock at the
// update.
TEST_F(VolleyTest, TypeBLocksTheSideUntilARelease) {
  auto p = std::make_shared<PlayerOB>();
  p->x = 128;
  p->y = 180;
  p->slowHeld = true;
  const struct {
    std::set<int32_t> push, hold;
    int32_t locked;
  } frames[] = {
      {{}, {kButtonShot, kButtonSlow, kButtonLeft}, 0},    // slow held, not pushed: no lock
      {{kButtonSlow}, {kButtonShot}, 0},                   // pushed without a side
      {{kButtonSlow}, {kButtonShot, kButtonLeft}, -1},     // locks left
      {{}, {kButtonShot, kButtonSlow}, -1},                // stops
      {{kButtonSlow}, {kButtonShot, kButtonRight}, -1},    // pushes again to the right: kept
      {{}, {kButtonShot, kButtonSlow, kButtonRight}, -1},  // moves right
  };
  for (const auto& f : frames) {
    input.push = f.push;
    input.hold = f.hold;
    p->optionMode = 0;
    p->fireCooldown[2] = 8;
    p->Fire();
    EXPECT_EQ(p->lockedDir, f.locked);
    const std::vector<Shot> shots = TakeShots();
    if (f.locked == -1) {
      ASSERT_EQ(shots.size(), 3u);
      EXPECT_EQ(shots[0].angle, 330.0f);
    }
  }
  EXPECT_EQ(p->lockedDir, -1);
  p->lockedDir = 7;
  p->Reset();
  EXPECT_EQ(p->lockedDir, 0);
  input.Clear();
}

// The update keeps the lock only while the shot and the slow buttons are both
// pushed or held.
TEST_F(VolleyTest, TypeBUpdateEndsTheLockOnARelease) {
  enum State { kPush, kHold, kPull, kFree };
  const struct {
    State shot, slow;
    int32_t after;
  } cases[] = {
      {kHold, kHold, 1}, {kPush, kHold, 1}, {kHold, kPush, 1}, {kPull, kHold, 0},
      {kFree, kHold, 0}, {kHold, kPull, 0}, {kHold, kFree, 0}, {kFree, kFree, 0},
  };
  auto p = std::make_shared<PlayerOB>();
  Game::Instance().player = p;
  for (const auto& c : cases) {
    p->x = 128;
    p->y = 180;
    p->isdead = false;
    input.Clear();
    for (const auto& [button, state] :
         {std::pair{kButtonShot, c.shot}, std::pair{kButtonSlow, c.slow}}) {
      if (state == kPush) input.push.insert(button);
      if (state == kHold) input.hold.insert(button);
      if (state == kPull) input.pull.insert(button);
    }
    p->lockedDir = 1;
    p->Update();
    EXPECT_EQ(p->lockedDir, c.after) << c.shot << " " << c.slow;
    ClearActorList(*Game::Instance().shotList);
  }
  input.Clear();
}

// Option mode 2 (and a mode outside 0..2) fires nothing and stays silent, but
// the graphic is still drawn: one draw per call, for both types.
TEST_F(VolleyTest, OneDrawPerCallAndNothingOutsideTheModes) {
  PlayerOA a;
  PlayerOB b;
  for (Player* p : {static_cast<Player*>(&a), static_cast<Player*>(&b)}) {
    for (const int32_t mode : {2, 3, -1, 0}) {
      p->optionMode = mode;
      for (int32_t& c : p->fireCooldown) c = 100;
      shotSound.log.clear();
      const uint64_t before = platform::RandomDrawCount();
      p->Fire();
      EXPECT_EQ(platform::RandomDrawCount() - before, 1u) << mode;
      const size_t shots = TakeShots().size();
      if (mode == 0) {
        EXPECT_GT(shots, 0u);
        continue;
      }
      EXPECT_EQ(shots, 0u) << mode;
      EXPECT_TRUE(shotSound.log.empty()) << mode;
      EXPECT_EQ(p->fireCooldown[0], 100) << mode;
    }
  }
}

// r = draw % 999 + 1 picks the graphic of all the call's shots: 96 below 3,
// 97 below 6, 98 below 9, 99 below 12, 100 below 15, else 95.
TEST_F(VolleyTest, ShotGraphicByTheDraw) {
  const struct {
    int32_t r;
    AnimationType anim;
  } cases[] = {{1, 96},  {2, 96},   {3, 97},   {5, 97},  {6, 98},   {8, 98},  {9, 99},
               {11, 99}, {12, 100}, {14, 100}, {15, 95}, {500, 95}, {999, 95}};
  for (const auto& c : cases) {
    // A seed whose first draw gives r.
    uint32_t seed = 0;
    for (;; ++seed) {
      platform::SeedRandom(seed);
      if (platform::Random() % 999 + 1 == c.r) break;
    }
    platform::SeedRandom(seed);
    PlayerOA p;
    p.optionMode = 1;
    for (int32_t& c2 : p.fireCooldown) c2 = 9;
    p.Fire();
    const ActorList& shots = *Game::Instance().shotList;
    ASSERT_EQ(shots.size(), 5u);
    for (const auto& s : shots) EXPECT_EQ(s->animType, c.anim) << c.r;
    ClearActorList(*Game::Instance().shotList);
  }
}

// Slot 9, 24 x 28 cells: the glow (1 to 4 passes at u + 72, additive, its
// alpha scaled unless slow is held) and then the body; the destination
// rounded half away from zero.
TEST_F(VolleyTest, SpriteDrawing) {
  PlayerOA a;
  PlayerOB b;
  const struct {
    Player* p;
    float x, y;
    int32_t tilt, frame;
    bool slow;
    float left, top, u, v;
    int32_t passes;
    float glowAlpha;  // of a player alpha of 0.8
  } cases[] = {
      {&a, 100, 150, 0, 0, false, 88, 136, 24, 0, 1, 0.32f},
      {&a, 100.5f, 150.5f, -1, 13, false, 89, 137, 48, 28, 4, 0.32f},
      {&a, 11.5f, 13.5f, 1, 29, true, -1, -1, 0, 56, 4, 0.8f},
      {&a, -0.5f, -1.5f, 0, 30, false, -13, -16, 24, 0, 4, 0.32f},
      {&b, 100, 150, 0, 8, false, 88, 136, 168, 0, 3, 0.4f},
      {&b, 100, 150, 1, 4, true, 88, 136, 144, 0, 2, 0.8f},
      {&b, 100, 150, -1, 65, false, 88, 136, 192, 0, 1, 0.4f},
  };
  for (const auto& c : cases) {
    Player& p = *c.p;
    p.spriteRenderer = &sprites;
    p.x = c.x;
    p.y = c.y;
    p.tilt = c.tilt;
    p.frame = c.frame;
    p.slowHeld = c.slow;
    p.color = {1.0f, 0.5f, 0.25f, 0.8f};
    sprites.calls.clear();
    p.Render();
    const std::string what = std::to_string(p.playerVariant) + " at " + std::to_string(c.x) +
                             " frame " + std::to_string(c.frame);
    ASSERT_EQ(sprites.calls.size(), static_cast<size_t>(c.passes + 1)) << what;
    for (size_t i = 0; i < sprites.calls.size(); ++i) {
      const DrawCall& d = sprites.calls[i];
      const bool body = i + 1 == sprites.calls.size();
      EXPECT_EQ(d.dst.x, c.left) << what;
      EXPECT_EQ(d.dst.y, c.top) << what;
      EXPECT_EQ(d.dst.w, 24.0f);
      EXPECT_EQ(d.dst.h, 28.0f);
      EXPECT_EQ(d.src.x, body ? c.u : c.u + 72.0f) << what;
      EXPECT_EQ(d.src.y, c.v) << what;
      EXPECT_EQ(d.src.w, 24.0f);
      EXPECT_EQ(d.src.h, 28.0f);
      EXPECT_EQ(d.texture, &playerSheet);
      EXPECT_EQ(d.priority, 16);
      EXPECT_EQ(d.filter, 0);
      EXPECT_EQ(d.blend, body ? Selene::AB_BLEND : Selene::AB_ADD) << what;
      EXPECT_FLOAT_EQ(d.color.a, body ? 0.8f : c.glowAlpha) << what;
      EXPECT_EQ(d.color.g, 0.5f);
    }
  }
}

}  // namespace
