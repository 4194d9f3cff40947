// The free functions of the script API with which the pack's scripts fill the
// registries, and the numeric, achievement, output and actor helpers.
#include <cstdio>
#include <sstream>
#include <string>

#include "actors/bullet.h"
#include "actors/last_created_bullet.h"
#include "api/api.h"
#include "core/game.h"
#include "core/math.h"
#include "core/registry.h"
#include "script/bind/overload.h"

namespace api {

namespace bind = script::bind;

namespace {

// Builds the record from its nine arguments and registers it under animType. SetCollisionRect then
// adds hit rectangles to what is registered there.
void RegisterAnimationInfo(int32_t animType, int32_t texture, int32_t frames, int32_t interval,
                           float x, float y, float w, float h, bool loop) {
  AnimationInfo info;
  info.texture = texture;
  info.frames = frames;
  info.interval = interval;
  info.x = x;
  info.y = y;
  info.w = w;
  info.h = h;
  info.loop = loop;
  AnimationSetting::Instance().Register(animType, info);
}

void SetCollisionRect(int32_t animType, float x, float y, float w, float h) {
  // Each call appends one more rectangle, so calling it again with the same type adds a second
  // rectangle rather than replacing the first.
  AnimationSetting::Instance().Get(animType).collisions.push_back(Selene::RectF{x, y, w, h});
}

void RegisterBulletSetting(int32_t type, const BulletSetting& s) { StoreBulletSetting(type, s); }

void RegisterTextureSetting(int32_t id, const TextureSetting& s) {
  // Only the file name is kept. A second registration under the same id replaces the first.
  GetTextureSettings()[id] = s.filename;
}

void RegisterSoundSetting(int32_t id, const char* file) { GetSoundSettings()[id] = file; }

// Slots outside the table or without a loaded sound are ignored.
void PlaySound(int32_t id) {
  if (Selene::IStaticSound* s = Game::Instance().GetSound(id)) s->Play(0, false);
}

void StopSound(int32_t id) {
  if (Selene::IStaticSound* s = Game::Instance().GetSound(id)) s->Stop(-1);
}

void SquareRequestBlend(float x, float y, float w, float h, int32_t priority,
                        const Selene::ColorF& color, int32_t blend) {
  // With no sprite renderer, nothing is drawn and the call has no other effect.
  if (Selene::ISpriteRenderer* r = Game::Instance().spriteRenderer) {
    r->FillRect(Selene::RectF{x, y, w, h}, priority, color, blend);
  }
}

void SquareRequest(float x, float y, float w, float h, int32_t priority,
                   const Selene::ColorF& color) {
  // The six-argument form draws with AB_BLEND. The seven-argument form, registered under the same
  // name, takes the blend mode explicitly.
  SquareRequestBlend(x, y, w, h, priority, color, Selene::AB_BLEND);
}

// Gives the script API's last created actor, which reaches the script as nil when it is null.
Bullet* LastBullet() { return LastCreatedBullet; }

// The actor itself: it reaches Lua as its own bound class, so a laser offers
// the BulletLaser members.
Bullet* GetBulletLaser(Bullet* b) { return b; }

// A nil actor gives 0 rather than a read through it.
float DistanceBetween(Bullet* a, Bullet* b) {
  if (a == nullptr || b == nullptr) return 0.0f;
  return Distance(a->x, a->y, b->x, b->y);
}

void PrintText(const char* s) {
  std::printf("%s\n", s);
  // The flush makes each line appear at once, even when stdout is buffered.
  std::fflush(stdout);
}

void PrintNumber(float v) {
  // The stream's default formatting is used, six significant digits, so 0.1f prints as "0.1"
  // rather than with printf's six decimal places.
  std::ostringstream out;
  out << v;
  std::printf("%s\n", out.str().c_str());
  std::fflush(stdout);
}

}  // namespace

void RegisterSettingFunctions(lua_State* L) {
  using bind::Function;
  Function(L, "RegisterAnimationInfo", &RegisterAnimationInfo);
  Function(L, "SetCollisionRect", &SetCollisionRect);
  Function(L, "RegisterBulletSetting", &RegisterBulletSetting);
  Function(L, "RegisterTextureSetting", &RegisterTextureSetting);
  Function(L, "RegisterSoundSetting", &RegisterSoundSetting);
}

void RegisterSquareRequest(lua_State* L) {
  bind::Function(L, "SquareRequest", &SquareRequest);
  bind::Function(L, "SquareRequest", &SquareRequestBlend);
}

void RegisterUtilityFunctions(lua_State* L) {
  using bind::Function;
  Function(L, "GetRatioTextColor", &GetRatioTextColor);
  Function(L, "_bullet", &LastBullet);
  Function(L, "GetBulletLaser", &GetBulletLaser);
  Function(L, "PlaySound", &PlaySound);
  Function(L, "StopSound", &StopSound);
  Function(L, "random", &RandomRange);
  // With one argument the range starts at 1, so random(6) equals random(1, 6).
  Function(L, "random", [](int32_t a) { return RandomRange(1, a); });
  Function(L, "Distance", &DistanceBetween);
  // Distance takes either two actors or four coordinates. The cast selects the four-float overload
  // of Distance.
  Function(L, "Distance", static_cast<float (*)(float, float, float, float)>(&Distance));
  Function(L, "Angle", &Angle);
  // The global UnlockAcv is bound directly.
  Function(L, "UnlockAcv", &::UnlockAcv);
  Function(L, "print_", &PrintText);
  Function(L, "print_", &PrintNumber);
  Function(L, "RadianNormalize", &RadianNormalize);
  Function(L, "DegreeNormalize", &DegreeNormalize);
}

}  // namespace api
