// The screens' tests run their scripts on a bare host with the player's
// classes only, without members: enough for a run's start to publish the new
// player as the global `player`.
#include "actors/player.h"
#include "script/bind/class.h"
#include "stage_scene_fixture.h"

namespace {

void RegisterPlayerClasses(lua_State* L) {
  script::bind::Class<Bullet>(L, "Bullet");
  script::bind::Class<Player, Bullet>(L, "Player");
  script::bind::Subtype<PlayerOA, Player>(L);
  script::bind::Subtype<PlayerOB, Player>(L);
}

}  // namespace

script::ApiHooks TestScriptApi() {
  script::ApiHooks hooks;
  hooks.registerApi = &RegisterPlayerClasses;
  return hooks;
}
