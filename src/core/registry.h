// The registries the pack's scripts fill at start-up: actor types (bullet
// settings), texture and sound file names, and animations. They live for the
// whole program and are never cleared.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "selene/Selene.h"

// One actor type.
struct BulletSetting {
  int32_t life = 0;
  int32_t score = 0;
  int32_t item = 0;
  int32_t sitem = 1;
  bool land = false;
  std::string name;      // the Lua table of the type's scripts
  std::string dispname;  // "" when not given

  BulletSetting() = default;
  BulletSetting(int32_t life_, int32_t score_, int32_t item_, int32_t sitem_, bool land_,
                std::string name_, std::string dispname_ = std::string())
      : life(life_),
        score(score_),
        item(item_),
        sitem(sitem_),
        land(land_),
        name(std::move(name_)),
        dispname(std::move(dispname_)) {}
};

// A texture registration made by a script: file name and slot id.
struct TextureSetting {
  std::string filename;
  int32_t id = 0;
};

// One animation type: frames side by side to the right of the first one.
struct AnimationInfo {
  int32_t texture = 0;
  float x = 0.0f, y = 0.0f;
  float w = 1.0f, h = 1.0f;
  int32_t frames = -1;
  int32_t interval = 0;
  bool loop = true;
  std::vector<Selene::RectF> collisions;  // hit boxes

  // The source rectangle shown at `tick`. An animation without positive
  // frames and interval shows its first frame rectangle.
  Selene::RectF GetFrameRect(int32_t tick) const;
};

class AnimationSetting {
 public:
  static AnimationSetting& Instance();
  virtual ~AnimationSetting() = default;

  void Register(int32_t type, const AnimationInfo& info);
  // The entry of `type`, created with defaults when it is not registered.
  AnimationInfo& Get(int32_t type);
  const std::map<int32_t, AnimationInfo>& all() const { return map_; }

 private:
  AnimationSetting() = default;
  std::map<int32_t, AnimationInfo> map_;
};

using BulletSettingMap = std::map<int32_t, BulletSetting>;

BulletSettingMap& GetBulletSettingMap();
std::map<int32_t, std::string>& GetTextureSettings();
std::map<int32_t, std::string>& GetSoundSettings();

// Copies every field of `setting` into the entry of `type`.
void StoreBulletSetting(int32_t type, const BulletSetting& setting);
// The entry of `type`; an unregistered type gets life 0, score 0, item 0,
// sitem 1, not land, empty names.
BulletSetting& LookupBulletSetting(int32_t type);

// File names of the six music slots.
inline constexpr const char* kMusicFiles[6] = {"hoozuki_rc2.ogg", "bgm2.ogg", "bgm3_2.ogg",
                                               "bgm3_1.ogg",      "bgm4.ogg", "bgmED.ogg"};
inline constexpr int32_t kTextureSlots = 16;
inline constexpr int32_t kSoundSlots = 32;
inline constexpr int32_t kMusicSlots = 6;
