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

  // Adds to the score (negative amounts subtract), never above kScoreMax.
  void AddScoreCapped(int64_t amount) {
    score += amount;
    if (score > kScoreMax) score = kScoreMax;
  }
  // true in the two death states.
  bool IsDying() const { return state == 6 || state == 7; }

  int32_t state = 0;
  int32_t optionMode = 0;
  int32_t item = 0;
  int32_t life = 0;
  int32_t bomb = 0;
  int32_t sitem = 0;
  int32_t bombFill = 0;
  int64_t score = 0;
  int32_t continued = 0;
  int32_t secret = 0;
  int32_t resultstate = 0;
  int32_t pointBlankCount = 0;
};

class PlayerOA : public Player {
 public:
  void Fire() override {}
};

class PlayerOB : public Player {
 public:
  void Fire() override {}
};
