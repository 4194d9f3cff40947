// Construction, Reset, links, hits and damage.
#include "actors/bullet.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "core/game.h"
#include "core/wrap.h"

Bullet::Bullet() = default;

Bullet::~Bullet() = default;

// The script is stopped before any field is cleared, so whatever it runs on its way to the end
// still sees the actor as it was; the renderer is then read again from Game, so a reset actor
// draws with the game's current renderer.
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

// Refuses when `c` already reaches this actor. Example: A has child B; B->SetChild(A) asks
// A->Reaches(B), which is true, so nothing is linked and false is returned.
bool Bullet::SetChild(Bullet* c) {
  if (c == nullptr) return true;
  if (c->Reaches(this)) return false;
  children.push_back(c);
  c->SetParent(this);
  return true;
}

bool Bullet::Reaches(const Bullet* a) const {
  if (a == this) return true;
  if (children.empty()) return false;
  // Each actor is walked once, so the walk ends whatever the entries name.
  std::vector<const Bullet*> pending{this};
  std::unordered_set<const Bullet*> seen{this};
  // Iterative depth-first walk. `seen` admits each actor once, so shared or circular entries are
  // expanded only a single time. Null entries are never expanded.
  while (!pending.empty()) {
    const Bullet* b = pending.back();
    pending.pop_back();
    for (const Bullet* c : b->children) {
      if (c == a) return true;
      if (c != nullptr && seen.insert(c).second) pending.push_back(c);
    }
  }
  return false;
}

void Bullet::RemoveChild(int32_t i) {
  if (i < 0 || i >= GetChildCount()) return;
  // The child is unlinked before the erase, and erasing moves every later child down one index.
  children[static_cast<size_t>(i)]->SetParent(nullptr);
  children.erase(children.begin() + i);
}

void Bullet::RemoveChildByTag(const std::string& t) {
  // Walks backwards so that an erase only shifts entries already visited. Example: tags [t, t] at
  // 0 and 1; a forward walk would remove 0, move the second one to 0 and then skip it.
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

void Bullet::AdvanceCounters() {
  animFrame = WrapAdd(animFrame, animStep);
  frame = WrapAdd(frame, 1);
}

void Bullet::Damage(int32_t n) {
  // Example: at frame 30 and x = -10 the hit is ignored; from frame 60 on, damage lands wherever
  // the actor is.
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
    // Box centre is the actor position plus the box offset; only the half extents are scaled.
    // Example: x 100, box x 4, w 10, scale 2 gives left 94 and right 114.
    const float aLeft = x + a.x - a.w / 2.0f * sA;
    const float aRight = x + a.x + a.w / 2.0f * sA;
    const float aTop = y + a.y - a.h / 2.0f * sA;
    const float aBottom = y + a.y + a.h / 2.0f * sA;
    int32_t j = 0;
    for (const Selene::RectF& b : boxesB) {
      // A box of negative width ends the other actor's list.
      if (b.w < 0.0f) break;
      // Strict comparisons, so boxes that only touch edges do not hit. Returning at the first pair
      // marks at most one box on each side per call.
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
