/*
 * The start-up registries are function-local statics, created on first use. Lookups go through
 * operator[], so asking for an unknown type inserts a default entry. The file also works out which
 * animation frame a tick shows.
 */
#include "core/registry.h"

#include <climits>

Selene::RectF AnimationInfo::GetFrameRect(int32_t tick) const {
  if (frames <= 0 || interval <= 0) return Selene::RectF{x, y, w, h};
  // `n` is the length of one pass in ticks. It is computed in 64 bits because frames times
  // interval can exceed the int32 range.
  const int64_t n = static_cast<int64_t>(frames) * interval;
  int64_t k;
  if (n <= INT32_MAX) {
    // The common case, in 32-bit divisions (far cheaper than 64-bit ones).
    const int32_t n32 = static_cast<int32_t>(n);
    int32_t t;
    if (loop) {
      t = tick % n32;  // keeps the sign of tick, as the animation ticks expect
    } else {
      // A non-looping animation stays on its last tick once it ends. For example, with frames 4
      // and interval 5, n is 20: tick 30 clamps to 19, which gives k 3, the last frame.
      t = tick >= n32 ? n32 - 1 : (tick < 0 ? 0 : tick);
    }
    k = t / interval;
  } else {
    const int64_t t = loop ? tick % n : (tick < 0 ? 0 : tick);  // every tick lies below n
    k = t / interval;
  }
  // Frame k lies k widths to the right of the first frame. With x 0, w 32 and k 2, the rectangle
  // starts at x 64.
  return Selene::RectF{x + static_cast<float>(k) * w, y, w, h};
}

AnimationSetting& AnimationSetting::Instance() {
  static AnimationSetting instance;
  return instance;
}

void AnimationSetting::Register(int32_t type, const AnimationInfo& info) { map_[type] = info; }

AnimationInfo& AnimationSetting::Get(int32_t type) { return map_[type]; }

BulletSettingMap& GetBulletSettingMap() {
  static BulletSettingMap map;
  return map;
}

std::map<int32_t, std::string>& GetTextureSettings() {
  static std::map<int32_t, std::string> map;
  return map;
}

std::map<int32_t, std::string>& GetSoundSettings() {
  static std::map<int32_t, std::string> map;
  return map;
}

void StoreBulletSetting(int32_t type, const BulletSetting& setting) {
  GetBulletSettingMap()[type] = setting;
}

BulletSetting& LookupBulletSetting(int32_t type) { return GetBulletSettingMap()[type]; }
