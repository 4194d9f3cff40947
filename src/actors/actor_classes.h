// The pooled actor subclasses and the snow effect: their class tags and the
// fields the scripts and the other actors reach. Their own per-frame
// behaviour is built on these records.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "actors/bullet.h"
#include "core/wrap.h"

// The player's ordinary shot: flies straight leaving a trail, hits the first
// enemy it touches for a damage that falls with its age, and dies with a
// spark and a hit sound (one every 4 frames at most).
class BulletShot : public Bullet {
 public:
  BulletShot() { poolKind = POOL_SHOT; }

  // Bullet::Reset, drawn filtered.
  void Reset() override;
  // The trail point, then Bullet::Update; drawn along its heading.
  void Update() override;
  // Clears this frame's marks and ages the shot; no damage flash or sparks.
  void PostUpdate() override;
  // The trail and the shot; TYPE-B's shots from 48 pixels lower in the
  // texture.
  void Render() override;
  // After a hit (`hit`): the hit sound, the shot's fading copy and, on even
  // frames, two sparks (eight draws). Then Bullet::Dead.
  void Dead() override;
  // Damages the first live, touchable enemy in list order that the shot
  // touches: 600, 25 less a frame of age, at least 100; marks both and
  // dies. Runs on a shot that died earlier in the frame as well.
  bool HitEnemies() override;
};

// A beam: a strip from its base (the actor's position) along `laserAngle`,
// tested against other actors by its outline instead of hit boxes.
// kLaser1 grows to `length` and then travels as a whole; kLaserStatic rides on
// its parent, grows without end and is cut back each frame to the nearest
// thing it touched; kLaserSprite is a moving sprite stretched over the outline.
// The first two fade out over 31 frames and hit nothing in the second half of
// the fade; they refill their life every frame.
class BulletLaser : public Bullet {
 public:
  using Quad = std::array<Selene::Point2DF, 4>;

  static constexpr int32_t kLaser1 = 0;
  static constexpr int32_t kLaserStatic = 1;
  static constexpr int32_t kLaserSprite = 2;
  static constexpr int32_t kFadeFrames = 30;
  static constexpr float kNoHit = 99999.0f;

  BulletLaser() { poolKind = POOL_LASER; }

  // Bullet::Reset, then the laser's own fields: the red texture cells (the
  // animation type stays the reset's), the quads on a one-pixel square off
  // the field, a full fade count, damage 60 a frame (90 for the TYPE-B
  // player).
  void Reset() override;
  // Script, growth or motion by mode, the fade, the parent's movement, death
  // off screen (unless `noosdead`), the outline, the children.
  void Update() override;
  // A static laser is cut back to its nearest hit less its speed. Sprite
  // lasers then take Bullet::PostUpdate; the others clear the frame's marks
  // and their nearest hit and count `lifetime` down.
  void PostUpdate() override;
  // Quads from the outline: sprite lasers their animation frame, the others
  // additive passes of the beam (and for static lasers the head and the glow
  // at the base).
  void Render() override;
  // This laser's outline against `other`'s hit boxes, or against its outline
  // when it is a laser; records where the edges crossed and, for a static
  // laser, the hit nearest its base. No hit once the fade is half through.
  bool HitTest(Bullet* other) override;
  // Every touched enemy takes `damagePerHit`; the beam pierces.
  bool HitEnemies() override;
  // Also takes the parent's position as the last one, so the first update
  // adds no movement.
  void SetParent(Bullet* p) override;

  void FadeOut() { fading = true; }
  // Texture rectangles and animation type of the colour of `key`.
  void SetLaserColor(AnimationType key);
  // The script-facing width: both the drawn width and the one fading starts from.
  void SetWidth(float w) {
    width = w;
    baseWidth = w;
  }

  Selene::RectF glowRect, bodyRect, headRect;
  int32_t laserMode = kLaser1;
  float laserAngle = 0.0f;
  Quad bodyQuad{};  // corners 0 and 2 at the base, 1 and 3 at the far end
  Quad headQuad{};  // the static laser's 24-pixel cap beyond the far end
  Quad hitQuad{};   // the collision outline, narrower than the body
  float width = 0.0f;
  float baseWidth = 0.0f;
  float length = 0.0f;
  float curLength = 0.0f;
  float lastParentX = 0.0f, lastParentY = 0.0f;
  float parentMoveX = 0.0f, parentMoveY = 0.0f;
  int32_t fadeCount = kFadeFrames;
  bool fading = false;
  int32_t lifetime = -1;
  int32_t damagePerHit = 60;
  float nearestHitX = 0.0f, nearestHitY = 0.0f;
  bool hasNearestHit = false;

 private:
  void BuildOutline();
  // The glow, body and head rectangles of colour cell `cell` (0 red).
  void UseColorCell(int32_t cell);
  // Keeps `p` as the nearest hit when it is the first of the frame or
  // strictly nearer to the base; static lasers only.
  void RecordHit(Selene::Point2DF p);
  bool HitLaser(BulletLaser& other);
  void DrawQuad(const Quad& q, const Selene::RectF& src, Selene::ITexture* texture,
                const Selene::ColorF& c, int32_t blend);
};

// A dropped item: pops out along its launch direction while slowing to a
// stop (untouchable meanwhile), then homes on the player with a growing speed
// until collected; once the player starts dying (or with no player at all) it
// falls off the screen.
class BulletItem : public Bullet {
 public:
  BulletItem() {
    poolKind = POOL_ITEM;
    tr = true;
  }

  // Bullet::Reset, then popping out, untouchable, at the first homing speed.
  void Reset() override;
  // The item's own step for its phase, then Bullet::Update. Runs once a frame:
  // a second call in the same frame (the item being some actor's child as
  // well) does nothing.
  void Update() override;

  static constexpr int32_t kPhasePopOut = 0;
  static constexpr int32_t kPhaseHoming = 1;
  static constexpr int32_t kPhaseFalling = 2;

  int32_t itemPhase = kPhasePopOut;
  float popSpeed = 0.0f;     // launch speed, taken in the first two frames
  float homingSpeed = 3.0f;  // pixels a frame towards the player
};

// One snow flake; `phase` drives its wobble and twinkle and counts up a frame.
struct SnowFlake {
  float x = 0.0f;
  float y = 0.0f;
  float size = 1.0f;  // 1, 2 or 3
  int32_t phase = 1;  // 1..254 when made
};

// The snow of the snowy stages: a field of flakes that fall and drift,
// twinkle, are renewed at the top once they leave the bottom, and thin out
// one renewed flake a frame while more than `flakeCap` exist. Runs no script
// and has no collision.
class BulletEffectSnow : public Bullet {
 public:
  // Made outside the pools: its lifespan begins here (let_go.h).
  BulletEffectSnow() {
    poolKind = POOL_SNOW;
    lifespan.Begin();
  }

  // Bullet::Reset, no flakes, the default cap, wave size and timer, and the
  // flake sprite's animation.
  void Reset() override;
  // A wave every 41 updates while fewer than `flakeCap` flakes exist, then
  // every flake falls, or is renewed once below the screen.
  void Update() override;
  // Ages the actor only.
  void PostUpdate() override { frame = WrapAdd(frame, 1); }
  // Each flake, additive, behind everything else.
  void Render() override;
  // A flake at a random spot in the top 40 rows: four draws of the game
  // generator (x, y, size, phase).
  void AddFlake();

  // A wave stops adding at this many flakes, whatever the cap asks for.
  static constexpr int32_t kMaxFlakes = 4096;

  std::vector<SnowFlake> flakes;  // in insertion order
  int32_t flakeCap = 10;          // waves come only while fewer flakes exist
  int32_t flakesPerWave = 1;      // flakes added at a time
  int32_t waveTimer = 40;         // updates to the next wave

 private:
  void Renew(SnowFlake& f);
};

// One of the player's four satellites: keeps a formation around the player
// that depends on the player type, the slow button and the weapon mode, and
// fires one static laser at a time while the shot button is down. Its option
// button push steps the mode 0 -> 1 -> 2 -> 0 (the player's mode follows).
class Option : public Bullet {
 public:
  Option() { poolKind = POOL_OPTION; }

  // Bullet::Reset, the option's own fields cleared, alive, its animation.
  void Reset() override;
  // Formation, firing, the slow and option buttons (not while the player
  // dies), the laser, then the visibility in `color.a`.
  void Update() override;
  // The formation point of this frame in (targetX, targetY), then a jump
  // onto it from under 4 pixels or a 4-pixel step towards it.
  void Move() override;
  // Bullet::PostUpdate, and both frame counters advance.
  void PostUpdate() override;
  // A static laser into the shot list when this option has none, at least 8
  // frames passed since the last attempt and the formation gives it an angle.
  virtual void Fire();
  // Move, then exactly onto the target (the stage start and the respawn).
  void MoveOntoTarget();

  // mode = n % 3 with the sign of n; a negative mode keeps the option where
  // its last target was and fires nothing.
  void ChangeMode(int32_t n) { mode = n % 3; }

  int32_t fireCount = 0;   // frames since the last firing attempt
  int32_t modeFrames = 0;  // frames since the last mode change
  int32_t no = 0;          // place in the formation, 0..3
  int32_t mode = 0;        // weapon mode 0, 1 or 2
  float targetX = 0.0f;
  float targetY = 0.0f;
  bool slowState = false;  // the player's slow button as last seen
};

// The player's bomb: a column of light rising from the bomb to the top of the
// screen that damages every enemy and enemy bullet inside it each frame by the
// type's `life`, pulses with rings, and ends itself once the button is let go
// or the gauge is empty (not before frame 5) or the player starts dying.
// BULLET_BOMB follows the player; any other type stays at its x on row 250
// with a column 1.4 times as wide.
class Bomb : public Bullet {
 public:
  Bomb() { poolKind = POOL_BOMB; }

  // Bullet::Reset, then at the player with fresh layers. Raises the ratio by
  // a tenth of the items on screen (at most 64) on every reset, the one that
  // returns a dead bomb to its pool included.
  void Reset() override;
  // The end test, position, fade, width, rings and children; never steps a
  // script or moves by speed. Calls Dead on its 26th ending frame.
  void Update() override;
  // Advances the animation and the frame only; the hit marks stay.
  void PostUpdate() override;
  // The column's foot and ten body tiles, additive, drawn frame % 4 times.
  void Render() override;
  // Every touchable actor in the column takes `life` damage and is marked
  // with the bomb; lasers other than sprite lasers pass. True if any.
  bool HitEnemyBullets() override;
  bool HitEnemies() override;

  AnimationInfo bottomLayer;
  AnimationInfo middleLayer;
  bool ending = false;
  int32_t endCount = 0;
  int32_t ringPeriod = 20;  // frames between rings, down to 12
  float bombScale = 0.0f;   // width factor of the column and its hit test
};
