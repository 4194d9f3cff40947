// Drawing an actor through the sprite renderer: the watched actor's marker,
// its animation frame with the damage flash, the side-panel displays, the glow
// under enemy bullets and the trail of shots.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "actors/actor_call.h"
#include "actors/player.h"
#include "core/game.h"
#include "core/math.h"
#include "core/sprite_text.h"
#include "core/stage_view.h"

namespace {

constexpr float kTargetWidth = 320.0f;  // the picture every frame is drawn into
// From the sixth life on the icons shrink and stand closer together.
constexpr float kSmallIconScale = 0.85f;
constexpr int32_t kSmallIconX = 264;
constexpr int32_t kSmallIconStep = 10;

float Nearest(float v) { return std::round(v); }  // halves away from zero
bool HasFrames(const AnimationInfo& info) {
  return static_cast<int64_t>(info.frames) * info.interval > 0;
}
// Whether the actor's draws can show; false also without a renderer.
bool Drawing(const Bullet& actor) {
  return actor.spriteRenderer != nullptr && actor.spriteRenderer->IsDrawing();
}
Selene::ITexture* Texture(int32_t slot) {
  if (slot < 0 || slot >= kTextureSlots) return nullptr;
  return Game::Instance().textures[slot];
}

// How many of the small life icons can show: the row runs off the right edge
// of the target after a few, and the icons beyond it are not drawn, so a
// cheated life count costs no more than the icons that show. An icon counts
// while a corner of it, however it is turned, can reach into the target.
int32_t SmallLifeIconsInTarget(const AnimationInfo& info) {
  // The farthest a corner lies from the icon's centre, and a pixel for the
  // rounding of its place; a size that is no number counts as far.
  constexpr float kFar = 1.0e6f;
  float reach = (std::fabs(info.w) + std::fabs(info.h)) * kSmallIconScale * 0.5f + 1.0f;
  if (!(reach < kFar)) reach = kFar;
  return static_cast<int32_t>((kTargetWidth + reach - kSmallIconX) / kSmallIconStep) + 1;
}

// The side-panel effects and the score texts, which Render draws its own way.
bool HasBuiltInDisplay(int32_t type) {
  switch (type) {
    case BULLET_EFFECT_LIFE:
    case BULLET_EFFECT_BOMBGAUGE:
    case BULLET_EFFECT_LIFEGAUGE:
    case BULLET_EFFECT_PLAYERRATIOTEXT:
    case BULLET_EFFECT_RATIOTEXT: return true;
    default: return false;
  }
}

// A translucent green box the size of the actor's registered animation,
// under the actor the running stage watches. The caller checks that the
// actor's draws can show.
void RenderWatchMarker(const Bullet& actor) {
  const StageView* view = CurrentStageView();
  if (view == nullptr || view->WatchedActor() != &actor) return;
  const auto& anims = AnimationSetting::Instance().all();
  const auto it = anims.find(actor.animType);
  if (it == anims.end()) return;
  const float w = it->second.w;
  const float h = it->second.h;
  actor.spriteRenderer->FillRect({actor.x - w / 2.0f, actor.y - h / 2.0f, w, h}, PRIORITY_DEFAULT,
                                 {0.0f, 1.0f, 0.0f, 0.5f}, Selene::AB_BLEND);
}

}  // namespace

void Bullet::Render() {
  const bool drawing = Drawing(*this);
  if (drawing) RenderWatchMarker(*this);
  if (funcRender) {
    CallActorFunction(funcRender, this);
    return;
  }
  if (!HasBuiltInDisplay(type)) {
    if (drawing) RenderActor(Selene::AB_BLEND);
    return;
  }
  Game& game = Game::Instance();
  Player* player = game.player.get();
  switch (type) {
    case BULLET_EFFECT_LIFE: {
      if (player == nullptr) return;
      const int32_t n = player->life;
      const int32_t shown = n > 5 ? std::min(n, SmallLifeIconsInTarget(animInfo)) : n;
      for (int32_t i = 0; i < shown; ++i) {
        if (n < 5) {
          x = static_cast<float>(270 + 12 * i);
        } else if (n == 5) {
          x = static_cast<float>(265 + 12 * i);
        } else {
          filter = true;
          scale = kSmallIconScale;
          x = static_cast<float>(kSmallIconX + kSmallIconStep * i);
        }
        RenderActor(Selene::AB_BLEND);
      }
      x = 0.0f;
      scale = 1.0f;
      filter = false;
      return;
    }
    case BULLET_EFFECT_BOMBGAUGE: {
      if (player == nullptr || !HasFrames(animInfo) || !drawing) return;
      const int32_t b = player->bomb;
      if (b < 1 || b > 255) return;
      const int32_t width = b * 41 / 256 + 1;
      spriteRenderer->DrawSquareRotate(
          {267.0f, std::trunc(y), static_cast<float>(width), std::trunc(animInfo.h)}, priority,
          color, animInfo.GetFrameRect(animFrame), Texture(animInfo.texture), filter ? 1 : 0, 0,
          Selene::AB_BLEND, ToRadians(drawAngle), {0.0f, 0.0f});
      return;
    }
    case BULLET_EFFECT_LIFEGAUGE: {
      if (parent == nullptr) return;
      const int32_t full = LookupBulletSetting(parent->type).life;
      if (full != 0 && HasFrames(animInfo) && drawing) {
        // In 64 bits: a boss life times 67 passes 32 bits from about 32 million.
        int64_t life = parent->typeSetting.life;
        if (frame < 100) life = int64_t{full} * frame / 100;
        const int64_t width = life * 67 / full;
        spriteRenderer->DrawSquareRotate(
            {4.0f, 2.0f, static_cast<float>(width), std::trunc(animInfo.h)}, priority, color,
            animInfo.GetFrameRect(animFrame), Texture(animInfo.texture), filter ? 1 : 0, 0,
            Selene::AB_BLEND, ToRadians(drawAngle), {0.0f, 0.0f});
      }
      if (game.spriteText != nullptr) {
        game.spriteText->size = 1;
        game.spriteText->Render(parent->typeSetting.dispname, 75.0f, 1.0f,
                                {1.0f, 1.0f, 1.0f, 1.0f});
      }
      return;
    }
    case BULLET_EFFECT_PLAYERRATIOTEXT:
    case BULLET_EFFECT_RATIOTEXT: {
      SpriteText* st = game.spriteText;
      if (st == nullptr) return;
      const int32_t oldPriority = st->priority;
      st->size = flag >= 56 ? 2 : 1;
      st->priority = PRIORITY_DEFAULT;
      st->Render(text, x, y, color);
      st->size = 1;
      st->priority = oldPriority;
      return;
    }
  }
}

void Bullet::RenderActor(int32_t blend) {
  if (!HasFrames(animInfo) || !Drawing(*this)) return;
  Selene::ColorF c = color;
  if (flashCount > 0) {
    if ((flashCount / 2) % 2 == 1) {
      c = {1.0f, 0.0f, 0.0f, color.a};
    } else {
      c = {1.0f, 1.0f, 1.0f, color.a};
    }
  }
  const float w = animInfo.w * scale;
  const float h = animInfo.h * scale;
  const Selene::RectF dst{Nearest(x - w / 2.0f), Nearest(y - h / 2.0f), std::trunc(w),
                          std::trunc(h)};
  spriteRenderer->DrawSquareRotate(dst, priority, c, animInfo.GetFrameRect(animFrame),
                                   Texture(animInfo.texture), filter ? 1 : 0, 0, blend,
                                   ToRadians(drawAngle), {0.0f, 0.0f});
}

void Bullet::RenderGlow() {
  int32_t k = animType & 0x20F;
  if ((k & 0x207) == 0x207) k -= 2;
  if ((k & 0x20A) == 0x20A) k -= 8;
  if (k - 0x200 < 0 || k - 0x200 > 5) return;
  // The look-up registers the glow animation when nothing has, drawn or not.
  const AnimationInfo& gi = AnimationSetting::Instance().Get(k + 0x200);
  if (!HasFrames(gi) || !Drawing(*this)) return;
  const float gw = gi.w * 1.2f;
  const float gh = gi.h * 1.2f;
  const Selene::RectF dst{x - gw / 2.0f, y - gh / 2.0f, gw, gh};
  Selene::ColorF c{1.0f, 1.0f, 1.0f, 0.0f};
  switch (animType & 0x3C0) {
    case 576: c = {0.8f, 0.8f, 0.0f, 0.0f}; break;
    case 640: c = {1.0f, 0.1f, 0.1f, 0.0f}; break;
    case 704: c = {0.1f, 0.1f, 1.0f, 0.0f}; break;
    case 768: c = {0.9f, 0.1f, 0.8f, 0.0f}; break;
    case 832: c = {0.0f, 0.75f, 0.0f, 0.0f}; break;
    default: break;
  }
  c.a = static_cast<float>((frame / 2) % 3 + 1) * 0.05f + 0.25f;
  const Selene::RectF src = gi.GetFrameRect(animFrame);
  for (int i = 0; i < 2; ++i) {
    spriteRenderer->DrawSquareRotate(dst, priority, c, src, Texture(TEXTURE_EXPLOSION), 1, 0,
                                     Selene::AB_ADD, ToRadians(drawAngle), {0.0f, 0.0f});
  }
}

void Bullet::UpdateTrail() {
  if (trail.size() >= kTrailLength) trail.erase(trail.begin());
  trail.push_back({x, y, drawAngle, scale});
}

void Bullet::RenderTrail() {
  if (!HasFrames(animInfo) || !Drawing(*this)) return;
  const float w = animInfo.w * scale;
  const float h = animInfo.h * scale;
  const float iw = std::trunc(w);
  const float ih = std::trunc(h);
  const Selene::RectF src = animInfo.GetFrameRect(animFrame);
  for (size_t i = trail.size(); i-- > 1;) {
    const TrailPoint& p = trail[i];
    const Selene::RectF dst{Nearest(p.x - w / 2.0f), Nearest(p.y - h / 2.0f), iw, ih};
    const float alpha = static_cast<float>(i) / 7.0f * 0.5f;
    spriteRenderer->DrawSquareRotate(dst, priority, {1.0f, 0.5f, 0.5f, alpha}, src,
                                     Texture(animInfo.texture), 1, 0, Selene::AB_BLEND,
                                     ToRadians(drawAngle), {0.0f, 0.0f});
  }
}
