// The stage event holder: the two event queues of the loaded stage file with
// their current positions, and the running of the events that are due.
//
// The frame queue is timed: an entry's `frame` is its delay after the
// previous timed entry was consumed. The position queue fires an entry when
// the scroll position passes within half a frame's travel of (posA, posB).
// The holder decides when an entry is due and keeps the queue mechanics (the
// waits, SKIP, WAIT, WAITPOS); what an event does in the stage is the stage
// scene's, through StageEventActions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stage/stage_event_entry.h"

struct lua_State;

namespace Selene {
class IPackReader;
}

// The stage scene's copy of the scroll state.
struct ScrollPosition {
  float x = 0.0f;
  float y = 0.0f;
  float speed = 0.0f;
};

// (posA - x)² + (posB - y)² < speed² × 0.25, in single precision. Never true
// at speed 0.
bool ReachedScrollPosition(float posA, float posB, const ScrollPosition& scroll);

// What the stage scene does with a due event. Called for ENEMY (unless its
// actor type is the snow effect, which spawns nothing), EFFECT, SCROLLSPEED,
// SCROLLANGLE, BGCOLOR, BGM, TEXT, BGFADEOUT, BGFADEIN, FACE, FACESTR,
// SNOWNUM and DSNOWNUM from the frame queue, and for ENEMY2, EFFECT2,
// SCROLLSPEED2 and SCROLLANGLE2 from the position queue.
class StageEventActions {
 public:
  virtual ~StageEventActions() = default;
  virtual void Execute(const StageEventEntry& entry) = 0;
};

class StageEvent {
 public:
  // `L` receives the entries' `args` tables.
  explicit StageEvent(lua_State* L);

  // Takes the file and title of `stage` (0, 1, 2, 6 and 255; another id
  // keeps those of the previous load), reads the file from `pack` and
  // parses it. When the pack does not hold the file: the loading box, both
  // queues emptied (a stage without its file runs none of an earlier
  // stage's events and clears once its field is empty), and false.
  bool Load(Selene::IPackReader& pack, int32_t stage);

  // Replaces both queues by the events of `text` (see stage_event_parse.h),
  // each positioned at its first entry.
  void Parse(std::string_view text);

  // The next entry of the frame queue; null once it is used up (the stage
  // may then be cleared).
  const StageEventEntry* CurrentEvent() const;

  // Runs the due entries of the position queue, in order, stopping at the
  // first that is not due. A BULLET2 entry never runs: the queue stops on it
  // for good.
  void RunPositionEvents(const ScrollPosition& scroll, StageEventActions& actions);

  // Runs the due entries of the frame queue, in order, stopping at the first
  // that is not due. `eventDelay` counts the frames since the last entry was
  // consumed (the scene adds 1 every frame; each consumed entry sets 0).
  // While `skipEvents` is set entries are dropped unrun, up to and including
  // a SKIP entry; SKIP sets it to (count == 1) and WAITPOS waits for its
  // scroll position, both without delay. BULLET and unknown types stop the
  // queue for good.
  void RunFrameEvents(const ScrollPosition& scroll, int32_t& eventDelay, bool& skipEvents,
                      StageEventActions& actions);

  int32_t stage() const { return stage_; }  // -1 before the first load
  const std::string& fileName() const { return fileName_; }
  const std::string& title() const { return title_; }  // kept, never shown
  const std::vector<StageEventEntry>& frameEvents() const { return frame_; }
  const std::vector<StageEventEntry>& positionEvents() const { return position_; }
  size_t frameAt() const { return frameAt_; }
  size_t positionAt() const { return positionAt_; }

 private:
  // False when the entry is not due yet (or never will be).
  bool RunFrameEvent(const StageEventEntry& e, const ScrollPosition& scroll, int32_t eventDelay,
                     bool& skipEvents, StageEventActions& actions);

  lua_State* L_;
  std::vector<StageEventEntry> frame_;
  size_t frameAt_ = 0;
  std::vector<StageEventEntry> position_;
  size_t positionAt_ = 0;
  int32_t stage_ = -1;
  std::string fileName_;
  std::string title_;
};
