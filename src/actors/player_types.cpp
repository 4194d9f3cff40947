// The two player types: their constants, their volley tables and the volleys
// fired from them, TYPE-B's side lock, and the player sprite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "actors/actor_pool.h"
#include "actors/player.h"
#include "core/buttons.h"
#include "core/game.h"
#include "core/input.h"
#include "core/sound_ids.h"
#include "platform/random.h"

namespace {

constexpr int32_t kTexturePlayer = 9;
constexpr AnimationType kAnimShot = 95;  // the usual graphic; 96..100 the rare ones

constexpr float kCellW = 24.0f;
constexpr float kCellH = 28.0f;

// Which rows of a group apply, by the side direction d of the volley (the
// held direction without slow, the locked side with it).
enum class Side { kAny, kStill, kAside };  // any d, d = 0, d != 0
using enum Side;

// One shot of a volley, placed from the player and turned by the side
// direction d: offset (dx, dy + dyPerSide * d), angle + anglePerSide * d.
struct VolleyShot {
  float dx, dy, angle, speed;
  int32_t dyPerSide = 0;
  int32_t anglePerSide = 0;
};

// One line of a volley table: in option mode `mode` with slow held or not,
// group `group` fires its `count` shots once its counter reaches
// `threshold`, if `side` agrees with d.
struct VolleyRow {
  int32_t mode;
  bool slow;
  int32_t group;
  int32_t threshold;
  Side side;
  int32_t count;
  VolleyShot shots[5];
};

// clang-format off
constexpr VolleyRow kVolleysA[] = {
    {0, false, 0, 5, kAny, 1, {{0, 10, 360, 17}}},
    {0, false, 1, 8, kAny, 2, {{-12, 10, 352, 14}, {12, 10, 368, 14}}},
    {0, true,  0, 5, kAny, 1, {{0, 10, 360, 17}}},
    {0, true,  2, 8, kAny, 2, {{-12, 10, 360, 15}, {12, 10, 360, 15}}},
    {1, false, 0, 5, kAny, 1, {{0, 10, 360, 17}}},
    {1, false, 1, 7, kAny, 2, {{-8, 8, 352, 15}, {8, 8, 368, 15}}},
    {1, false, 2, 9, kAny, 2, {{-12, 10, 345, 11}, {12, 10, 375, 11}}},
    {1, true,  0, 5, kAny, 2, {{-4.5f, 10, 360, 17}, {4.5f, 10, 360, 17}}},
    {1, true,  1, 7, kAny, 2, {{-14, 10, 360.9f, 15}, {14, 10, 359.1f, 15}}},
    {1, true,  2, 9, kAny, 2, {{-23, 10, 362, 11}, {23, 10, 358, 11}}},
};

// The fans: three shots at angle 360 + k * d on a line across it.
constexpr VolleyRow kVolleysB[] = {
    {0, false, 0, 5, kStill, 1, {{0, 10, 360, 17}}},
    {0, false, 0, 5, kAside, 0, {}},
    {0, false, 1, 8, kStill, 2, {{-12, 10, 352, 14}, {12, 10, 368, 14}}},
    {0, false, 1, 8, kAside, 3, {{-22, 10, 360, 14, -13, 30},
                                 {0, 10, 360, 14, 0, 30}, {22, 10, 360, 14, 13, 30}}},
    {0, true,  0, 5, kStill, 1, {{0, 10, 360, 17}}},
    {0, true,  0, 5, kAside, 0, {}},
    {0, true,  2, 8, kAside, 3, {{-15, 10, 360, 14, -9, 30},
                                 {0, 10, 360, 14, 0, 30}, {15, 10, 360, 14, 9, 30}}},
    {0, true,  2, 8, kStill, 2, {{-15, 10, 360, 15}, {15, 10, 360, 15}}},
    {1, false, 0, 5, kAny,   1, {{0, 10, 360, 17}}},
    {1, false, 1, 7, kStill, 2, {{-8, 8, 356, 15}, {8, 8, 364, 15}}},
    {1, false, 1, 7, kAside, 3, {{-20, 10, 360, 14, -12, 33},
                                 {0, 10, 360, 14, 0, 33}, {20, 10, 360, 14, 12, 33}}},
    {1, false, 2, 7, kAny,   2, {{-15, 10, 352, 14}, {15, 10, 368, 14}}},
    {1, true,  0, 5, kStill, 2, {{-4.5f, 10, 360, 17}, {4.5f, 10, 360, 17}}},
    {1, true,  0, 5, kAside, 0, {}},
    {1, true,  1, 7, kAside, 5, {{-12, 10, 360, 14, -8, 33},
                                 {0, 10, 360, 14, 0, 33}, {12, 10, 360, 14, 8, 33},
                                 {-8, 10, 361.9f, 15}, {8, 10, 358.1f, 15}}},
    {1, true,  1, 7, kStill, 2, {{-14, 10, 361.9f, 15}, {14, 10, 358.1f, 15}}},
    {1, true,  2, 9, kAny,   2, {{-23, 10, 364, 11}, {23, 10, 356, 11}}},
};
// clang-format on

bool SideAgrees(Side side, int32_t d) {
  switch (side) {
    case kStill: return d == 0;
    case kAside: return d != 0;
    case kAny: return true;
  }
  return false;
}

// The graphic of this call's shots: a rare one for r in 1..14 of 1..999.
AnimationType DrawShotGraphic() {
  const int32_t r = platform::Random() % 999 + 1;
  if (r < 3) return 96;
  if (r < 6) return 97;
  if (r < 9) return 98;
  if (r < 12) return 99;
  if (r < 15) return 100;
  return kAnimShot;
}

// The volleys of the rows of `table` that apply in this frame; `held` is the
// side direction without slow, `locked` the one with slow.
void FireVolleys(Player& p, std::span<const VolleyRow> table, AnimationType anim, int32_t held,
                 int32_t locked) {
  Game& game = Game::Instance();
  bool centreFired = false;
  const int32_t d = p.slowHeld ? locked : held;
  for (const VolleyRow& row : table) {
    if (row.mode != p.optionMode || row.slow != p.slowHeld || !SideAgrees(row.side, d)) continue;
    int32_t& counter = p.fireCooldown[row.group];
    if (counter < row.threshold) continue;
    for (int32_t i = 0; i < row.count && game.shotList != nullptr; ++i) {
      const VolleyShot& s = row.shots[i];
      const float oy = s.dy + static_cast<float>(s.dyPerSide * d);
      const float angle = s.angle + static_cast<float>(s.anglePerSide * d);
      SpawnShot(*game.shotList, anim, p.x + s.dx, p.y + oy, angle, s.speed);
    }
    counter = 0;
    if (row.group == 0) centreFired = true;
  }
  if (centreFired) game.PlaySE(SOUND_SHOT);
}

// The sprite: `glowAlpha` scales the glow's alpha unless slow is held; `u0`
// is the type's first column in the sheet.
void RenderPlayerSprite(const Player& p, float u0, float glowAlpha) {
  Selene::ISpriteRenderer* sprites = p.spriteRenderer;
  if (sprites == nullptr || !sprites->IsDrawing()) return;
  Selene::ITexture* texture = Game::Instance().textures[kTexturePlayer];
  // std::round takes halves away from zero.
  const Selene::RectF dst{std::round(p.x - 12.0f), std::round(p.y - 14.0f), kCellW, kCellH};
  const float u = static_cast<float>((1 - p.tilt) * 24) + u0;
  const float v = static_cast<float>(((p.frame / 10) % 3) * 28);
  Selene::ColorF glow = p.color;
  glow.a *= p.slowHeld ? 1.0f : glowAlpha;
  const int32_t passes = (p.frame / 4) % 4 + 1;
  for (int32_t i = 0; i < passes; ++i) {
    sprites->DrawSquare(dst, PRIORITY_DEFAULT, glow, {u + 72.0f, v, kCellW, kCellH}, texture, 0, 0,
                        Selene::AB_ADD);
  }
  sprites->DrawSquare(dst, PRIORITY_DEFAULT, p.color, {u, v, kCellW, kCellH}, texture, 0, 0,
                      Selene::AB_BLEND);
}

}  // namespace

PlayerOA::PlayerOA() {
  moveSpeed = 2.8f;
  slowFactor = 0.6f;
  bombSlowFactor = 0.6f;
  optionModeSpeed = 2.1f;
  bombType = BULLET_BOMB;
  playerVariant = 0;
}

void PlayerOA::Render() { RenderPlayerSprite(*this, 0.0f, 0.4f); }

void PlayerOA::Fire() {
  const AnimationType anim = DrawShotGraphic();
  FireVolleys(*this, kVolleysA, anim, 0, 0);
}

PlayerOB::PlayerOB() {
  moveSpeed = 2.3f;
  slowFactor = 0.6f;
  bombSlowFactor = 1.0f;
  optionModeSpeed = 1.95f;
  bombType = BULLET_BOMB2;
  playerVariant = 1;
}

void PlayerOB::Reset() {
  Player::Reset();
  lockedDir = 0;
}

void PlayerOB::Update() {
  Player::Update();
  Input* input = Game::Instance().input;
  if (input == nullptr) {
    lockedDir = 0;
    return;
  }
  if (input->IsPull(kButtonShot) || input->IsFree(kButtonShot)) lockedDir = 0;
  if (input->IsPull(kButtonSlow) || input->IsFree(kButtonSlow)) lockedDir = 0;
}

void PlayerOB::Render() { RenderPlayerSprite(*this, 144.0f, 0.5f); }

void PlayerOB::Fire() {
  const AnimationType anim = DrawShotGraphic();
  Input* input = Game::Instance().input;
  int32_t c = 0;
  if (input != nullptr) {
    if (input->IsHold(kButtonLeft)) c = -1;
    if (input->IsHold(kButtonRight)) c = 1;
    if (input->IsPush(kButtonSlow) && lockedDir == 0 && c != 0) lockedDir = c;
  }
  FireVolleys(*this, kVolleysB, anim, c, lockedDir);
}
