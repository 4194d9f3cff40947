// The player: a Bullet outside every pool and list, with the run's counters
// that the scripts, the scoring and the side panel read. PlayerOA and
// PlayerOB are the two player types.
#pragma once

#include <cstdint>

#include "actors/bullet.h"

inline constexpr int64_t kScoreMax = 35999999999LL;

class Player : public Bullet {
 public:
  Player() { poolKind = POOL_PLAYER; }
  virtual void Fire() = 0;

  // Back to the start of a life: the run's counters to their first values,
  // alive at (128, 180), invincible, with a new circle effect in the effect
  // list as its child.
  void Reset() override;

  // Adds to the score (negative amounts subtract), never above kScoreMax.
  void AddScoreCapped(int64_t amount) {
    score += amount;
    if (score > kScoreMax) score = kScoreMax;
  }
  // True in the two death states.
  bool IsDying() const { return state == 6 || state == 7; }

  float moveSpeed = 0.0f;        // pixels per frame in option mode 0
  float slowFactor = 0.0f;       // speed factor while the slow button is held
  float bombSlowFactor = 0.0f;   // speed factor while any bomb exists
  float optionModeSpeed = 0.0f;  // speed in option modes 1 and 2
  BulletType bombType = 0;       // the bomb this player fires
  int32_t fireCooldown[5] = {};  // frames since each shot group's last volley
  int32_t playerVariant = 0;     // 0 PlayerOA, 1 PlayerOB
  int32_t state = 0;             // PlayerState
  int32_t tilt = 0;              // -1 leaning left, 0, 1 right
  int32_t tiltHold = 0;          // frames before the tilt relaxes a step
  int32_t optionMode = 0;
  bool slowHeld = false;
  int32_t item = 0;
  int32_t life = 0;
  int32_t bomb = 0;  // the bomb gauge, 0..256
  int32_t sitem = 0;
  int32_t bombFill = 0;
  int64_t score = 0;
  int32_t continued = 0;
  int32_t continueAnswered = 0;  // set by the continue screen, cleared by the stage
  int32_t secret = 0;
  int32_t extendCount = 0;  // score extends granted
  int32_t resultstate = 0;
  int32_t pointBlankCount = 0;
  int32_t deathBurstFrames[4] = {};  // death countdown values that spawn a burst
  int32_t deathCountdown = 0;
  bool counterBomb = false;
};

// TYPE-A: the quicker type, slowed while its bomb follows it; its side
// volleys spread in a fixed pattern.
class PlayerOA : public Player {
 public:
  PlayerOA();
  // The sprite from slot 9: its glow (1 to 4 additive passes), then the body.
  void Render() override;
  // One draw for the shot graphic on every call, then the volleys of the
  // shot groups whose counters are ready (none in option mode 2).
  void Fire() override;
};

// TYPE-B: steers its side volleys into slanted fans towards the side it moves
// to, or, in the slow volleys, towards the side it locked.
class PlayerOB : public Player {
 public:
  PlayerOB();
  // Player::Reset, then no side locked.
  void Reset() override;
  // Player::Update, then the lock ends unless both the shot and the slow
  // buttons are down.
  void Update() override;
  void Render() override;
  // As PlayerOA::Fire; pushing slow while the shot button is down and a
  // direction is held locks that side.
  void Fire() override;

  int32_t lockedDir = 0;  // -1 left, 0 none, 1 right
};
