// The free functions of the script API with which the pack's scripts fill the
// registries, and the numeric and output helpers.
#include <cstdio>
#include <sstream>
#include <string>

#include "core/registry.h"
#include "script/api.h"
#include "script/bind/overload.h"
#include "script/utility.h"

namespace script {

namespace {

// Stores the script's animation description under animType. SetCollisionRect adds to this same
// stored entry.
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
  // Each call appends one rectangle, so repeated calls for one animType give it several collision
  // boxes.
  AnimationSetting::Instance().Get(animType).collisions.push_back(Selene::RectF{x, y, w, h});
}

void RegisterBulletSetting(int32_t type, const BulletSetting& s) { StoreBulletSetting(type, s); }

void RegisterTextureSetting(int32_t id, const TextureSetting& s) {
  // Only the setting's file name is kept, and a repeated id replaces the earlier name.
  GetTextureSettings()[id] = s.filename;
}

// A repeated id replaces the earlier file.
void RegisterSoundSetting(int32_t id, const char* file) { GetSoundSettings()[id] = file; }

void PrintText(const char* s) {
  std::printf("%s\n", s);
  // Output is flushed at once, so script output appears in order with the program's own standard
  // output.
  std::fflush(stdout);
}

void PrintNumber(float v) {
  std::ostringstream out;
  // The number goes through a stream so it prints in the stream's default format, for example 3
  // rather than printf's 3.000000.
  out << v;
  std::printf("%s\n", out.str().c_str());
  std::fflush(stdout);
}

}  // namespace

void RegisterUtilityFunctions(lua_State* L) {
  using bind::Function;
  Function(L, "RegisterAnimationInfo", &RegisterAnimationInfo);
  Function(L, "SetCollisionRect", &SetCollisionRect);
  Function(L, "RegisterBulletSetting", &RegisterBulletSetting);
  Function(L, "RegisterTextureSetting", &RegisterTextureSetting);
  Function(L, "RegisterSoundSetting", &RegisterSoundSetting);
  Function(L, "GetRatioTextColor", &GetRatioTextColor);
  // Both forms share the name random: random(a, b) calls RandomRange directly, and random(6) runs
  // RandomRange(1, 6).
  Function(L, "random", &RandomRange);
  Function(L, "random", [](int32_t a) { return RandomRange(1, a); });
  // The cast selects the four-float Distance among its overloads, which is needed to take its
  // address.
  Function(L, "Distance", static_cast<float (*)(float, float, float, float)>(&Distance));
  Function(L, "Angle", &Angle);
  // print_ has two forms as well, one taking a string and one taking a number.
  Function(L, "print_", &PrintText);
  Function(L, "print_", &PrintNumber);
  Function(L, "RadianNormalize", &RadianNormalize);
  Function(L, "DegreeNormalize", &DegreeNormalize);
}

}  // namespace script
