// The registry records the scripts build and register: bullet settings,
// texture settings, and the animation record (bound without members).
#include "api/api.h"
#include "core/registry.h"
#include "script/bind/class.h"

namespace api {

namespace bind = script::bind;

// A BulletSetting can be built from six values or from seven, the seventh being the display name.
// Scripts can read life, score, land, name and dispname but cannot change them. The item and sitem
// given to the factory cannot be read back here.
void RegisterRegistryClasses(lua_State* L) {
  using bind::Class;
  Class<BulletSetting>(L, "BulletSetting")
      .Factory([](int32_t life, int32_t score, int32_t item, int32_t sitem, bool land,
                  const char* name) { return BulletSetting(life, score, item, sitem, land, name); })
      .Factory([](int32_t life, int32_t score, int32_t item, int32_t sitem, bool land,
                  const char* name, const char* dispname) {
        return BulletSetting(life, score, item, sitem, land, name, dispname);
      })
      .ReadOnly("life", &BulletSetting::life)
      .ReadOnly("score", &BulletSetting::score)
      .ReadOnly("land", &BulletSetting::land)
      .ReadOnly("name", &BulletSetting::name)
      .ReadOnly("dispname", &BulletSetting::dispname);
  Class<TextureSetting>(L, "TextureSetting")
      .Factory([](const char* filename) {
        TextureSetting s;
        s.filename = filename;
        return s;
      })
      .ReadOnly("filename", &TextureSetting::filename);
}

// With no members bound, scripts can hold and pass an AnimationInfo but cannot read or set its
// fields.
void RegisterAnimationInfoClass(lua_State* L) { bind::Class<AnimationInfo>(L, "AnimationInfo"); }

}  // namespace api
