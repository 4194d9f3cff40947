// A stage event file as the lint sees it: its lines, its two queues as the
// program parses them, and a run of its frame queue and scroll with nobody
// playing (when each timed event runs, how far the scroll goes).
#pragma once

#include <string>
#include <vector>

#include "stage/stage_event_parse.h"

struct lua_State;

namespace packlint {

struct EventLine {
  int number;                       // in the file, from 1
  std::vector<std::string> fields;  // as the tokenizer splits them, quotes removed
  std::vector<std::string> raw;     // the same fields as written
  std::string text;                 // the line, blanks at its ends stripped
};

struct StagePlan {
  std::string report;  // what the parser wrote
  std::vector<EventLine> lines;
  StageEventQueues queues;
  std::vector<int> runsAt;             // per frame-queue entry: its stage frame, -1 when never
  int lastFrame = -1;                  // when the frame queue is used up; -1 when never
  float minX = 0, maxX = 0, maxY = 0;  // the scroll's extent until it rests
  bool scrollRunsAtEnd = false;        // still moving long after the queue is used up
  std::vector<size_t> neverFired;      // position entries the scroll misses
  // The file line of each entry of the two queues.
  std::vector<int> frameLine, positionLine;
  int LineOf(const StageEventEntry& e) const;
};

// Parses `text` (file `name`) with the program's parser, whose `args` tables
// are made in `L`, and runs it from scroll x `startX`.
StagePlan PlanStage(const std::string& text, const std::string& name, float startX, lua_State* L);

// The first `ANIM_` name of animation `id`, or its number.
std::string AnimationName(int id);
// The `BULLET_` name of a type, or its number.
std::string TypeName(int type);

}  // namespace packlint
