// One event of a stage event file, the event types named by its first
// column, and which of the two queues an event type goes to.
#pragma once

#include <selene/Selene.h>

#include <cstdint>
#include <string>

#include "script/bind/lua_ref.h"

// The values of the event names in the constant table.
enum StageEventType : int32_t {
  EVENT_ENEMY = 0,
  EVENT_BULLET = 1,  // never runs: the frame queue waits on it
  EVENT_EFFECT = 2,
  EVENT_ENEMY2 = 3,
  EVENT_BULLET2 = 4,  // never runs: the position queue waits on it
  EVENT_EFFECT2 = 5,
  EVENT_SCROLLSPEED = 6,
  EVENT_SCROLLANGLE = 7,
  EVENT_SCROLLSPEED2 = 8,
  EVENT_SCROLLANGLE2 = 9,
  EVENT_BGCOLOR = 10,
  EVENT_BGM = 11,
  EVENT_TEXT = 12,
  EVENT_BGFADEOUT = 13,
  EVENT_BGFADEIN = 14,
  EVENT_FACE = 15,
  EVENT_FACESTR = 16,
  EVENT_SNOWNUM = 17,
  EVENT_DSNOWNUM = 18,
  EVENT_WAIT = 19,
  EVENT_WAITPOS = 20,
  EVENT_SKIP = 21,
};

// True for the types triggered by the scroll position (ENEMY2, BULLET2,
// EFFECT2, SCROLLSPEED2, SCROLLANGLE2); every other value, unknown ones
// included, is timed in frames.
bool IsPositionEvent(int32_t type);

// Which fields a type uses is decided by the file's columns; the others keep
// these defaults.
struct StageEventEntry {
  int32_t type = -1;  // StageEventType, or any other value the file names
  int32_t frame = 0;  // delay in frames after the previous timed event was consumed
  float posA = 0.0f;  // scroll position (x, y) that triggers a position event
  float posB = 0.0f;
  float x = 0.0f;  // spawn or text position
  float y = 0.0f;
  float angle = 0.0f;  // spawn angle in degrees
  float speed = 0.0f;
  float value = 0.0f;  // new scroll speed or angle
  int32_t count = 0;   // flag, face line, snow number or skip switch
  std::string text;    // caption or face line, the file's bytes (Shift-JIS)
  Selene::ColorF colour{0.0f, 0.0f, 0.0f, 0.0f};  // BGCOLOR
  int32_t actorType = 0;                          // BulletType of a spawned actor
  int32_t anim = -1;          // AnimationType of a spawned actor; the face id of FACE
  int32_t align = 0;          // TEXT: 0 places the text at x, 1 centres it
  script::bind::LuaRef args;  // nil, or a table the spawned actor gets as `vars`
};
