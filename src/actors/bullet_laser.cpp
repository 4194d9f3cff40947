// The laser's frame (growth, fade, outline), its hit tests against boxes and
// against other lasers, its damage to enemies, and its drawing with quads.
//
// Every sine and cosine is taken in double precision of a single-precision
// angle and rounded to single precision before use; directions are
// (sin a, -cos a), 0 degrees pointing up.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "actors/actor_classes.h"
#include "actors/collision.h"
#include "actors/player.h"
#include "core/game.h"
#include "core/math.h"

using Selene::Point2DF;

namespace {

// Refilled every frame in kLaser1 and kLaserStatic, so damage below this in one frame never ends
// those lasers through Dead.
constexpr int32_t kFullLife = 6553500;
constexpr int32_t kDamage = 60;
constexpr int32_t kDamageTypeB = 90;
constexpr int32_t kNoHitBelowFade = 15;  // fade frames left under which nothing is hit
constexpr float kHeadLength = 24.0f;
constexpr float kHitWidthFactor = 0.6f;
constexpr float kBoxSlack = 0.1f;  // a crossing this far outside a box still counts
constexpr float kFullAlpha = 0.68f;
constexpr float kStaticBodyTop = 33.0f;  // the static beam's rows in the texture
constexpr float kStaticBodyHeight = 6.0f;

// The four corners of a fresh laser: a one-pixel square off the play field.
constexpr BulletLaser::Quad kOffField{
    {{-91.0f, -90.0f}, {-91.0f, -91.0f}, {-90.0f, -90.0f}, {-90.0f, -91.0f}}};

// The edges of an outline the laser-against-laser test walks, by corner: the
// two long edges, the far end and the diagonal from corner 2 to corner 1 (not
// the base edge).
constexpr std::pair<int, int> kLaserEdges[] = {{0, 1}, {1, 3}, {3, 2}, {2, 1}};

// Example: 0 degrees gives (0, -1), up; 90 gives (1, 0), right; -90 gives (-1, 0).
Point2DF Direction(float degrees) {
  const double a = static_cast<double>(ToRadians(degrees));
  return {static_cast<float>(std::sin(a)), -static_cast<float>(std::cos(a))};
}

Point2DF Along(Point2DF p, Point2DF d, float n) { return {p.x + n * d.x, p.y + n * d.y}; }

Selene::ITexture* Texture(int32_t slot) {
  // Out-of-range slots yield a null texture.
  if (slot < 0 || slot >= kTextureSlots) return nullptr;
  return Game::Instance().textures[slot];
}

// The option's lasers stop once their player starts dying.
bool PlayerDying() {
  const Player* player = Game::Instance().player.get();
  return player != nullptr && player->IsDying();
}

}  // namespace

void BulletLaser::Reset() {
  Bullet::Reset();
  typeSetting.life = kFullLife;
  UseColorCell(0);
  laserMode = kLaser1;
  laserAngle = 0.0f;
  bodyQuad = headQuad = hitQuad = kOffField;
  width = baseWidth = length = curLength = 0.0f;
  lastParentX = lastParentY = parentMoveX = parentMoveY = 0.0f;
  fadeCount = kFadeFrames;
  fading = false;
  // Only positive values count down (PostUpdate), so -1 never reaches 0 and never starts a fade on
  // its own.
  lifetime = -1;
  const Player* player = Game::Instance().player.get();
  // Chosen from the player of the moment the laser is reset; a later change of variant does not
  // affect it.
  damagePerHit = player != nullptr && player->playerVariant == 1 ? kDamageTypeB : kDamage;
  nearestHitX = nearestHitY = 0.0f;
  hasNearestHit = false;
}

void BulletLaser::SetParent(Bullet* p) {
  parent = p;
  if (p != nullptr) {
    // Starting from the parent's current position makes the first followParent move zero instead
    // of a jump.
    lastParentX = p->x;
    lastParentY = p->y;
  }
}

void BulletLaser::Update() {
  StepScript();
  // The script may have killed the laser; nothing else runs then.
  if (isdead) return;
  StepSpeedChange();

  auto followParent = [this] {
    parentMoveX = parent->x - lastParentX;
    parentMoveY = parent->y - lastParentY;
    lastParentX = parent->x;
    lastParentY = parent->y;
  };
  switch (laserMode) {
    case kLaser1:
      typeSetting.life = kFullLife;
      if (length > curLength) {
        // Growth overshoot snaps to length + 0.5, so the next frame takes the else branch.
        // Example: length 100, curLength 96, speed 8 gives 104, which becomes 100.5.
        curLength += speed;
        if (curLength > length) curLength = length + 0.5f;
        if (parent != nullptr) followParent();
      } else {
        parentMoveX = parentMoveY = 0.0f;
        // Fully grown, the beam moves on its own and no longer follows the parent.
        Move();
      }
      if (lifetime == 0) fading = true;
      break;
    case kLaserStatic:
      // Grows without bound; BuildOutline clamps the drawn length and PostUpdate cuts it back to
      // the nearest hit.
      curLength += speed;
      typeSetting.life = kFullLife;
      if (parent != nullptr) {
        followParent();
        if (parent->poolKind == POOL_OPTION && PlayerDying()) fading = true;
      } else {
        fading = true;
      }
      if (lifetime == 0) fading = true;
      break;
    case kLaserSprite:
      curLength = length;
      Move();
      break;
    default: break;
  }

  if ((laserMode == kLaser1 || laserMode == kLaserStatic) && fading) {
    // Width shrinks by baseWidth/kFadeFrames per frame from full. On the kFadeFrames+1-th fading
    // frame width reaches 0, fadeCount goes to -1, and Dead is called.
    const int32_t t = fadeCount;
    width = baseWidth * static_cast<float>(t) / static_cast<float>(kFadeFrames);
    fadeCount = t - 1;
    if (fadeCount < 0) {
      Dead();
      return;
    }
  }

  // The parent's movement this frame is carried onto the base after the laser's own motion.
  x += parentMoveX;
  y += parentMoveY;
  laserAngle = drawAngle;
  if (IsOutOfScreen() && !noosdead) {
    Dead();
    return;
  }
  BuildOutline();
  UpdateChildren();
}

void BulletLaser::BuildOutline() {
  // `width` is the distance from the centre line to each long edge. Example: angle 0, base (100,
  // 200), width 4, l 50 gives corners 0 (96, 200), 2 (104, 200), 1 (96, 150) and 3 (104, 150).
  const float l = std::min(curLength, length);
  const Point2DF d = Direction(laserAngle);
  const Point2DF p = Direction(laserAngle - 90.0f);
  const Point2DF base{x, y};
  auto strip = [&](float w, Quad& q) {
    q[0] = Along(base, p, w);
    q[2] = Along(base, p, -w);
    q[1] = Along(q[0], d, l);
    q[3] = Along(q[2], d, l);
  };
  strip(width, bodyQuad);
  // The hit strip is 0.6 of the drawn width except for sprite lasers. The head extends kHeadLength
  // beyond the far end.
  strip(laserMode == kLaserSprite ? width : kHitWidthFactor * width, hitQuad);
  headQuad[0] = bodyQuad[1];
  headQuad[2] = bodyQuad[3];
  headQuad[1] = Along(headQuad[0], d, kHeadLength);
  headQuad[3] = Along(headQuad[2], d, kHeadLength);
}

void BulletLaser::PostUpdate() {
  // The beam is cut back to the nearest hit minus speed, so the next Update's growth by speed puts
  // its end on that point. Example: hit 80 from the base, speed 8, gives curLength 72; the next
  // frame it reaches 80.
  if (laserMode == kLaserStatic && hasNearestHit) {
    const float d = Distance(x, y, nearestHitX, nearestHitY) - speed;
    if (curLength > d) curLength = d;
  }
  if (laserMode == kLaserSprite) {
    // Sprite lasers take the common end-of-frame step.
    Bullet::PostUpdate();
    return;
  }
  hit = false;
  // Laser-against-laser hits add box marks every frame; cleared here so they
  // do not pile up over the laser's life.
  hitBoxIndices.clear();
  laserHitPoints.clear();
  hitters.clear();
  nearestHitX = nearestHitY = kNoHit;
  hasNearestHit = false;
  if (lifetime > 0) --lifetime;
  AdvanceCounters();
}

void BulletLaser::RecordHit(Point2DF p) {
  // Only static beams keep a nearest point. Of equal distances the earlier is kept.
  if (laserMode != kLaserStatic) return;
  if (hasNearestHit && !(Distance(x, y, p.x, p.y) < Distance(x, y, nearestHitX, nearestHitY))) {
    return;
  }
  nearestHitX = p.x;
  nearestHitY = p.y;
  hasNearestHit = true;
}

bool BulletLaser::HitTest(Bullet* other) {
  // A fading laser stops hitting once fewer than kNoHitBelowFade fade frames remain.
  if (fadeCount < kNoHitBelowFade) return false;
  if (other->poolKind == POOL_LASER) return HitLaser(static_cast<BulletLaser&>(*other));

  const size_t before = other->hitBoxIndices.size();
  // HitQuad appends the box marks. Only marks it added this call, from `before` on, are examined
  // for crossing points.
  if (!HitQuad(*other, hitQuad)) return false;
  const auto& boxes = other->animInfo.collisions;
  for (size_t i = before; i < other->hitBoxIndices.size(); ++i) {
    const int32_t k = other->hitBoxIndices[i];
    if (k < 0 || static_cast<size_t>(k) >= boxes.size()) continue;
    const Selene::RectF& box = boxes[static_cast<size_t>(k)];
    // Boxes here are not scaled by the other actor's `scale`.
    const float cx = other->x + box.x;
    const float cy = other->y + box.y;
    const float left = cx - box.w / 2.0f;
    const float right = cx + box.w / 2.0f;
    const float top = cy - box.h / 2.0f;
    const float bottom = cy + box.h / 2.0f;
    const std::pair<Point2DF, Point2DF> sides[] = {{{left, top}, {left, bottom}},
                                                   {{right, top}, {right, bottom}},
                                                   {{left, top}, {right, top}},
                                                   {{left, bottom}, {right, bottom}}};
    for (const auto& [a, b] :
         {std::pair{hitQuad[0], hitQuad[1]}, std::pair{hitQuad[2], hitQuad[3]}}) {
      for (const auto& [s, e] : sides) {
        // Each long edge is crossed with each box side. A point LineIntersection returns is kept
        // only inside the box widened by kBoxSlack, and it feeds the hit sparks and the static
        // beam's trim.
        const std::optional<Point2DF> p = LineIntersection(a, b, s, e);
        if (!p || p->x < left - kBoxSlack || p->x > right + kBoxSlack || p->y < top - kBoxSlack ||
            p->y > bottom + kBoxSlack) {
          continue;
        }
        other->laserHitPoints.push_back({p->x, p->y});
        RecordHit(*p);
      }
    }
  }
  // True whenever HitQuad hits, even if no crossing point was kept.
  return true;
}

bool BulletLaser::HitLaser(BulletLaser& other) {
  bool found = false;
  // Every listed edge of the other outline is tested against every listed edge of this one, 16
  // pairs. Each crossing is recorded on both lasers, and box index 0 is marked once per side if
  // any were found.
  for (const auto& [i, j] : kLaserEdges) {
    const Point2DF a = other.hitQuad[i];
    const Point2DF b = other.hitQuad[j];
    for (const auto& [m, n] : kLaserEdges) {
      const Point2DF c = hitQuad[m];
      const Point2DF d = hitQuad[n];
      if (!SegmentsCross(a, b, c, d)) continue;
      const std::optional<Point2DF> p = LineIntersection(a, b, c, d);
      if (!p) continue;
      other.laserHitPoints.push_back({p->x, p->y});
      other.RecordHit(*p);
      RecordHit(*p);
      found = true;
    }
  }
  if (!found) return false;
  other.AddHitIndex(0);
  AddHitIndex(0);
  return true;
}

bool BulletLaser::HitEnemies() {
  ActorList* enemies = Game::Instance().enemyList;
  if (enemies == nullptr) return false;
  bool any = false;
  // Appends made by a dying enemy's script land behind the walk and are
  // tested too; nothing is removed during the pass.
  for (const std::shared_ptr<Bullet>& e : *enemies) {
    // Every enemy hit takes damagePerHit, and the hit is marked on both sides.
    if (!IsCollisionTarget(*e) || !HitTest(e.get())) continue;
    MarkHit(*this, *e);
    MarkHit(*e, *this);
    e->Damage(damagePerHit);
    any = true;
  }
  return any;
}

void BulletLaser::DrawQuad(const Quad& q, const Selene::RectF& src, Selene::ITexture* texture,
                           const Selene::ColorF& c, int32_t blend) {
  // Far end at the source's top, base at its bottom.
  const Point2DF corners[4] = {q[1], q[3], q[0], q[2]};
  const Selene::ColorF colors[4] = {c, c, c, c};
  spriteRenderer->DrawQuad(corners, priority, colors, src, texture, 1, 0, blend);
}

void BulletLaser::Render() {
  if (spriteRenderer == nullptr || !spriteRenderer->IsDrawing()) return;
  if (laserMode == kLaserSprite) {
    // Product taken in 64 bits so large values cannot overflow. Nothing is drawn unless both
    // frames and interval give a positive product.
    if (static_cast<int64_t>(animInfo.frames) * animInfo.interval <= 0) return;
    DrawQuad(bodyQuad, animInfo.GetFrameRect(animFrame), Texture(animInfo.texture),
             {1.0f, 1.0f, 1.0f, color.a}, Selene::AB_BLEND);
    return;
  }
  if (laserMode != kLaser1 && laserMode != kLaserStatic) return;
  // 1 to 4 additive passes, changing every two frames: frames 0-1 draw 1, 2-3 draw 2, 6-7 draw 4,
  // then 8 draws 1 again.
  const int32_t passes = (frame / 2) % 4 + 1;
  // Not fading gives 0.68. Fading gives color.a/2 times fadeCount/kFadeFrames; c then multiplies
  // by color.a again.
  const float f = fadeCount >= kFadeFrames
                      ? kFullAlpha
                      : color.a * 0.5f * static_cast<float>(fadeCount) / kFadeFrames;
  const Selene::ColorF c{1.0f, 1.0f, 1.0f, color.a * f};
  Selene::ITexture* texture = Texture(TEXTURE_EXPLOSION);
  const bool isStatic = laserMode == kLaserStatic;
  const Selene::RectF body =
      isStatic ? Selene::RectF{headRect.x, kStaticBodyTop, headRect.w, kStaticBodyHeight}
               : bodyRect;
  for (int32_t i = 0; i < passes; ++i) DrawQuad(bodyQuad, body, texture, c, Selene::AB_ADD);
  if (!isStatic) return;
  for (int32_t i = 0; i < passes; ++i) DrawQuad(headQuad, headRect, texture, c, Selene::AB_ADD);
  // Equals width times 4.32. Example: width 5 gives a 21.6-pixel square centred on the base.
  const float s = width * 1.2f / 5.0f * 0.9f * 20.0f;
  const Selene::RectF glow{x - s / 2.0f, y - s / 2.0f, s, s};
  for (int32_t i = 0; i < passes; ++i) {
    spriteRenderer->DrawSquare(glow, priority, c, glowRect, texture, 1, 0, Selene::AB_ADD);
  }
}
