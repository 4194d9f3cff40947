// The death spawns and the pay of kills, erased bullets and collected items.
#include "actors/scoring.h"

#include <algorithm>
#include <memory>
#include <string>

#include "actors/actor_pool.h"
#include "actors/player.h"
#include "core/achievement.h"
#include "core/game.h"
#include "core/sound_ids.h"
#include "core/stage_view.h"
#include "core/wrap.h"
#include "platform/random.h"
#include "script/bind/lua_ref.h"
#include "script/bind/number.h"
#include "script/script.h"

namespace {

// Enemy types that never leave counterfire on death (see KillEnemy).
constexpr BulletType kEnemyS2Y2 = 283;
constexpr BulletType kEnemyS2B4 = 296;
constexpr BulletType kEnemyDwelay1 = 305;
constexpr BulletType kItemPoint = 513;
constexpr BulletType kItemBackground = 516;
constexpr BulletType kItemExtend = 517;
constexpr Acv kAcvExtendItem{16};
constexpr BulletType kEffectFlash2 = 1030;
constexpr BulletType kEffectVanish = 1051;
constexpr BulletType kEffectFireP2 = 1056;
constexpr BulletType kEffectBombReady = 1058;

constexpr AnimationType kAnimItemPoint = 61;
constexpr AnimationType kAnimFlash2 = 69;
constexpr AnimationType kAnimVanishYellow = 82;
constexpr AnimationType kAnimVanishRed = 83;
constexpr AnimationType kAnimVanishBlue = 84;
constexpr AnimationType kAnimVanishPurple = 85;
constexpr AnimationType kAnimVanishGreen = 86;
constexpr AnimationType kAnimVanishWhite = 87;
constexpr AnimationType kAnimSecretFirst = 4112;
constexpr AnimationType kAnimDango = 4128;

// The ratio and the bomb gauge both top out through AddCapped.
constexpr int32_t kRatioMax = 64;
constexpr int32_t kBombMax = 256;

// A draw scaled to [0, 1], in double; callers round their results to single
// precision.
double Unit() { return static_cast<double>(platform::Random()) / 32767.0; }

// Adds `n` to a gauge that tops out at `max`; values already above stay at max.
int32_t AddCapped(int32_t value, int32_t n, int32_t max) {
  // Compares before adding, so a value near max never overflows: with max 256 and n 5, 250 gives
  // 255, and 252 gives 256.
  return value >= max - n ? max : value + n;
}

// A new Lua table {value} for an actor's `vars`.
script::bind::LuaRef TableOf(int64_t value) {
  lua_State* L = script::Script::Instance().state();
  // Without a Lua state the actor gets an empty reference instead of a table.
  if (L == nullptr) return {};
  const double v = static_cast<double>(value);
  return script::bind::NumberTable(L, {&v, 1});
}

// A kill counts as a bomb kill if any actor that hit it is one of the two bomb types.
bool IsBombKill(const Bullet& actor) {
  return std::any_of(actor.hitters.begin(), actor.hitters.end(), [](const Bullet* h) {
    return h->type == BULLET_BOMB || h->type == BULLET_BOMB2;
  });
}

void PayScore(Player* player, int32_t value, int32_t ratio) {
  // The product is taken in 64 bits so a large score times the ratio cannot overflow before
  // AddScoreCapped caps it.
  if (player != nullptr) player->AddScoreCapped(static_cast<int64_t>(value) * ratio);
}

void QueuePopup(int32_t value, float x, float y, float angle, float speed, BulletType type) {
  // Popups are only queued here; the spawning happens wherever scorePopups is drained.
  Game::Instance().scorePopups.push_back(ScorePopupRequest{value, x, y, angle, speed, type});
}

void RaiseRatio(int32_t n) {
  Game& game = Game::Instance();
  game.ratio = AddCapped(game.ratio, n, kRatioMax);
}

void KillEnemy(Bullet& enemy) {
  Game& game = Game::Instance();
  Player* player = game.player.get();
  // The ratio is read once up front, so a bomb kill is paid at the old ratio and only raises it
  // afterwards: score 100 at ratio 3 adds 300 and shows a popup of 3.
  const int32_t r = game.ratio;
  const bool bombKill = IsBombKill(enemy);
  const BulletSetting& ts = enemy.typeSetting;
  PayScore(player, ts.score, r);
  if (r > 1) QueuePopup(r, enemy.x, enemy.y, 270.0f, 0.0f, BULLET_EFFECT_RATIOTEXT);
  // Boss text needs every bit of kTypeBossMask set, not just one.
  if ((enemy.type & kTypeBossMask) == kTypeBossMask) {
    CreateScoreText(enemy.x, enemy.y, ts.score, r);
  }
  PutItems(enemy.x, enemy.y, ts.item);
  // Without a player the small-item count uses option mode 0.
  const int32_t optionMode = player != nullptr ? player->optionMode : 0;
  const int32_t count = SmallItemCount(enemy.frame, ts.sitem, optionMode, bombKill);
  if (count > 0) PutSmallItems(enemy.x, enemy.y, count, bombKill);
  // On rank 1 every enemy except the three listed types leaves an invisible script bullet running
  // "counterfire", given the enemy's item count as vars[1].
  if (game.rank == 1 && enemy.type != kEnemyS2Y2 && enemy.type != kEnemyS2B4 &&
      enemy.type != kEnemyDwelay1 && game.enemyList != nullptr) {
    auto shooter = SpawnScriptBullet(*game.enemyList, BULLET_ENEMY_FLAG, ANIM_NONE, "counterfire",
                                     enemy.x, enemy.y, 0.0f, 0.0f);
    if (shooter) shooter->vars = TableOf(ts.item);
  }
  // Bomb kills raise the ratio by 2 and erased bullets by 1, both capped at 64.
  if (bombKill) RaiseRatio(2);
}

void EraseEnemyBullet(Bullet& bullet) {
  Game& game = Game::Instance();
  const int32_t r = game.ratio;
  const bool bombKill = IsBombKill(bullet);
  // Each erased bullet pays 50 times the ratio; its popup drifts along the bullet's angle at a
  // fifth of its speed.
  PayScore(game.player.get(), 50, r);
  if (r > 1) {
    QueuePopup(r, bullet.x, bullet.y, bullet.angle, bullet.speed / 5.0f, BULLET_EFFECT_RATIOTEXT);
  }
  if (bombKill) RaiseRatio(1);
  SpawnVanishEffect(bullet, 3);
}

void FindSecret(Bullet& item, Player& player) {
  Game& game = Game::Instance();
  player.secret = WrapAdd(player.secret, 1);
  if (StageView* stage = CurrentStageView()) {
    // When the stage's own secret tally reaches 6, that stage's achievement unlocks; on stage 2 a
    // run total of 18 unlocks one more.
    if (stage->AddSecret() == 6) {
      switch (stage->StageId()) {
        case 0: UnlockAcv(Acv{17}); break;
        case 1: UnlockAcv(Acv{18}); break;
        case 2:
          UnlockAcv(Acv{19});
          if (player.secret == 18) UnlockAcv(Acv{20});
          break;
        default: break;
      }
    }
  }
  game.PlaySE(SOUND_DECIDE);
  player.bomb = AddCapped(player.bomb, 64, kBombMax);
  // Computed after the increment: the third secret pays 2000 and its text reads "500*4".
  const int64_t bonus = SecretBonus(player.secret);
  player.AddScoreCapped(bonus);
  if (game.effectList != nullptr) {
    auto text = SpawnBullet(*game.effectList, BULLET_EFFECT_TEXT, ANIM_EFFECT_TEXT, item.x, item.y,
                            270.0f, 0.5f);
    if (text) {
      text->flag = 4;
      text->text = "500*" + std::to_string(bonus / 500);
      text->vars = TableOf(bonus);
    }
  }
  UnlockAcv(Acv{15});
}

void CollectItem(Bullet& item) {
  Game& game = Game::Instance();
  Player* player = game.player.get();
  if (player == nullptr) return;
  const int32_t r = game.ratio;
  if (item.type == BULLET_ITEM_POINT_S) {
    PayScore(player, game.point, r);
    if (r > 1) {
      const int32_t f = item.frame;
      // Scatters the ratio popup near the player by the item's frame: frame 7 gives 49 % 6 = 1, so
      // ox = -14; at x = 100 the 700 % 5 = 0 gives oy = 8.
      const int32_t ox = 6 * (WrapMul(f, f) % 6) - 20;
      const int32_t oy = 3 * (WrapMul(script::TruncateToInt(player->x), f) % 5) + 8;
      QueuePopup(r, player->x + static_cast<float>(ox), player->y + static_cast<float>(oy), 270.0f,
                 1.2f, BULLET_EFFECT_PLAYERRATIOTEXT);
    }
  } else {
    PayScore(player, item.typeSetting.score, r);
  }

  if (item.type == kItemPoint && item.animType != kAnimDango) {
    // The small-item value grows by the truncated ratio / 7.1 + 3: 3 at ratio 1, 12 at ratio 64.
    game.point = WrapAdd(game.point, static_cast<int32_t>(static_cast<float>(r) / 7.1f + 3.0f));
    player->item = WrapAdd(player->item, 1);
  } else if (item.type == BULLET_ITEM_POINT_S) {
    player->sitem = WrapAdd(player->sitem, 1);
    int32_t fill = 0;
    // Gauge fill by flag: 10 for flags 0 and 4, 2 for flag 2, nothing for others, including the
    // flag 1 that PutSmallItems gives bomb-born items; any bomb on screen also zeroes it.
    if (item.flag == 0 || item.flag == 4) {
      fill = 10;
    } else if (item.flag == 2) {
      fill = 2;
    }
    if (game.bombList != nullptr && !game.bombList->empty()) fill = 0;
    player->bombFill += fill;
    // Ten full-value items (or fifty flag 2 items) add 5 to the gauge; the fill resets to 0,
    // dropping any excess.
    if (player->bombFill >= 100) {
      player->bomb = AddCapped(player->bomb, 5, kBombMax);
      player->bombFill = 0;
    }
  } else if (item.type == kItemBackground || item.animType == kAnimDango) {
    // Only animations from kAnimSecretFirst up are secrets; the dango animation qualifies on its
    // own.
    if (item.animType >= kAnimSecretFirst) FindSecret(item, *player);
  } else if (item.type == kItemExtend) {
    player->Extend();
    UnlockAcv(kAcvExtendItem);
  }
}

}  // namespace

void Explode(float x, float y) {
  Game& game = Game::Instance();
  game.PlaySE(SOUND_DEAD1);
  if (game.effectList == nullptr) return;
  SpawnBullet(*game.effectList, kEffectFireP2, kAnimFlash2, x, y, 0.0f, 0.0f);
  // Assuming Random is non-negative, four to seven sparks, each at a random angle and a speed from
  // 0.5 to 3.5.
  const int32_t count = platform::Random() % 4 + 4;
  for (int32_t i = 0; i < count; ++i) {
    const auto angle = static_cast<float>(Unit() * 360.0);
    const auto speed = static_cast<float>(Unit() * 3.0 + 0.5);
    SpawnBullet(*game.effectList, kEffectFlash2, kAnimFlash2, x, y, angle, speed);
  }
}

void PutItems(float x, float y, int32_t n) {
  Game& game = Game::Instance();
  if (game.itemList == nullptr) return;
  for (int32_t i = 0; i < n; ++i) {
    // Angles from -30 to 30 degrees, speeds from 0.8 to 1.2, with the float constants widened so
    // the result matches single-precision values.
    const auto angle = static_cast<float>(Unit() * 180.0 / 3.0 - 30.0);
    const auto speed = static_cast<float>(Unit() * double{0.4f} + double{0.8f});
    SpawnBullet(*game.itemList, kItemPoint, kAnimItemPoint, x, y, angle, speed);
  }
}

void PutSmallItems(float x, float y, int32_t n, bool fromBomb) {
  Game& game = Game::Instance();
  if (game.itemList == nullptr) return;
  for (int32_t i = 0; i < n; ++i) {
    const auto angle = static_cast<float>(Unit() * 360.0);
    const auto speed = static_cast<float>(Unit() * 3.0 + 0.5);
    auto item = SpawnItem(*game.itemList, BULLET_ITEM_POINT_S,
                          fromBomb ? ANIM_ITEM_POINT_S2 : ANIM_ITEM_POINT_S, x, y, angle, speed);
    // Bomb-born small items get the second animation and flag 1, which earns no gauge fill when
    // collected.
    if (item && fromBomb) item->flag = 1;
  }
}

void CreateScoreText(float x, float y, int32_t value, int32_t mult) {
  Game& game = Game::Instance();
  if (game.effectList == nullptr) return;
  auto text =
      SpawnBullet(*game.effectList, BULLET_EFFECT_TEXT, ANIM_EFFECT_TEXT, x, y, 270.0f, 0.125f);
  if (!text) return;
  text->flag = 1;
  text->text = "+" + std::to_string(value);
  // The multiplier appears only above 1: value 300 at ratio 4 reads "+300*4".
  if (mult > 1) text->text += "*" + std::to_string(mult);
}

void SpawnVanishEffect(const Bullet& b, int32_t flag) {
  Game& game = Game::Instance();
  AnimationType anim = kAnimVanishWhite;
  // The colour comes from bits 6 to 9 of the animation type; any value outside the five listed
  // cases falls back to white.
  switch (b.animType & 0x3C0) {
    case 576: anim = kAnimVanishYellow; break;
    case 640: anim = kAnimVanishRed; break;
    case 704: anim = kAnimVanishBlue; break;
    case 768: anim = kAnimVanishPurple; break;
    case 832: anim = kAnimVanishGreen; break;
    default: break;
  }
  if (game.effectList != nullptr) {
    auto effect = SpawnBullet(*game.effectList, kEffectVanish, anim, b.x, b.y, b.angle,
                              static_cast<float>(b.speed / 1.5));
    if (effect) effect->flag = flag;
  }
  UnlockAcv(Acv{36});
}

void PayForDeath(Bullet& actor) {
  // Tests run in order, so an enemy-typed actor pays as an enemy even without an animation, and an
  // actor with no animation pays nothing unless it is an enemy.
  if ((actor.type & kTypeEnemy) != 0) {
    KillEnemy(actor);
  } else if (actor.animType == ANIM_NONE) {
    return;
  } else if ((actor.animType & 0x200) != 0) {
    EraseEnemyBullet(actor);
  } else if ((actor.type & kTypeItem) != 0) {
    CollectItem(actor);
  }
}

void AnnounceBombReady(int32_t bombBefore) {
  Game& game = Game::Instance();
  Player* player = game.player.get();
  // Only the step from an empty gauge (bombBefore 0) to a positive one announces readiness.
  if (player == nullptr || bombBefore != 0 || player->bomb <= 0) return;
  game.PlaySE(SOUND_BOMBRDY);
  if (game.effectList == nullptr) return;
  SpawnBullet(*game.effectList, kEffectBombReady, kAnimVanishGreen, player->x, player->y, 0.0f,
              0.0f);
}

// With frame 100 and sitem 10 in mode 0 this gives 32 / (10 + 2) = 2; in mode 1 without a bomb, 36
// / (50 / 10 + 2) = 5. A frame of 0 gives 16.
int32_t SmallItemCount(int32_t frame, int32_t sitem, int32_t optionMode, bool bombKill) {
  int32_t n = frame;
  int32_t k = 32;
  if (optionMode == 1 && !bombKill) {
    n /= 2;
    k = 36;
  }
  if (sitem == 0) return 0;
  const int32_t divisor = WrapAdd(WrapDiv(n, sitem), 2);
  // The divisor is zero only when n / sitem is -2, as with a negative frame or sitem.
  if (divisor == 0) return 0;
  return k / divisor;
}

int64_t SecretBonus(int32_t secret) {
  // Doubles per secret from 500 for the first, clamped so that 17 or more pays 32768000.
  const int32_t s = std::clamp(secret, 1, 17);
  return (int64_t{1} << (s - 1)) * 500;
}
