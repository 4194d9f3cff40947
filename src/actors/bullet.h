// The actor record: every object that moves or is drawn in a stage is a
// Bullet or one of its subclasses. Most actors are plain Bullets whose
// behaviour comes from the Lua script of their `type`.
//
// Type bits: 0x100 enemy (0x180 boss), 0x200 item, 0x400 effect. Animation
// bits: 0x200 enemy-bullet graphic ((animType & 0x3C0) its colour block),
// (animType & 0x205) == 0x205 a graphic turned to its heading.
//
// Pooled actors are built once and never destroyed during play, so the
// non-owning links (parent, children, hitters) may name a reset actor but
// never freed memory. The actors made outside the pools (the player, the
// player-select previews, the snow effect) can die: their `lifespan` has
// begun, and whoever lets one go ends it and drops every link to it first
// (actors/let_go.h), so that nothing, script or program, reaches it later.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actors/actor_types.h"
#include "core/registry.h"
#include "script/bind/lifespan.h"
#include "script/bind/lua_ref.h"
#include "selene/Selene.h"

class Coroutine;

class Bullet {
 public:
  Bullet();
  virtual ~Bullet();
  Bullet(const Bullet&) = delete;
  Bullet& operator=(const Bullet&) = delete;

  // Virtual operations, in slot order.
  virtual void Reset();
  virtual void Update();
  virtual void Move();
  virtual void StepSpeedChange();
  virtual void StepAngleChange();
  virtual void PostUpdate();
  virtual void Render();
  // The death: stops the script, runs the dead function, explodes and pays.
  // Every call repeats the steps whose conditions still hold, but the dead
  // function never runs again while it is running.
  virtual void Dead();
  // Box against box (collision.h has the rest of the hit tests): the first
  // strictly overlapping pair, this actor's boxes outermost and the other's
  // scanned up to one of negative width, is recorded on both sides. The box
  // sizes are scaled by each actor's `scale`, their offsets are not.
  virtual bool HitTest(Bullet* other);
  virtual bool HitEnemyBullets() { return false; }
  virtual bool HitEnemies() { return false; }
  virtual bool CollectItems() { return false; }
  virtual void SetParent(Bullet* p) { parent = p; }

  // Children: non-owning links; SetChild links both ways. No actor is ever
  // its own child or descendant, since UpdateChildren would never end: a
  // link that would close a circle is refused.
  int32_t GetChildCount() const { return static_cast<int32_t>(children.size()); }
  Bullet* GetChild(int32_t i) const;  // null out of range
  // Null is ignored. False, linking nothing on either side, when `c` is this
  // actor or this actor is reached from `c` through children links.
  bool SetChild(Bullet* c);
  void RemoveChild(int32_t i);  // out of range does nothing
  void RemoveChildByTag(const std::string& t);
  bool IsExistChildByTag(const std::string& t) const;
  void UpdateChildren();

  // Collision marks of this frame.
  void AddHitIndex(int32_t k) { hitBoxIndices.push_back(k); }
  Bullet* GetBulletHit(int32_t i) const;  // null out of range
  int32_t GetBulletHitCount() const { return static_cast<int32_t>(hitters.size()); }

  void SetColor(float r, float g, float b, float a) { color = Selene::ColorF{r, g, b, a}; }

  // Type and script (the type's Lua table: init, update/updatex, render, dead).
  void SetType(BulletType t);
  void SetTypeWithScript(BulletType t, const std::string* func);
  void StartScript(const std::string& func);
  void StepScript();
  // Steps the script to its end, its actor dead (at most kMaxDeadResumes
  // resumes; none once the program is asked to stop), and returns it to the
  // coroutine pool.
  void StopScript();
  // Returns the script to the coroutine pool without resuming it.
  void DropScript() { ReplaceScript(nullptr); }

  // Motion and animation.
  void SpeedChange(float from, float to, int32_t n) { speedChange = {from, to, 0, n}; }
  void SpeedChange(float to, int32_t n) { speedChange = {speed, to, 0, n}; }
  void AngleChange(float from, float to, int32_t n) { angleChange = {from, to, 0, n}; }
  void AngleChange(float to, int32_t n) { angleChange = {angle, to, 0, n}; }
  bool IsOutOfScreen() const;
  float GetAimAngle(float tx, float ty) const;
  void SetAnimation(AnimationType a);
  void DoAnimation(bool reverse) { animStep = reverse ? -1 : 1; }
  void StopAnimation() { animStep = 0; }

  // Drawing.
  void RenderActor(int32_t blend);
  void RenderGlow();
  void UpdateTrail();
  void RenderTrail();

  // Takes n hit points (a young actor, under 60 frames, only on the play
  // field); `Dead` at zero or below, whether or not the actor is dead already.
  // The hit points wrap, as every integer a script can set does.
  void Damage(int32_t n);

  // The last step of every PostUpdate: `animFrame` += `animStep` and
  // `frame` += 1, wrapping.
  void AdvanceCounters();

  // Script-facing accessors whose reads or writes do more than one field.
  bool GetTr() const { return tr || animType == ANIM_NONE; }

  // Fields, in declaration order.
  int32_t frame = 0;
  float x = 0.0f, y = 0.0f;
  float accel = 0.0f;
  float angle = 0.0f;
  LinearChange angleChange;
  float speed = 0.0f;
  LinearChange speedChange;
  float drawAngle = 0.0f;
  float scale = 1.0f;
  int32_t priority = PRIORITY_DEFAULT;
  bool isdead = true;
  bool tr = false;
  bool hit = false;
  bool updatedThisFrame = false;
  bool explode = false;
  bool filter = false;
  bool noosdead = false;
  int32_t flashCount = 0;
  int32_t flag = 0;
  Selene::ColorF color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string text;
  Bullet* parent = nullptr;
  int32_t syncParentPos = SYNC_FALSE;
  float relx = 0.0f, rely = 0.0f, relr = 0.0f;
  int32_t poolKind = POOL_BULLET;
  BulletType type = 0;
  BulletSetting typeSetting{0, 0, 0, 1, false, "", ""};
  int32_t animFrame = 0;
  int32_t animStep = 0;
  AnimationType animType = ANIM_NONE;
  AnimationInfo animInfo;
  std::shared_ptr<Coroutine> updateScript;
  script::bind::LuaRef funcInit;
  script::bind::LuaRef funcRender;
  script::bind::LuaRef funcDead;
  script::bind::LuaRef vars;
  std::string nextupdate;
  std::string tag;
  Selene::ISpriteRenderer* spriteRenderer = nullptr;
  std::vector<int32_t> hitBoxIndices;
  std::vector<LaserHitPoint> laserHitPoints;
  std::vector<Bullet*> hitters;
  std::vector<TrailPoint> trail;  // at most kTrailLength, oldest first
  std::vector<Bullet*> children;

  // Never begins for pooled actors (script/bind/lifespan.h).
  script::bind::Lifespan lifespan;

  static constexpr size_t kTrailLength = 8;
  static constexpr int32_t kMaxDeadResumes = 1000;

 private:
  // Puts `co` in place of the update script, returning an unfinished old one
  // to the pool.
  void ReplaceScript(std::shared_ptr<Coroutine> co);
  // Whether `a` is this actor or is reached from it through children links,
  // whatever the entries name (dead or reset actors too).
  bool Reaches(const Bullet* a) const;
  // Effects of PostUpdate that only enemies have.
  void SpawnHitSparks();
  void PayPointBlank();

  bool deadFunctionRunning_ = false;  // funcDead is on the stack
};
