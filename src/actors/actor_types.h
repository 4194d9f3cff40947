// Small value types and fixed numbers shared by every actor class: the type,
// animation and sync enumerations, the per-actor records, the pool kinds and
// the play-field bounds.
#pragma once

#include <cstdint>

#include "core/draw_layers.h"

// The actor's `type`; its bits give the category (see Bullet).
using BulletType = int32_t;
// The animation shown by an actor; -1 is none.
using AnimationType = int32_t;

inline constexpr AnimationType ANIM_NONE = -1;

enum SyncPosMode : int32_t {
  SYNC_FALSE = 0,  // moves by its own speed and heading
  SYNC_XY = 1,     // parent position plus (relx, rely)
  SYNC_RT = 2,     // parent position plus relr along its own heading
};

// Class tag of an actor and selector of its pool.
enum PoolKind : int32_t {
  POOL_BULLET = 0,
  POOL_LASER = 1,
  POOL_SHOT = 2,
  POOL_PLAYER = 3,
  POOL_OPTION = 4,
  POOL_BOMB = 5,
  POOL_ITEM = 6,
  POOL_SNOW = 7,
};

// Category bits of BulletType.
inline constexpr int32_t kTypeEnemy = 0x100;
inline constexpr int32_t kTypeBossMask = 0x180;
inline constexpr int32_t kTypeItem = 0x200;
inline constexpr int32_t kTypeEffect = 0x400;

// Bullet types the program spawns or treats itself.
inline constexpr BulletType BULLET_ENEMY_FLAG = 256;
inline constexpr BulletType BULLET_ENEMY_LAMP1 = 320;
inline constexpr BulletType BULLET_ITEM_POINT_S = 514;
inline constexpr BulletType BULLET_EFFECT_FLASHS = 1032;
inline constexpr BulletType BULLET_EFFECT_FLASH4 = 1034;
inline constexpr BulletType BULLET_EFFECT_PLAYERRATIOTEXT = 1035;
inline constexpr BulletType BULLET_EFFECT_RATIOTEXT = 1036;
inline constexpr BulletType BULLET_EFFECT_TEXT = 1037;
inline constexpr BulletType BULLET_EFFECT_DEMOTEXT = 1038;
inline constexpr BulletType BULLET_EFFECT_TUTORIALTEXT = 1039;
inline constexpr BulletType BULLET_EFFECT_LIFE = 1041;
inline constexpr BulletType BULLET_EFFECT_BOMBGAUGEFRAME = 1044;
inline constexpr BulletType BULLET_EFFECT_BOMBGAUGE = 1045;
inline constexpr BulletType BULLET_EFFECT_LIFEGAUGE = 1047;
inline constexpr BulletType BULLET_EFFECT_CIRCLE2 = 1049;
inline constexpr BulletType BULLET_EFFECT_BGFADEOUT = 1053;
inline constexpr BulletType BULLET_EFFECT_BGFADEIN = 1054;
inline constexpr BulletType BULLET_EFFECT_SCROLLSPEED = 1060;
inline constexpr BulletType BULLET_EFFECT_SCROLLANGLE = 1061;
inline constexpr BulletType BULLET_EFFECT_SNOW = 1062;
inline constexpr BulletType BULLET_EFFECT_LAMP = 1065;
inline constexpr BulletType BULLET_EFFECT_BGMFADE = 1068;
inline constexpr BulletType BULLET_SHOT_TEST = 2049;
inline constexpr BulletType BULLET_OPTION = 4097;
inline constexpr BulletType BULLET_SHOT_LASER = 2050;
inline constexpr BulletType BULLET_BOMB = 8193;
inline constexpr BulletType BULLET_BOMB2 = 8194;

// Animation types used by the program's own code.
inline constexpr AnimationType ANIM_ITEM_POINT_S = 62;
inline constexpr AnimationType ANIM_ITEM_POINT_S2 = 63;
inline constexpr AnimationType ANIM_EFFECT_FLASH4 = 71;
inline constexpr AnimationType ANIM_EFFECT_FLASHS = 72;
inline constexpr AnimationType ANIM_EFFECT_LIFE = 74;
inline constexpr AnimationType ANIM_EFFECT_TEXT = 78;
inline constexpr AnimationType ANIM_EFFECT_DEMOTEXT = 79;
inline constexpr AnimationType ANIM_EFFECT_CIRCLE = 80;
inline constexpr AnimationType ANIM_EFFECT_LAMPL = 92;
inline constexpr AnimationType ANIM_EFFECT_LAMPR = 93;
inline constexpr AnimationType ANIM_BOMBGAUGEFRAME0 = 101;
inline constexpr AnimationType ANIM_BOMBGAUGE = 104;
inline constexpr AnimationType ANIM_PLAYER = 107;
inline constexpr AnimationType ANIM_OPTION = 108;
inline constexpr AnimationType ANIM_BOMB = 109;

inline constexpr int32_t TEXTURE_EXPLOSION = 2;

// Play field with its 48-pixel margin: outside it an actor is off screen.
inline constexpr float FIELD_X_MIN = -48.0f;
inline constexpr float FIELD_X_MAX = 304.0f;
inline constexpr float FIELD_Y_MIN = -48.0f;
inline constexpr float FIELD_Y_MAX = 288.0f;

// Actor list kinds by which scripts and stage events choose a list.
enum ActorListKind : int32_t {
  LIST_ENEMY = 0,
  LIST_BULLET = 1,
  LIST_EFFECT = 2,
  LIST_ITEM = 3,
  LIST_SHOT = 4,
  LIST_BOMB = 5,
};

// A change of speed or angle from `from` to `to` over `duration` frames;
// duration 0 means none runs.
struct LinearChange {
  float from = 0.0f;
  float to = 0.0f;
  int32_t counter = 0;
  int32_t duration = 0;
};

// One earlier position of an actor (the trail of a shot).
struct TrailPoint {
  float x = 0.0f;
  float y = 0.0f;
  float drawAngle = 0.0f;
  float scale = 0.0f;
};

// Where a laser edge crossed one of an actor's hit boxes this frame.
struct LaserHitPoint {
  float x = 0.0f;
  float y = 0.0f;
};
