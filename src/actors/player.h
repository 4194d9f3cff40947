// The player: a Bullet outside every pool and list, with the run's counters
// that the scripts, the scoring and the side panel read. PlayerOA and
// PlayerOB are the two player types.
#pragma once

#include <cstdint>

#include "actors/bullet.h"

inline constexpr int64_t kScoreMax = 35999999999LL;

class Player : public Bullet {
 public:
  // PlayerState values (the scripts' PLAYER_STATE_ constants; 8 is the
  // player-select preview, which has none).
  static constexpr int32_t kStateNone = 0;
  static constexpr int32_t kStateNormal = 1;
  static constexpr int32_t kStateInvincible = 2;
  static constexpr int32_t kStateBomb = 3;
  static constexpr int32_t kStateDeadEffect = 6;
  static constexpr int32_t kStateDeadHidden = 7;
  static constexpr int32_t kStatePreview = 8;

  // Made outside the pools: its lifespan begins here (let_go.h).
  Player() {
    poolKind = POOL_PLAYER;
    lifespan.Begin();
  }
  virtual void Fire() = 0;

  // Back to the start of a life: the run's counters to their first values,
  // alive at (128, 180), invincible, with a new circle effect in the effect
  // list as its only child. The old children are detached and die. The
  // speeds, the bomb type and the variant are kept.
  void Reset() override;
  // One stage frame: the state machine, extends and achievements, then
  // (unless dying) steering, fire, bombs, the option button and the full-gauge
  // trickle, then items, the death test and the children. A preview only
  // runs the first three.
  void Update() override;
  // The end of a frame: clears this frame's hit marks and advances the
  // animation, the shot groups' cooldowns and the state timer. The flash
  // count does not run down.
  void PostUpdate() override;
  // The first live enemy bullet (enemy) whose own hit test finds the player;
  // both are marked. True on a hit.
  bool HitEnemyBullets() override;
  bool HitEnemies() override;
  // Every item the player's boxes touch is marked, damaged by 1 (an item at
  // zero life applies its effect) and marks the player. True if any.
  bool CollectItems() override;

  // Colour for the states that set one, then `state` = s and `frame` = 0.
  void SetState(int32_t s);
  // The per-frame work and the timed transitions of the current state.
  void UpdateState();
  // Grants the score extends reached (20000000, then 200000000; both in one
  // call if need be) and their achievements.
  void CheckExtend();
  // The extend notice and sound, and a life for the current player.
  void Extend();

  // Adds to the score (negative amounts subtract), never above kScoreMax;
  // a sum below the 64-bit minimum stops there instead of wrapping.
  void AddScoreCapped(int64_t amount) {
    if (__builtin_add_overflow(score, amount, &score)) {
      score = amount < 0 ? INT64_MIN : INT64_MAX;
    }
    if (score > kScoreMax) score = kScoreMax;
  }
  // True in the two death states.
  bool IsDying() const { return state == kStateDeadEffect || state == kStateDeadHidden; }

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

 private:
  void UnlockRunAchievements() const;
  // Moves by the direction buttons, keeps to the field and tilts.
  void Steer();
  void StartBomb();
  // The gauge drain, bomb noise and spark of a frame with a bomb on screen.
  void FeedBomb();
  void Die();
  void UpdateDeathEffect();
  // The burst of fourteen fragments around the player.
  void SpawnDeathBurst();
  // The end of the death: the last flash and the miss.
  void SpawnDeathFlash();
  void Respawn();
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
