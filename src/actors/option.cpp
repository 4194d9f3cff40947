// The player's options: formation, weapon modes, firing static lasers and
// their visibility.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "actors/actor_classes.h"
#include "actors/actor_pool.h"
#include "actors/player.h"
#include "core/buttons.h"
#include "core/game.h"
#include "core/input.h"
#include "core/sound_ids.h"
#include "core/stage_view.h"

namespace {

// Compared with the player's state next to Player::kStateDeadHidden; either state makes the
// options invisible.
constexpr int32_t kPlayerStateHidden = 4;
constexpr int32_t kLaserStatic = 1;
constexpr AnimationType kAnimLaserBlue = 710;
constexpr float kLaserSpeed = 10.0f;
constexpr float kLaserWidth = 6.0f;
constexpr float kLaserLength = 1000.0f;
constexpr int32_t kFireInterval = 8;  // frames between firing attempts
constexpr int32_t kShownFrames = 5;   // a hidden option shows this long after a mode change
constexpr float kStep = 4.0f;         // pixels a frame towards the formation point
constexpr int32_t kOptionCount = 4;

// The single-precision constants the formation's phase offsets use.
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kHalfTurn = 3.1415927f;
constexpr float kThreeQuarterTurn = 4.712389f;

// sin of the argument rounded to single precision.
double Sin(double arg) { return std::sin(static_cast<double>(static_cast<float>(arg))); }

// One formation offset in pixels, added to the player's position.
struct Offset {
  float dx, dy;
};

// The offsets from the player without slow, by variant, then mode 0 or 2.
// Mode 0's options 2 and 3 sit on the player.
constexpr Offset kFixed[2][2][kOptionCount] = {
    // TYPE-A
    {{{-16, 4}, {16, 4}, {0, 0}, {0, 0}}, {{-10, -16}, {10, -16}, {-18, 0}, {18, 0}}},
    // TYPE-B
    {{{-22, 6}, {22, 6}, {0, 0}, {0, 0}}, {{-18, 5}, {18, 5}, {-39, 9}, {39, 9}}},
};

// The laser angle of option `no`, or false when it fires none. 360 is
// straight up.
bool LaserAngle(bool typeB, bool slow, int32_t mode, int32_t no, float* angle) {
  // An index outside 0..3 or a mode other than 0 or 2 fires nothing. Mode 1 therefore never fires,
  // and in mode 0 only options 0 and 1 fire.
  if (no < 0 || no >= kOptionCount) return false;
  if (mode == 0 && no >= 2) return false;
  if (mode != 0 && mode != 2) return false;
  // Variant B, and any variant while slow, fires every laser straight up. Only variant A without
  // slow fans its lasers out.
  if (typeB || slow) {
    *angle = 360.0f;
    return true;
  }
  // These angles sit either side of 360. For example, option 2 in mode 2 fires at 345, which is 15
  // degrees off straight up.
  constexpr float kMode0[2] = {348.0f, 372.0f};
  constexpr float kMode2[kOptionCount] = {354.0f, 366.0f, 345.0f, 375.0f};
  *angle = mode == 0 ? kMode0[no] : kMode2[no];
  return true;
}

// A missing player counts as dying, so a caller that gets false here may dereference the pointer.
bool PlayerDying(const Player* player) { return player == nullptr || player->IsDying(); }

// True when the button was pushed this frame or is held; a null input counts as released.
bool Down(Input* in, int32_t button) {
  return in != nullptr && (in->IsPush(button) || in->IsHold(button));
}

// Index walk: a dying child's script may link new children.
void KillChildren(Bullet& option) {
  for (size_t i = 0; i < option.children.size(); ++i) option.children[i]->Dead();
}

// Only stage ids 0 to 6 have a slot in stageAttacked; any other id is ignored.
void MarkStageAttacked() {
  const StageView* view = CurrentStageView();
  if (view == nullptr) return;
  const int32_t id = view->StageId();
  if (id >= 0 && id < 7) Game::Instance().stageAttacked[id] = true;
}

}  // namespace

// After the base reset, the option's own counters, target, slow state, index and mode all go back
// to zero or false.
void Option::Reset() {
  Bullet::Reset();
  fireCount = 0;
  modeFrames = 0;
  no = 0;
  mode = 0;
  targetX = 0.0f;
  targetY = 0.0f;
  slowState = false;
  isdead = false;
  SetAnimation(ANIM_OPTION);
}

// Picks a formation point from the player's position, variant, slow state, mode and this option's
// index, then moves up to kStep pixels towards it. When the player is missing or mode is outside
// 0..2, last frame's target is kept. Mode 1, or an index outside 0..3, targets the player itself.
void Option::Move() {
  const Player* player = Game::Instance().player.get();
  if (player != nullptr && mode >= 0 && mode <= 2) {
    const float px = player->x;
    const float py = player->y;
    targetX = px;
    targetY = py;
    const bool typeB = player->playerVariant == 1;
    const bool inFormation = no >= 0 && no < kOptionCount && mode != 1;
    const double f = static_cast<double>(frame);
    // Slow in mode 2: each option sways sideways on a sine of the frame, at a fixed height above
    // the player.
    if (inFormation && slowState && mode == 2) {
      double s = 0.0;
      if (!typeB) {
        constexpr float kPhase[kOptionCount] = {0.0f, kQuarterTurn, kHalfTurn, kThreeQuarterTurn};
        // The four variant-A options share one sine, a quarter turn apart. At frame 0, option 1
        // sits at px + 16·sin(π/2) = px + 16 and option 2 at about px.
        s = 16.0 * Sin(f / 11.0 + static_cast<double>(kPhase[no]));
        targetY = py - 20.0f;
      } else if (no < 2) {
        s = 9.0 * Sin(f / 15.0);
        targetY = py - 22.0f;
      } else {
        s = 25.0 * Sin(f / 9.0);
        targetY = py - 18.0f;
      }
      // Variant B mirrors the odd options, so the two options of each pair sway against each
      // other.
      if (typeB && no % 2 == 1) s = -s;
      targetX = static_cast<float>(px + s);
    } else if (inFormation && slowState && no < 2) {  // mode 0, slow
      if (!typeB) {
        const double s = 12.0 * Sin(f / 7.0);
        targetX = static_cast<float>(no == 0 ? px - s : px + s);
      } else {
        targetX = px + (no == 0 ? -10.0f : 10.0f);
      }
      targetY = py - 20.0f;
    } else if (inFormation) {
      const Offset o = kFixed[typeB ? 1 : 0][mode == 2 ? 1 : 0][no];
      targetX = px + o.dx;
      targetY = py + o.dy;
    }
  }

  const float dx = x - targetX;
  const float dy = y - targetY;
  const float d2 = dx * dx + dy * dy;
  // Within one step the option lands exactly on the target. This also keeps the division below
  // away from a zero distance.
  if (d2 < kStep * kStep) {
    x = targetX;
    y = targetY;
    return;
  }
  const float d = std::sqrt(d2);
  // The option moves exactly kStep along the line to the target. For example, 8 pixels away on x
  // alone, it moves 4 pixels closer.
  x += (targetX - x) * kStep / d;
  y += (targetY - y) * kStep / d;
}

// Computes the target exactly as Move does, then puts the option on it whatever the distance.
void Option::MoveOntoTarget() {
  Move();
  x = targetX;
  y = targetY;
}

void Option::Update() {
  Game& game = Game::Instance();
  Player* player = game.player.get();
  Input* in = game.input;

  Move();

  // Holding shot fires, except in mode 1. Letting go marks every laser child as fading rather than
  // killing it.
  if (Down(in, kButtonShot)) {
    if (mode != 1) {
      Fire();
      MarkStageAttacked();
    }
  } else {
    for (Bullet* c : children) {
      if (c->poolKind == POOL_LASER) static_cast<BulletLaser*>(c)->fading = true;
    }
  }

  // A change of slow state or of mode kills the lasers. Fire spawns a laser only when the option
  // has no children, so the next one can come at the new angle.
  if (!PlayerDying(player)) {
    if (player->slowHeld != slowState) {
      slowState = player->slowHeld;
      KillChildren(*this);
    }
    if (in != nullptr && in->IsPush(kButtonOption)) {
      // Cycles 0, 1, 2, 0. The player reads optionMode to pick its speed and whether its own shot
      // fires.
      mode = (mode + 1) % 3;
      player->optionMode = mode;
      game.PlaySE(SOUND_OPTION);
      modeFrames = 0;
      KillChildren(*this);
    }
  }

  UpdateChildren();

  // An option that sits on the player (every option in mode 1, options 2 and 3 in mode 0) shows
  // only for kShownFrames frames after a mode change. modeFrames restarts at 0 on each change and
  // rises in PostUpdate.
  const bool sitsOnPlayer = mode == 1 || (mode == 0 && no >= 2);
  if (player != nullptr &&
      (player->state == Player::kStateDeadHidden || player->state == kPlayerStateHidden)) {
    color.a = 0.0f;
  } else if (sitsOnPlayer && modeFrames > kShownFrames) {
    color.a = 0.0f;
  } else {
    color.a = 1.0f;
  }
}

// Both counters rise once per frame, after the option's update has used them.
void Option::PostUpdate() {
  Bullet::PostUpdate();
  ++fireCount;
  ++modeFrames;
}

// Fires at most one laser per option, and only after kFireInterval frames. fireCount restarts even
// when this option fires nothing in its mode, so the wait also covers non-firing options.
void Option::Fire() {
  Game& game = Game::Instance();
  const Player* player = game.player.get();
  if (PlayerDying(player) || fireCount < kFireInterval || !children.empty()) return;
  const bool typeB = player->playerVariant == 1;
  float angle = 0.0f;
  // A failed spawn or a missing shot list leaves the option childless, so it tries again
  // kFireInterval frames later.
  if (LaserAngle(typeB, slowState, mode, no, &angle) && game.shotList != nullptr) {
    std::shared_ptr<BulletLaser> laser =
        SpawnLaser(*game.shotList, BULLET_SHOT_LASER, ANIM_NONE, x, y, angle, kLaserSpeed,
                   kLaserWidth, kLaserLength);
    if (laser) {
      laser->laserMode = kLaserStatic;
      laser->drawAngle = angle;
      if (typeB) laser->SetLaserColor(kAnimLaserBlue);
      SetChild(laser.get());
    }
  }
  fireCount = 0;
}
