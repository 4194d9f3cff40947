// The actor classes as the scripts see them. Members that do more than read
// or store one field are accessors here; everything else is a plain field.
#include <lua.hpp>

#include "actors/actor_classes.h"
#include "actors/player.h"
#include "api/actor_enums.h"
#include "api/api.h"
#include "script/bind/class.h"

namespace {

using api::AnimationTypeArg;
using api::BulletTypeArg;
using api::PlayerStateArg;
using api::SyncPosModeArg;
using script::bind::Linked;

// Binds the base actor class, which the subclasses in RegisterSubclasses extend. A member pointer
// gives the script direct read and write access to a field. A lambda is used where the field is
// nested in typeSetting or animInfo, where it reaches scripts as one of the numeric enumeration
// types, or where a write goes through a setter.
void RegisterBullet(lua_State* L) {
  using script::bind::Class;
  // "tr" reads through GetTr but writes the raw field. "ishit" is a read-only view of the same
  // field that "hit" can write. "tag" copies the script's string into the stored tag. SpeedChange
  // and AngleChange are each registered twice: the two-argument form takes a target and a count,
  // and the three-argument form also takes a start value.
  Class<Bullet>(L, "Bullet")
      .Property("frame", &Bullet::frame)
      .Property("x", &Bullet::x)
      .Property("y", &Bullet::y)
      .Property("accel", &Bullet::accel)
      .Property("angle", &Bullet::angle)
      .Property("speed", &Bullet::speed)
      .Property("drawAngle", &Bullet::drawAngle)
      .Property("scale", &Bullet::scale)
      .Property("priority", &Bullet::priority)
      .Property("isdead", &Bullet::isdead)
      .Property(
          "tr", [](Bullet& b) { return b.GetTr(); }, [](Bullet& b, bool v) { b.tr = v; })
      .ReadOnly("ishit", [](Bullet& b) { return b.hit; })
      .Property("hit", &Bullet::hit)
      .ReadOnly("bulletHitCount", [](Bullet& b) { return b.GetBulletHitCount(); })
      .Property("explode", &Bullet::explode)
      .Property("filter", &Bullet::filter)
      .Property("noosdead", &Bullet::noosdead)
      .Property("flag", &Bullet::flag)
      .Property("color", &Bullet::color)
      .Property("text", &Bullet::text)
      .Property(
          "parent", [](Bullet& b) { return b.parent; },
          [](Linked<Bullet&> b, Linked<Bullet*> p) { b.get().SetParent(p.get()); })
      .Property(
          "syncParentPos", [](Bullet& b) { return static_cast<SyncPosModeArg>(b.syncParentPos); },
          [](Bullet& b, SyncPosModeArg v) { b.syncParentPos = v; })
      .Property("relx", &Bullet::relx)
      .Property("rely", &Bullet::rely)
      .Property("relr", &Bullet::relr)
      .Property(
          "type", [](Bullet& b) { return static_cast<BulletTypeArg>(b.type); },
          [](Bullet& b, BulletTypeArg v) { b.type = v; })
      .Property(
          "life", [](Bullet& b) { return b.typeSetting.life; },
          [](Bullet& b, int32_t v) { b.typeSetting.life = v; })
      .Property(
          "land", [](Bullet& b) { return b.typeSetting.land; },
          [](Bullet& b, bool v) { b.typeSetting.land = v; })
      .Property(
          "item", [](Bullet& b) { return b.typeSetting.item; },
          [](Bullet& b, int32_t v) { b.typeSetting.item = v; })
      .Property(
          "sitem", [](Bullet& b) { return b.typeSetting.sitem; },
          [](Bullet& b, int32_t v) { b.typeSetting.sitem = v; })
      .Property("animFrame", &Bullet::animFrame)
      .Property(
          "animWait", [](Bullet& b) { return b.animInfo.interval; },
          [](Bullet& b, int32_t v) { b.animInfo.interval = v; })
      .ReadOnly("animType", [](Bullet& b) { return static_cast<AnimationTypeArg>(b.animType); })
      .Property("funcRender", &Bullet::funcRender)
      .Property("funcDead", &Bullet::funcDead)
      .Property("vars", &Bullet::vars)
      .Property("nextupdate", &Bullet::nextupdate)
      .Property(
          "tag", [](Bullet& b) { return b.tag.c_str(); },
          [](Bullet& b, const char* t) { b.tag = t; })
      .Method("RenderActor", [](Bullet& b, int32_t blend) { b.RenderActor(blend); })
      .Method("UpateTrail", [](Bullet& b) { b.UpdateTrail(); })
      .Method("RenderTrail", [](Bullet& b) { b.RenderTrail(); })
      .Method("GetBulletHit", [](Bullet& b, int32_t i) { return b.GetBulletHit(i); })
      .Method("SetColor",
              [](Bullet& b, float r, float g, float bl, float a) { b.SetColor(r, g, bl, a); })
      .Method("Dead", [](Bullet& b) { b.Dead(); })
      .Method("GetAimAngle", [](Bullet& b, float x, float y) { return b.GetAimAngle(x, y); })
      .Method("Damage", [](Bullet& b, int32_t n) { b.Damage(n); })
      .Method("SetAnimation", [](Bullet& b, AnimationTypeArg a) { b.SetAnimation(a); })
      .Method("DoAnimation", [](Bullet& b, bool reverse) { b.DoAnimation(reverse); })
      .Method("StopAnimation", [](Bullet& b) { b.StopAnimation(); })
      .Method("GetChildCount", [](Bullet& b) { return b.GetChildCount(); })
      .Method("GetChild", [](Bullet& b, int32_t i) { return b.GetChild(i); })
      .Method("SetChild",
              [](Linked<Bullet&> b, Linked<Bullet*> c) {
                // SetChild answers false when the link would create a cycle. That becomes a script
                // error with this message instead of a silent no-op. The "parent" setter, by
                // contrast, calls SetParent and ignores any result.
                if (!b.get().SetChild(c.get())) {
                  throw script::Refusal(
                      "SetChild: the link would make a circle (an actor would be its own child "
                      "or descendant)");
                }
              })
      .Method("RemoveChild", [](Bullet& b, int32_t i) { b.RemoveChild(i); })
      .Method("RemoveChildByTag", [](Bullet& b, const char* t) { b.RemoveChildByTag(t); })
      .Method("IsExistChildByTag", [](Bullet& b, const char* t) { return b.IsExistChildByTag(t); })
      .Method("SpeedChange",
              [](Bullet& b, float from, float to, int32_t n) { b.SpeedChange(from, to, n); })
      .Method("SpeedChange", [](Bullet& b, float to, int32_t n) { b.SpeedChange(to, n); })
      .Method("AngleChange",
              [](Bullet& b, float from, float to, int32_t n) { b.AngleChange(from, to, n); })
      .Method("AngleChange", [](Bullet& b, float to, int32_t n) { b.AngleChange(to, n); })
      .Method("IsOutOfScreen", [](Bullet& b) { return b.IsOutOfScreen(); });
}

// Each subclass names Bullet as its base, so it offers all of Bullet's members as well as its own.
// "width" writes through SetWidth rather than the field. Player's AddScore adds through
// AddScoreCapped, and "continued" can only be read.
void RegisterSubclasses(lua_State* L) {
  using script::bind::Class;
  Class<BulletLaser, Bullet>(L, "BulletLaser")
      .Property("laserAngle", &BulletLaser::laserAngle)
      .Property(
          "width", [](BulletLaser& b) { return b.width; },
          [](BulletLaser& b, float w) { b.SetWidth(w); })
      .Property("length", &BulletLaser::length)
      .Property("lifetime", &BulletLaser::lifetime)
      .Method("FadeOut", [](BulletLaser& b) { b.FadeOut(); })
      .Method("SetLaserColor", [](BulletLaser& b, AnimationTypeArg a) { b.SetLaserColor(a); });
  // BulletShot offers only Bullet's members.
  Class<BulletShot, Bullet>(L, "BulletShot");
  Class<Player, Bullet>(L, "Player")
      .Property("life", &Player::life)
      .Property("bomb", &Player::bomb)
      .Property("item", &Player::item)
      .Property("sitem", &Player::sitem)
      .Property("score", &Player::score)
      .ReadOnly("isdying", [](Player& p) { return p.IsDying(); })
      .ReadOnly("state", [](Player& p) { return static_cast<PlayerStateArg>(p.state); })
      .Property("secret", &Player::secret)
      .ReadOnly("continued", &Player::continued)
      .Property("resultstate", &Player::resultstate)
      .Method("AddScore", [](Player& p, int32_t n) { p.AddScoreCapped(n); });
  // Option adds its "no" field and a ChangeMode method taking a number.
  Class<Option, Bullet>(L, "Option")
      .Property("no", &Option::no)
      .Method("ChangeMode", [](Option& o, int32_t n) { o.ChangeMode(n); });
  // Bomb, like BulletShot, adds nothing to Bullet's members.
  Class<Bomb, Bullet>(L, "Bomb");
  // The player types are not bound: they reach scripts as Player.
  script::bind::Subtype<PlayerOA, Player>(L);
  script::bind::Subtype<PlayerOB, Player>(L);
}

}  // namespace

namespace api {

// Bullet must be registered before the subclasses that name it as their base.
void RegisterActorClasses(lua_State* L) {
  RegisterBullet(L);
  RegisterSubclasses(L);
}

}  // namespace api
