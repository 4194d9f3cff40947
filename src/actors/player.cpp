/*
 * Runs the player each frame: state timers, movement, shooting, bombs, item pickup, collisions,
 * extends and achievements. Update calls UpdateState first, and the death effect there may set
 * counterBomb for the bomb check later in that same Update. PostUpdate clears the hit marks and
 * raises the fire cooldowns once the frame's checks are done. SetState restarts frame, and every
 * state timer counts from it. A death runs through the effect state and SpawnDeathFlash into the
 * hidden state, and from there into Respawn, or to isdead when no life is left.
 */
#include "actors/player.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "actors/actor_pool.h"
#include "actors/collision.h"
#include "core/achievement.h"
#include "core/buttons.h"
#include "core/game.h"
#include "core/input.h"
#include "core/sound_ids.h"
#include "core/stage_view.h"
#include "core/wrap.h"
#include "platform/random.h"

namespace {

constexpr float kStartX = 128.0f;  // half the field's width
constexpr float kStartY = 180.0f;  // three quarters of its height
constexpr float kMinX = 8.0f, kMaxX = 248.0f;
constexpr float kMinY = 12.0f, kMaxY = 228.0f;
// About 1/√2, so a diagonal step covers about the same distance as a straight one.
constexpr float kDiagonal = 0.71f;
constexpr float kPi = 3.1416f;
constexpr int32_t kTiltHoldFrames = 8;

// The invincible, bomb and hidden states end once frame exceeds these counts. kDeathFrames also
// starts the death countdown.
constexpr int32_t kInvincibleFrames = 160;
constexpr int32_t kBombStateFrames = 60;
constexpr int32_t kDeathFrames = 84;
constexpr int32_t kHiddenFrames = 60;
constexpr int32_t kCounterBombFrames = 16;  // frames of the death in which a bomb cancels it

constexpr int32_t kStartLife = 2;
// The bomb stock after a reset and after each respawn.
constexpr int32_t kRespawnBomb = 87;
// Stock level from which Update pays the per-frame score trickle, as long as no bomb is out.
constexpr int32_t kTrickleGauge = 128;
// The full-gauge achievement needs bomb to equal this value exactly.
constexpr int32_t kFullGauge = 256;
constexpr size_t kSparkCap = 128;  // effects on screen above which no bomb spark is added
// Score thresholds for the first and second extend, checked in order by CheckExtend.
constexpr int64_t kExtendScores[2] = {20000000, 200000000};

// Effects the player spawns.
constexpr BulletType kEffectFlash = 1029;
constexpr AnimationType kAnimFlash = 68;
constexpr BulletType kEffectDeathFlash = 1030;
constexpr AnimationType kAnimDeathFlash = 69;
constexpr AnimationType kAnimDebris = 71;
constexpr BulletType kEffectSparkA = 1031;
constexpr AnimationType kAnimSparkA = 70;
constexpr BulletType kEffectBurst = 1050;
constexpr AnimationType kAnimBurst = 83;
constexpr int32_t kDebrisPriority = 17;

constexpr BulletType kEnemyIcicle = 302;
constexpr const char kBitCoreTag[] = "EnemyS2BitCore";

enum : int32_t {
  kAcvExtended = 32,
  kAcvStageOneBancho = 33,
  kAcvFiveLives = 34,
  kAcvFullGauge = 37,
  kAcvRatio64 = 38,
  kAcvPoint1500 = 40,
  kAcvPoint3000 = 41,
  kAcvScore1e7 = 42,
  kAcvScore1e8 = 43,
  kAcvScore1e9 = 44,
  kAcvSwitched = 45,
  kAcvBombed = 46,
  kAcvCounterBomb = 48,
  kAcvDead = 49,
  kAcvDeathInBomb = 50,
  kAcvIcicle = 52,
  kAcvBitCore = 53,
};

void Unlock(int32_t id) { UnlockAcv(Acv{id}); }

// One draw as a fraction 0..1.
float Fraction() { return static_cast<float>(platform::Random()) / 32767.0f; }

Input& Controls() { return *Game::Instance().input; }

void StopSound(int32_t id) {
  if (Selene::IStaticSound* s = Game::Instance().GetSound(id)) s->Stop(-1);
}
// Plays layer 0 looped, first stopping every layer when `restart`.
void LoopSound(int32_t id, bool restart) {
  if (Selene::IStaticSound* s = Game::Instance().GetSound(id)) {
    if (restart) s->Stop(-1);
    s->Play(0, true);
  }
}

// The running stage's id when it is one of the seven with per-stage records.
bool RecordedStageId(int32_t* id) {
  const StageView* view = CurrentStageView();
  if (view == nullptr) return false;
  *id = view->StageId();
  return *id >= 0 && *id < 7;
}

// Matches tags that start with the bit-core prefix. compare limits the count to the tag's length,
// so a shorter tag compares unequal.
bool HasBitCoreTag(const Bullet& b) {
  return b.tag.compare(0, std::strlen(kBitCoreTag), kBitCoreTag) == 0;
}

}  // namespace

void Player::Reset() {
  // The old children die with the reset, so no old circle stays behind,
  // frozen, in the effect list. A child that went back to its pool since has
  // another parent or none and is left alone.
  for (Bullet* c : children) {
    if (c == nullptr || c->parent != this) continue;
    c->SetParent(nullptr);
    c->isdead = true;
  }
  // The loop above only detaches the old children; children.clear() further down empties the list,
  // so the new circle ends up the only child.
  Bullet::Reset();
  std::fill(std::begin(fireCooldown), std::end(fireCooldown), 0);
  tilt = 0;
  tiltHold = 0;
  optionMode = 0;
  slowHeld = false;
  item = 0;
  life = kStartLife;
  bomb = kRespawnBomb;
  sitem = 0;
  bombFill = 0;
  score = 0;
  continued = 0;
  continueAnswered = 0;
  secret = 0;
  extendCount = 0;
  resultstate = 0;
  pointBlankCount = 0;
  std::fill(std::begin(deathBurstFrames), std::end(deathBurstFrames), 0);
  deathCountdown = 0;
  counterBomb = false;
  x = kStartX;
  y = kStartY;
  isdead = false;
  SetAnimation(ANIM_PLAYER);
  state = kStateInvincible;
  frame = 0;
  children.clear();

  Game& game = Game::Instance();
  if (game.effectList == nullptr) return;
  std::shared_ptr<Bullet> circle =
      SpawnBullet(*game.effectList, BULLET_EFFECT_CIRCLE2, ANIM_EFFECT_CIRCLE, x, y, 0.0f, 0.0f);
  if (circle == nullptr) return;
  circle->color = Selene::ColorF{0.0f, 1.0f, 0.0f, 0.0f};
  SetChild(circle.get());
}

// In the preview state only the state timers, extends and achievements run.
void Player::Update() {
  Game& game = Game::Instance();
  UpdateState();
  CheckExtend();
  UnlockRunAchievements();
  if (state == kStatePreview) return;

  if (!IsDying()) {
    Input& in = Controls();
    Steer();

    // In option mode 2 the player's own shot is off, and the options fire alone.
    if (optionMode < 2 && (in.IsPush(kButtonShot) || in.IsHold(kButtonShot))) {
      Fire();
      int32_t id = 0;
      if (RecordedStageId(&id)) game.stageAttacked[id] = true;
    }

    // The option laser hums while it is out and not fading.
    bool laserOut = false;
    // Only the front option's first child is looked at. Any child that is not a laser counts as
    // out.
    if (optionMode == 2 && !game.optionList->empty()) {
      const Bullet& option = *game.optionList->front();
      if (option.GetChildCount() > 0) {
        const Bullet* laser = option.GetChild(0);
        laserOut =
            !(laser->poolKind == POOL_LASER && static_cast<const BulletLaser*>(laser)->fading);
      }
    }
    if (laserOut) {
      LoopSound(SOUND_LSRNOISE2, true);
    } else {
      StopSound(SOUND_LSRNOISE2);
    }

    // A counter-bomb set `counterBomb` in UpdateState above.
    if (in.IsPush(kButtonBomb) || counterBomb) {
      counterBomb = false;
      // A bomb starts only when stock is left and no bomb is out, but counterBomb is cleared
      // either way, so a counter-bomb that cannot start is dropped.
      if (bomb > 0 && game.bombList->empty()) StartBomb();
    }
    if (game.bombList->empty()) StopSound(SOUND_LSRNOISE);
    // Letting go of bomb after the bomb's 24th frame silences the loop early.
    if (in.IsFree(kButtonBomb) && !game.bombList->empty() && game.bombList->front()->frame > 24) {
      StopSound(SOUND_LSRNOISE);
    }
    // While a bomb is out, FeedBomb runs every frame, draining the stock and spawning sparks.
    if (!game.bombList->empty()) FeedBomb();

    if (in.IsPush(kButtonOption)) {
      SpawnBullet(*game.effectList, kEffectFlash, kAnimFlash, x, y, 0.0f, 0.0f);
      Unlock(kAcvSwitched);
    }

    // 0.1f widened to double is a little above 0.1. With point 0 this gives trunc(9.0000001)·10 =
    // 90 points a frame; with point 10000, trunc(18.0000001)·10 = 180.
    if (bomb >= kTrickleGauge && game.bombList->empty()) {
      const double c = static_cast<double>(0.1f);
      const double perFrame = (static_cast<double>(game.point) / 100000.0 + c) * 90.0;
      AddScoreCapped(static_cast<int64_t>(std::trunc(perFrame)) * 10);
    }
  }

  // Items are collected in the normal, invincible and bomb states, but never while dying, hidden
  // or in preview.
  if ((state == kStateNormal || state == kStateInvincible || state == kStateBomb) &&
      CollectItems()) {
    game.PlaySE(SOUND_ITEM);
  }
  // Only the normal state is vulnerable. The enemy check runs only when no enemy bullet hit.
  if (state == kStateNormal && (HitEnemyBullets() || HitEnemies())) Die();
  // The player is in no list, so no pass detaches its children: a child that
  // an emptied list sent back to its pool (and that may serve another actor
  // now) is let go here instead of being updated as the player's.
  std::erase_if(children, [this](const Bullet* c) { return c->parent != this; });
  UpdateChildren();
}

// Die reads hitters during Update, before this clears them, so hitters only ever holds the current
// frame's hits.
void Player::PostUpdate() {
  hit = false;
  hitters.clear();
  for (int32_t& c : fireCooldown) ++c;
  AdvanceCounters();
}

// Runs every frame, so each unlock is requested again for as long as its condition holds.
void Player::UnlockRunAchievements() const {
  const Game& game = Game::Instance();
  if (life >= 5) Unlock(kAcvFiveLives);
  if (score >= 10000000) Unlock(kAcvScore1e7);
  if (score >= 100000000) Unlock(kAcvScore1e8);
  if (score >= 1000000000) Unlock(kAcvScore1e9);
  if (game.point >= 1500) Unlock(kAcvPoint1500);
  if (game.point >= 3000) Unlock(kAcvPoint3000);
  // Exactly 64, the cap that erasing bullets enforces.
  if (game.ratio == 64) Unlock(kAcvRatio64);
  if (bomb == kFullGauge) Unlock(kAcvFullGauge);
}

void Player::Steer() {
  Game& game = Game::Instance();
  Input& in = Controls();
  // Any option mode but 0 uses optionModeSpeed. Slow and an active bomb each scale the speed
  // further.
  float s = optionMode > 0 ? optionModeSpeed : moveSpeed;
  slowHeld = in.IsHold(kButtonSlow);
  if (slowHeld) s *= slowFactor;
  if (!game.bombList->empty()) s *= bombSlowFactor;

  // When opposite buttons are held, right and down win.
  int32_t stepX = 0;
  int32_t stepY = 0;
  if (in.IsHold(kButtonLeft)) stepX = -1;
  if (in.IsHold(kButtonRight)) stepX = 1;
  if (in.IsHold(kButtonUp)) stepY = -1;
  if (in.IsHold(kButtonDown)) stepY = 1;
  // For example, with s = 2 a diagonal moves 1.42 pixels on each axis.
  const float v = stepX != 0 && stepY != 0 ? s * kDiagonal : s;
  x += v * static_cast<float>(stepX);
  y += v * static_cast<float>(stepY);

  // The position is clamped after the move, so the player can never leave the 8..248 by 12..228
  // box.
  if (x > kMaxX) {
    x = kMaxX;
  } else if (x < kMinX) {
    x = kMinX;
  }
  if (y > kMaxY) {
    y = kMaxY;
  } else if (y < kMinY) {
    y = kMinY;
  }

  // tilt gathers horizontal input clamped to -1..1. Without input it holds for kTiltHoldFrames
  // frames, then steps back to 0.
  tilt += stepX;
  if (stepX != 0) {
    tiltHold = kTiltHoldFrames;
  } else {
    tiltHold = std::max(tiltHold - 1, 0);
    if (tilt != 0 && tiltHold == 0) tilt += tilt > 0 ? -1 : 1;
  }
  tilt = std::clamp(tilt, -1, 1);
}

// Costs one stock and empties bombFill. When ratioBoost is 1, the ratio also falls back to 1.
void Player::StartBomb() {
  Game& game = Game::Instance();
  SetState(kStateBomb);
  SpawnBomb(*game.bombList, bombType);
  bomb -= 1;
  bombFill = 0;
  game.PlaySE(SOUND_BOMB);
  LoopSound(SOUND_LSRNOISE, true);
  if (game.ratioBoost == 1) {
    game.ratio = 1;
    game.ratioBoost = 0;
  }
  Unlock(kAcvBombed);
  int32_t id = 0;
  if (RecordedStageId(&id)) game.stageBombed[id] = true;
}

// Each frame a bomb is out, one stock is taken while any is left.
void Player::FeedBomb() {
  Game& game = Game::Instance();
  if (bomb > 0) bomb -= 1;
  bombFill = 0;
  // While bomb is still held, layer 0 is started again every 16th frame without stopping the other
  // layers.
  if (!Controls().IsFree(kButtonBomb) && frame % 16 == 0) LoopSound(SOUND_LSRNOISE, false);

  // Every draw is made, also when the spark is not spawned.
  const Bullet& b = *game.bombList->front();
  // The base direction is 0 or π, jittered by ±0.175 radians, and converted to degrees below; a =
  // π gives 180.
  float a = static_cast<float>(platform::Random() % 2) * kPi;
  a += Fraction() * 0.35f - 0.175f;
  const float xa = b.x + Fraction() * 60.0f - 24.0f;
  const float xb = b.x + Fraction() * 85.0f - 42.5f;
  const float speed = Fraction() * 2.5f + 0.5f;
  const float sy = b.y - 240.0f + Fraction() * 240.0f;
  if (game.effectList->size() >= kSparkCap) return;
  const float degrees = a / kPi * 180.0f;
  if (playerVariant == 1) {
    SpawnBullet(*game.effectList, BULLET_EFFECT_FLASHS, ANIM_EFFECT_FLASHS, xb, sy, degrees, speed);
  } else {
    SpawnBullet(*game.effectList, kEffectSparkA, kAnimSparkA, xa, sy, degrees, speed);
  }
}

// Stops both laser loops, enters the death effect and starts the 84-frame countdown.
void Player::Die() {
  Game& game = Game::Instance();
  StopSound(SOUND_LSRNOISE);
  StopSound(SOUND_LSRNOISE2);
  game.PlaySE(SOUND_DAMAGE);
  SetState(kStateDeadEffect);
  deathCountdown = kDeathFrames;
  for (int32_t k = 0; k < 4; ++k) {
    // Each of the four burst frames starts from -9, 12, 33 or 54 plus a draw below 39. A negative
    // value becomes 1, and anything over 84 is cut to 84: for k = 3 a draw of 38 gives 92, which
    // becomes 84. The countdown fires a burst when it equals one of these.
    int32_t v = -9 + 21 * k + platform::Random() % 39;
    if (v < 0) v = 1;
    deathBurstFrames[k] = std::min(v, kDeathFrames);
  }
  // Debris is spawned only when this frame recorded a hitter, and all eight pieces take the front
  // hitter's heading.
  if (hitters.empty()) return;
  for (int32_t i = 0; i < 8; ++i) {
    const Bullet& by = *hitters.front();
    // A hitter slower than 1 scatters the debris all around; a faster one sends it within ±80
    // degrees of its own heading.
    const float a = by.speed < 1.0f ? by.angle + static_cast<float>(platform::Random() % 360)
                                    : by.angle + static_cast<float>(platform::Random() % 160 - 80);
    const float speed = static_cast<float>(platform::Random() % 25 + 10) / 10.0f;
    std::shared_ptr<Bullet> debris =
        SpawnBullet(*game.effectList, kEffectDeathFlash, kAnimDebris, x, y, a, speed);
    if (debris != nullptr) debris->priority = kDebrisPriority;
  }
}

// Only the normal, preview and hidden states set a colour here. The invincible and bomb states get
// theirs from UpdateState every frame.
void Player::SetState(int32_t s) {
  if (s == kStateNormal || s == kStatePreview) SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  if (s == kStateDeadHidden) SetColor(1.0f, 1.0f, 1.0f, 0.0f);
  state = s;
  frame = 0;
}

void Player::UpdateState() {
  // Flips every two frames: frames 0 and 1 are even, 2 and 3 are not.
  const bool evenPair = (frame / 2) % 2 == 0;
  switch (state) {
    case kStateInvincible:
      if (evenPair) {
        SetColor(0.0f, 0.0f, 0.0f, 0.0f);
      } else {
        SetColor(0.8f, 0.8f, 0.8f, 0.8f);
      }
      if (frame > kInvincibleFrames) SetState(kStateNormal);
      break;
    case kStateBomb:
      if (evenPair) {
        SetColor(0.0f, 0.5f, 0.0f, 0.5f);
      } else {
        SetColor(0.25f, 1.0f, 0.25f, 1.0f);
      }
      if (frame > kBombStateFrames) SetState(kStateNormal);
      break;
    case kStateDeadEffect: UpdateDeathEffect(); break;
    case kStateDeadHidden:
      if (frame <= kHiddenFrames) break;
      // A negative life (only a script makes one) ends the run as 0 does,
      // rather than leaving the player hidden for the rest of the stage.
      if (life > 0) {
        Respawn();
      } else {
        isdead = true;
      }
      break;
    default: break;
  }
}

// Inside the first kCounterBombFrames frames, a bomb press with stock left turns the death into a
// counter-bomb. Stock is set to one, and the normal state comes back.
void Player::UpdateDeathEffect() {
  Game& game = Game::Instance();
  if (deathCountdown > 0) {
    if (Controls().IsPush(kButtonBomb) && frame < kCounterBombFrames && bomb > 0) {
      counterBomb = true;
      bomb = 1;
      SetState(kStateNormal);
      Unlock(kAcvCounterBomb);
    }
    for (const int32_t at : deathBurstFrames) {
      if (deathCountdown == at) SpawnDeathBurst();
    }
    deathCountdown -= 1;
  }
  // Reaching this state with frame at 16 or more means the counter-bomb window has passed, and an
  // active bomb then grants the achievement.
  if (frame >= kCounterBombFrames && !game.bombList->empty()) Unlock(kAcvDeathInBomb);
  if (frame <= kDeathFrames) {
    const float f = static_cast<float>(frame);
    // The colour fades from white. At frame 84 red is 0.75 while green and blue reach 0.
    SetColor(1.0f - f / 336.0f, 1.0f - f / 84.0f, 1.0f - f / 84.0f, 1.0f);
  } else {
    // SpawnDeathFlash moves to the hidden state, so this branch runs only once.
    SpawnDeathFlash();
  }
}

// Spawns fourteen effects spread 360/14 ≈ 25.7 degrees apart. All of them share one offset within
// ±12 by ±10 and one speed from 1.00 to 1.99.
void Player::SpawnDeathBurst() {
  const float ox = static_cast<float>(platform::Random() % 24 - 12);
  const float oy = static_cast<float>(platform::Random() % 20 - 10);
  const float speed = static_cast<float>(platform::Random() % 100 + 100) / 100.0f;
  ActorList& effects = *Game::Instance().effectList;
  for (int32_t i = 0; i < 14; ++i) {
    const float a = static_cast<float>(i) * 360.0f / 14.0f;
    SpawnBullet(effects, kEffectBurst, kAnimBurst, x + ox, y + oy, a, speed);
  }
}

void Player::SpawnDeathFlash() {
  Game& game = Game::Instance();
  SpawnBullet(*game.effectList, kEffectDeathFlash, kAnimDeathFlash, x, y, 0.0f, 0.0f);
  for (int32_t i = 0; i < 7; ++i) {
    const float a = Fraction() * 2.0f * kPi;
    const float speed = Fraction() * 3.0f + 0.5f;
    // a is drawn in radians, 0..2π, and this converts it to degrees, a·180/π.
    SpawnBullet(*game.effectList, kEffectDeathFlash, kAnimDeathFlash, x, y, a / kPi * 0.5f * 360.0f,
                speed);
  }
  SetState(kStateDeadHidden);
  game.PlaySE(SOUND_DEAD1);
  Unlock(kAcvDead);
  int32_t id = 0;
  // Misses are counted only for stage ids 0 to 6.
  if (RecordedStageId(&id)) ++game.stageMisses[id];
}

// A life is taken here on respawn, not at the moment of death.
void Player::Respawn() {
  life -= 1;
  bomb = kRespawnBomb;
  bombFill = 0;
  x = kStartX;
  y = kStartY;
  SetState(kStateInvincible);
  // Each option jumps onto its place in the formation; an actor of another
  // class in the list only moves.
  for (const std::shared_ptr<Bullet>& option : *Game::Instance().optionList) {
    if (option->poolKind == POOL_OPTION) {
      static_cast<Option&>(*option).MoveOntoTarget();
    } else {
      option->Move();
    }
  }
}

void Player::CheckExtend() {
  // Starting at extendCount makes each threshold extend only once. A score that passes both
  // thresholds in one frame extends twice.
  for (int32_t i = std::max(extendCount, 0); i < 2; ++i) {
    if (score >= kExtendScores[i]) {
      ++extendCount;
      Extend();
    }
  }
  if (extendCount > 0) Unlock(kAcvExtended);
  const StageView* view = CurrentStageView();
  // Requires both extends while stage 0 is running.
  if (extendCount > 1 && view != nullptr && view->StageId() == 0) Unlock(kAcvStageOneBancho);
}

void Player::Extend() {
  Game& game = Game::Instance();
  game.PlaySE(SOUND_EXTEND);
  std::shared_ptr<Bullet> notice = SpawnBullet(*game.effectList, BULLET_EFFECT_TEXT,
                                               ANIM_EFFECT_TEXT, 89.0f, 16.0f, 270.0f, 0.0f);
  if (notice != nullptr) {
    notice->flag = 3;
    notice->text = "E X T E N D !";
  }
  // The life goes to the game's current player when there is one, otherwise to this actor.
  Player* current = game.player != nullptr ? game.player.get() : this;
  current->life = WrapAdd(current->life, 1);
}

bool Player::HitEnemyBullets() {
  for (const std::shared_ptr<Bullet>& b : *Game::Instance().enemyBulletList) {
    // Stops at the first bullet that hits, after marking the bullet and the player as hitting each
    // other.
    if (!IsCollisionTarget(*b) || !b->HitTest(this)) continue;
    MarkHit(*b, *this);
    MarkHit(*this, *b);
    if (HasBitCoreTag(*b)) Unlock(kAcvBitCore);
    return true;
  }
  return false;
}

bool Player::HitEnemies() {
  for (const std::shared_ptr<Bullet>& e : *Game::Instance().enemyList) {
    // Enemies whose typeSetting is land never touch the player.
    if (!IsCollisionTarget(*e) || e->typeSetting.land || !e->HitTest(this)) continue;
    MarkHit(*e, *this);
    MarkHit(*this, *e);
    if (e->type == kEnemyIcicle) {
      Unlock(kAcvIcicle);
    } else if (HasBitCoreTag(*e)) {
      Unlock(kAcvBitCore);
    }
    return true;
  }
  return false;
}

bool Player::CollectItems() {
  bool touched = false;
  // An item's effect may spawn into the item list; the walk reaches those too.
  ActorList& items = *Game::Instance().itemList;
  for (auto it = items.begin(); it != items.end(); ++it) {
    Bullet& item = **it;
    if (!IsCollisionTarget(item) || !HitTest(&item)) continue;
    MarkHit(item, *this);
    // Every touched item takes one point of damage in the same pass.
    item.Damage(1);
    MarkHit(*this, item);
    touched = true;
  }
  return touched;
}
