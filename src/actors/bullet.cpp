// Construction, Reset, the end-of-frame step, links, hits and death.
#include "actors/bullet.h"

#include <algorithm>
#include <cmath>

#include "actors/actor_call.h"
#include "actors/actor_pool.h"
#include "actors/coroutine.h"
#include "actors/player.h"
#include "actors/scoring.h"
#include "core/game.h"
#include "core/math.h"
#include "core/wrap.h"
#include "platform/random.h"

Bullet::Bullet() = default;

Bullet::~Bullet() = default;

void Bullet::Reset() {
  StopScript();
  frame = 0;
  x = y = accel = angle = speed = drawAngle = 0.0f;
  angleChange = LinearChange{};
  speedChange = LinearChange{};
  priority = PRIORITY_DEFAULT;
  isdead = true;
  tr = hit = updatedThisFrame = explode = filter = noosdead = false;
  scale = 1.0f;
  color = Selene::ColorF{1.0f, 1.0f, 1.0f, 1.0f};
  flashCount = 0;
  flag = 0;
  text.clear();
  relx = rely = relr = 0.0f;
  parent = nullptr;
  syncParentPos = SYNC_FALSE;
  SetType(0);
  SetAnimation(ANIM_NONE);
  funcInit.Reset();
  funcRender.Reset();
  funcDead.Reset();
  vars.Reset();
  nextupdate.clear();
  tag.clear();
  spriteRenderer = Game::Instance().spriteRenderer;
  hitBoxIndices.clear();
  laserHitPoints.clear();
  hitters.clear();
  trail.clear();
  children.clear();
}

Bullet* Bullet::GetChild(int32_t i) const {
  if (i < 0 || i >= GetChildCount()) return nullptr;
  return children[static_cast<size_t>(i)];
}

void Bullet::SetChild(Bullet* c) {
  if (c == nullptr) return;
  children.push_back(c);
  c->SetParent(this);
}

void Bullet::RemoveChild(int32_t i) {
  if (i < 0 || i >= GetChildCount()) return;
  children[static_cast<size_t>(i)]->SetParent(nullptr);
  children.erase(children.begin() + i);
}

void Bullet::RemoveChildByTag(const std::string& t) {
  for (int32_t i = GetChildCount() - 1; i >= 0; --i) {
    if (children[static_cast<size_t>(i)]->tag == t) RemoveChild(i);
  }
}

bool Bullet::IsExistChildByTag(const std::string& t) const {
  return std::any_of(children.begin(), children.end(),
                     [&](const Bullet* c) { return c->tag == t; });
}

Bullet* Bullet::GetBulletHit(int32_t i) const {
  if (i < 0 || i >= GetBulletHitCount()) return nullptr;
  return hitters[static_cast<size_t>(i)];
}

void Bullet::PostUpdate() {
  updatedThisFrame = false;
  if ((type & kTypeEnemy) != 0) SpawnHitSparks();
  if (hit && (type & kTypeEnemy) != 0) PayPointBlank();
  hit = false;
  if (flashCount > 0) --flashCount;
  hitBoxIndices.clear();
  laserHitPoints.clear();
  hitters.clear();
  AdvanceCounters();
}

void Bullet::AdvanceCounters() {
  animFrame = WrapAdd(animFrame, animStep);
  frame = WrapAdd(frame, 1);
}

void Bullet::SpawnHitSparks() {
  Game& game = Game::Instance();
  if (game.effectList->size() >= 128) return;
  if (frame % 4 == 0) {
    const auto bomb = std::find_if(hitters.begin(), hitters.end(),
                                   [](const Bullet* h) { return h->poolKind == POOL_BOMB; });
    if (bomb != hitters.end()) {
      const float sx = x + static_cast<float>(platform::Random() % 32 - 16);
      const float sy = y + static_cast<float>(platform::Random() % 32 - 16);
      const float sa = static_cast<float>((platform::Random() % 2) * 180);
      const float sv = static_cast<float>(platform::Random()) / 32767.0f * 1.5f + 1.0f;
      auto spark =
          SpawnBullet(*game.effectList, BULLET_EFFECT_FLASHS, ANIM_EFFECT_FLASHS, sx, sy, sa, sv);
      if (spark && (*bomb)->type == BULLET_BOMB) spark->color = {0.75f, 1.0f, 0.55f, 1.0f};
    }
  }
  if (frame % 8 == 0) {
    for (const LaserHitPoint& p : laserHitPoints) {
      const float sx = p.x + static_cast<float>(platform::Random() % 40 - 20) / 10.0f;
      const float sy = p.y + static_cast<float>(platform::Random() % 40 - 20) / 10.0f;
      const float sa = static_cast<float>(platform::Random() % 360);
      const float sv = static_cast<float>(platform::Random() % 10) / 10.0f;
      SpawnBullet(*game.effectList, BULLET_EFFECT_FLASH4, ANIM_EFFECT_FLASH4, sx, sy, sa, sv);
    }
  }
}

void Bullet::PayPointBlank() {
  Game& game = Game::Instance();
  Player* player = game.player.get();
  if (player == nullptr) return;
  for (const Bullet* h : hitters) {
    if (h->type != BULLET_SHOT_LASER || h->parent == nullptr) continue;
    const Bullet* option = h->parent;
    for (const int32_t k : hitBoxIndices) {
      if (k < 0 || static_cast<size_t>(k) >= animInfo.collisions.size()) continue;
      const Selene::RectF& box = animInfo.collisions[static_cast<size_t>(k)];
      const float cx = x + box.x;
      const float cy = y + box.y;
      const float d = Distance(cx, cy, option->x, option->y);
      const float r = std::min(box.w, box.h) * 0.5f;
      const int32_t s = player->optionMode == 2 ? 2 : 1;
      const float fs = static_cast<float>(s);
      int32_t points = 0;
      if (d < r + 9.0f * fs) {
        points = 16 / s;
      } else if (d < r + 18.0f * fs) {
        points = 9 / s;
      } else if (d < r + 27.0f * fs) {
        points = 4 / s;
      }
      int32_t n = player->pointBlankCount + points;
      if (n >= 70) {
        const float a = static_cast<float>(platform::Random()) / 32767.0f * 360.0f;
        platform::Random();
        const float ox = static_cast<float>(platform::Random()) / 32767.0f * 16.0f - 8.0f;
        const float oy = static_cast<float>(platform::Random()) / 32767.0f * 13.0f - 6.5f;
        const bool bombActive = !game.bombList->empty();
        const AnimationType anim = bombActive ? ANIM_ITEM_POINT_S2 : ANIM_ITEM_POINT_S;
        auto item = SpawnItem(*game.itemList, BULLET_ITEM_POINT_S, anim, cx + ox, cy + oy, a, 1.7f);
        if (item) {
          if (bombActive) {
            item->flag = 1;
          } else {
            item->flag = (type & kTypeBossMask) == kTypeBossMask ? 2 : 0;
          }
        }
        n = 0;
      }
      player->pointBlankCount = n;
    }
  }
}

void Bullet::Damage(int32_t n) {
  if (frame < 60 && !(x >= 0.0f && x <= 256.0f && y >= 0.0f && y <= 240.0f)) return;
  typeSetting.life = WrapSub(typeSetting.life, n);
  if (typeSetting.life <= 0) Dead();
}

bool Bullet::HitTest(Bullet* other) {
  const float sA = scale;
  const float sB = other->scale;
  const auto& boxesB = other->animInfo.collisions;
  int32_t i = 0;
  for (const Selene::RectF& a : animInfo.collisions) {
    const float aLeft = x + a.x - a.w / 2.0f * sA;
    const float aRight = x + a.x + a.w / 2.0f * sA;
    const float aTop = y + a.y - a.h / 2.0f * sA;
    const float aBottom = y + a.y + a.h / 2.0f * sA;
    int32_t j = 0;
    for (const Selene::RectF& b : boxesB) {
      if (b.w < 0.0f) break;
      if (other->x + b.x + b.w / 2.0f * sB > aLeft && other->x + b.x - b.w / 2.0f * sB < aRight &&
          other->y + b.y + b.h / 2.0f * sB > aTop && other->y + b.y - b.h / 2.0f * sB < aBottom) {
        AddHitIndex(i);
        other->AddHitIndex(j);
        return true;
      }
      ++j;
    }
    ++i;
  }
  return false;
}

void Bullet::Dead() {
  Game& game = Game::Instance();
  const int32_t bombBefore = game.player ? game.player->bomb : 0;
  isdead = true;
  if (hit && (type & kTypeEnemy) != 0) explode = true;
  for (Bullet* c : children) c->SetParent(nullptr);
  StopScript();
  if (funcDead) CallActorFunction(funcDead, this);
  typeSetting.name.clear();
  tag.clear();
  if (explode && game.effectList != nullptr && game.effectList->size() < 128) Explode(x, y);
  if (hit) PayForDeath(*this);
  AnnounceBombReady(bombBefore);
}
