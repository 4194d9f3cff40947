/*
 * Maps a stage id to its event file, loads and parses that file into a frame queue and a position
 * queue, and walks both queues each frame. Load picks the file from kStageFiles, reads it with
 * ReadPackFile and passes the text to Parse, which rebuilds both queues and rewinds their cursors.
 * The scene then calls RunPositionEvents and RunFrameEvents. Each one moves its cursor past the
 * entries that are due and passes scene actions to the given StageEventActions, while SKIP, WAIT
 * and WAITPOS are settled here.
 */
#include "stage/stage_event.h"

#include "actors/actor_types.h"
#include "script/constant_table.h"
#include "stage/stage_event_file.h"
#include "stage/stage_event_parse.h"

namespace {

struct StageFile {
  int32_t stage;
  const char* file;
  const char* title;
};

// Load scans every row without stopping, so the last row with a matching id wins.
constexpr StageFile kStageFiles[] = {
    {0, "stage1.csv", "STAGE 1"},     {1, "stage2.csv", "STAGE 2"},    {2, "stage3.csv", "STAGE 3"},
    {6, "stageEx.csv", "STAGE 'EX'"}, {255, "stage0.csv", "TUTORIAL"},
};

// Types whose effect is the stage scene's; the others are the queue's own.
bool IsSceneAction(int32_t type) {
  switch (type) {
    case EVENT_ENEMY:
    case EVENT_EFFECT:
    case EVENT_SCROLLSPEED:
    case EVENT_SCROLLANGLE:
    case EVENT_BGCOLOR:
    case EVENT_BGM:
    case EVENT_TEXT:
    case EVENT_BGFADEOUT:
    case EVENT_BGFADEIN:
    case EVENT_FACE:
    case EVENT_FACESTR:
    case EVENT_SNOWNUM:
    case EVENT_DSNOWNUM: return true;
    default: return false;
  }
}

}  // namespace

bool ReachedScrollPosition(float posA, float posB, const ScrollPosition& scroll) {
  const float dx = posA - scroll.x;
  const float dy = posB - scroll.y;
  // Compares squared distances, so no square root is taken: at speed 4 the limit is 16 × 0.25 = 4,
  // so a point 1.9 away (3.61) is reached and one 2 away (4) is not.
  return dx * dx + dy * dy < scroll.speed * scroll.speed * 0.25f;
}

StageEvent::StageEvent(lua_State* L) : L_(L) {}

bool StageEvent::Load(Selene::IPackReader& pack, int32_t stage) {
  stage_ = stage;
  for (const StageFile& f : kStageFiles) {
    if (f.stage == stage) {
      fileName_ = f.file;
      title_ = f.title;
    }
  }
  std::string text;
  if (!ReadPackFile(pack, fileName_, &text)) {
    ShowStageFileMissing();
    // Parsing an empty view is how the queues get emptied: Parse clears both vectors and resets
    // both cursors.
    Parse(std::string_view());
    return false;
  }
  Parse(text);
  return true;
}

void StageEvent::Parse(std::string_view text) {
  // The old entries go first: their tables are released before new ones are made.
  frame_.clear();
  position_.clear();
  StageEventQueues queues =
      ParseStageEvents(text, fileName_, script::ConstantTable::Instance(), L_);
  frame_ = std::move(queues.frame);
  position_ = std::move(queues.position);
  // Both cursors go back to the first entry, since indexes left over from an earlier file would
  // skip entries of the new one.
  frameAt_ = 0;
  positionAt_ = 0;
}

const StageEventEntry* StageEvent::CurrentEvent() const {
  return frameAt_ < frame_.size() ? &frame_[frameAt_] : nullptr;
}

void StageEvent::RunPositionEvents(const ScrollPosition& scroll, StageEventActions& actions) {
  while (positionAt_ < position_.size()) {
    const StageEventEntry& e = position_[positionAt_];
    // The cursor never moves past a BULLET2 entry, so every later position entry waits behind it.
    if (e.type == EVENT_BULLET2 || !ReachedScrollPosition(e.posA, e.posB, scroll)) return;
    actions.Execute(e);
    ++positionAt_;
  }
}

void StageEvent::RunFrameEvents(const ScrollPosition& scroll, int32_t& eventDelay, bool& skipEvents,
                                StageEventActions& actions) {
  while (frameAt_ < frame_.size()) {
    const StageEventEntry& e = frame_[frameAt_];
    if (skipEvents) {
      // While skipping, only SKIP is looked at and even WAIT and WAITPOS are dropped; a SKIP with
      // count 1 keeps skipping, any other count ends it.
      if (e.type == EVENT_SKIP) skipEvents = e.count == 1;
    } else if (!RunFrameEvent(e, scroll, eventDelay, skipEvents, actions)) {
      return;
    }
    ++frameAt_;
    // Each consumed entry, run or dropped, restarts the delay, so an entry's frame counts from the
    // one before it and an entry with frame 0 runs in the same call.
    eventDelay = 0;
  }
}

bool StageEvent::RunFrameEvent(const StageEventEntry& e, const ScrollPosition& scroll,
                               int32_t eventDelay, bool& skipEvents, StageEventActions& actions) {
  switch (e.type) {
    // SKIP and WAITPOS ignore eventDelay: they are consumed in the call that reaches them, once
    // their condition holds.
    case EVENT_SKIP: skipEvents = e.count == 1; return true;
    case EVENT_WAITPOS: return ReachedScrollPosition(e.posA, e.posB, scroll);
    case EVENT_WAIT: return eventDelay >= e.frame;
    default: break;
  }
  // BULLET and unknown types return false on every call, so the frame queue stops on them.
  if (!IsSceneAction(e.type) || eventDelay < e.frame) return false;
  // A snow-effect ENEMY or EFFECT entry counts as run but Execute is not called for it.
  const bool spawnsSnow =
      (e.type == EVENT_ENEMY || e.type == EVENT_EFFECT) && e.actorType == BULLET_EFFECT_SNOW;
  if (!spawnsSnow) actions.Execute(e);
  return true;
}
