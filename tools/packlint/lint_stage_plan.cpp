/*
 * Reads a stage event file in two ways, as its own line splitter sees it and through the program's
 * parser, then replays the parsed queues without a player to learn when each timed event runs and
 * where the scroll goes. Each queue entry is paired with a file line by sorting the lines the same
 * way the queues are split. Once per frame the replay steps the scroll ramps, fires the position
 * events the scroll reaches, runs the due frame events and moves the scroll. It stops a grace
 * period after the frame queue empties, or at a hard frame limit.
 */
#include "lint_stage_plan.h"

#include <cmath>

#include "script/constant_table.h"
#include "stdout_capture.h"

namespace packlint {
namespace {

// Fields split at commas outside quotes; a backslash takes the next
// character with it. Unquoted copies go to `fields`, the text as written to
// `raw`.
EventLine SplitLine(int number, const std::string& line) {
  // fields and raw each start with one empty field that characters are added to, and a comma
  // outside quotes opens the next one. Example: `a,"b,c",d\,e` gives the fields a, b,c and d,e,
  // while raw keeps the quotes and the backslash.
  EventLine out{number, {""}, {""}, line};
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\' && i + 1 < line.size()) {
      out.raw.back() += line.substr(i, 2);
      out.fields.back() += line[i + 1] == 'n' ? '\n' : line[i + 1];
      ++i;
    } else if (c == '"') {
      out.raw.back() += c;
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      out.raw.emplace_back();
      out.fields.emplace_back();
    } else {
      out.raw.back() += c;
      out.fields.back() += c;
    }
  }
  return out;
}

std::vector<EventLine> Lines(const std::string& text) {
  std::vector<EventLine> out;
  size_t start = 0;
  // Every line gets a number, blank and comment lines included, so the numbers match the file. The
  // `<=` also takes in a last line that has no newline after it.
  for (int number = 1; start <= text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!line.empty() && blank(line.back())) line.pop_back();
    size_t first = 0;
    while (first < line.size() && blank(line[first])) ++first;
    line.erase(0, first);
    // Blank lines, and lines starting with # once trimmed, are dropped.
    if (!line.empty() && line[0] != '#') out.push_back(SplitLine(number, line));
    start = end + 1;
  }
  return out;
}

// A scroll change as its effect makes it: from the value it finds at its
// first step to `to`, in `steps` even steps, one a frame.
struct Ramp {
  bool active = false, started = false;
  float from = 0, to = 0;
  int steps = 1, done = 0;
  // A count below 1 is raised to 1, so such a change reaches its target at the first step.
  void Start(float target, int count) { *this = {true, false, 0, target, std::max(count, 1), 0}; }
  void Step(float& value) {
    if (!active) return;
    // The start value is taken at the first Step rather than at Start, so a change begins from
    // wherever the value then is. Example: from 0, Start(4, 2) gives 2, then 4.
    if (!started) {
      from = value;
      started = true;
    }
    ++done;
    value = from + (to - from) * static_cast<float>(done) / static_cast<float>(steps);
    if (done == steps) active = false;
  }
};

constexpr int kFrameLimit = 40000;  // far beyond any stage's replay
// Frames the scroll and the position queue are followed after the last event.
constexpr int kGrace = 600;

}  // namespace

std::string AnimationName(int id) {
  for (const auto& [name, value] : script::ConstantTable::Instance().entries())
    if (value == id && name.rfind("ANIM_", 0) == 0) return name;
  return std::to_string(id);
}

std::string TypeName(int type) {
  const std::string& name = script::ConstantTable::Instance().FindBulletName(type);
  return name.empty() ? std::to_string(type) : name;
}

int StagePlan::LineOf(const StageEventEntry& e) const {
  const auto in = [&](const std::vector<StageEventEntry>& q, const std::vector<int>& lines) {
    // The entry's index in q, found by pointer difference. A pointer outside the queue gives 0,
    // and so does an index with no recorded line.
    const size_t i = static_cast<size_t>(&e - q.data());
    return &e >= q.data() && i < q.size() && i < lines.size() ? lines[i] : 0;
  };
  const int line = in(queues.frame, frameLine);
  // A result of 0 means the entry was found in neither queue.
  return line ? line : in(queues.position, positionLine);
}

StagePlan PlanStage(const std::string& text, const std::string& name, float startX, lua_State* L) {
  StagePlan plan;
  plan.lines = Lines(text);
  // Output the parser prints is caught while capture lives, and kept as report.
  StdoutCapture capture;
  plan.queues = ParseStageEvents(text, name, script::ConstantTable::Instance(), L);
  plan.report = capture.Text();
  for (const EventLine& line : plan.lines) {
    const auto& names = script::ConstantTable::Instance().entries();
    const auto type = names.find(line.fields[0]);
    // A line goes to the position list when its first field names a position event, and to the
    // frame list otherwise. The i-th line of each list is then taken as the file line of the i-th
    // entry of that queue.
    const bool placed = type != names.end() && IsPositionEvent(type->second);
    (placed ? plan.positionLine : plan.frameLine).push_back(line.number);
  }

  const std::vector<StageEventEntry>& timed = plan.queues.frame;
  const std::vector<StageEventEntry>& placed = plan.queues.position;
  plan.runsAt.assign(timed.size(), -1);
  float x = startX, y = 0, speed = 0, angle = 0;
  plan.minX = plan.maxX = startX;
  Ramp speedRamp, angleRamp;
  size_t next = 0, nextPlaced = 0;
  int delay = 0;
  bool skipping = false, stuck = false;
  // An entry counts as reached when the scroll is within half a frame's travel of its point: at
  // speed 4 that is 2 units, and at speed 0 nothing is ever reached.
  const auto reached = [&](const StageEventEntry& e) {
    const float dx = e.posA - x, dy = e.posB - y;
    return dx * dx + dy * dy < speed * speed * 0.25f;
  };
  const auto scroll = [&](const StageEventEntry& e) {
    if (e.type == EVENT_SCROLLSPEED || e.type == EVENT_SCROLLSPEED2)
      speedRamp.Start(e.value, e.count);
    if (e.type == EVENT_SCROLLANGLE || e.type == EVENT_SCROLLANGLE2)
      angleRamp.Start(e.value, e.count);
  };
  for (int frame = 0; frame < kFrameLimit; ++frame) {
    if (plan.lastFrame >= 0 && frame > plan.lastFrame + kGrace) break;
    speedRamp.Step(speed);
    angleRamp.Step(angle);
    // Position events fire in order. An unreached entry holds the queue until a later frame, while
    // an EVENT_BULLET2 entry holds it for the rest of the run.
    while (nextPlaced < placed.size() && placed[nextPlaced].type != EVENT_BULLET2 &&
           reached(placed[nextPlaced]))
      scroll(placed[nextPlaced++]);
    while (!stuck && next < timed.size()) {
      const StageEventEntry& e = timed[next];
      bool due;
      // A SKIP with count 1 starts skipping and any other SKIP ends it. While skipping, each entry
      // runs at once, with no type check, and scroll changes among them start no ramp.
      if (skipping || e.type == EVENT_SKIP) {
        due = true;
        if (e.type == EVENT_SKIP) skipping = e.count == 1;
      } else if (e.type == EVENT_WAITPOS) {
        due = reached(e);
      } else if (e.type < EVENT_ENEMY || e.type > EVENT_SKIP || e.type == EVENT_BULLET) {
        stuck = true;
        break;
      } else {
        // delay counts frames since the previous entry ran, so e.frame is relative to it; an entry
        // with frame 0 runs in the same frame as the one before it.
        due = delay >= e.frame;
        if (due) scroll(e);
      }
      if (!due) break;
      plan.runsAt[next++] = frame;
      delay = 0;
      if (next == timed.size()) plan.lastFrame = frame;
    }
    // Degrees are turned into radians using 3.1416 and rounded to float. At angle 0 the scroll
    // moves along +y, and at 90 along +x.
    const double a = static_cast<double>(static_cast<float>(angle * 3.1416 / 180.0));
    x = static_cast<float>(x + std::sin(a) * speed);
    y = static_cast<float>(y + std::cos(a) * speed);
    // After the last event the scroll is followed until it comes to rest.
    const bool moving = speed != 0 || speedRamp.active;
    // Extents are kept while the queue has entries left, and after it empties only while the
    // scroll still moves. scrollRunsAtEnd is set only on the final frame, after this test.
    if (plan.lastFrame < 0 || (moving && !plan.scrollRunsAtEnd)) {
      plan.minX = std::min(plan.minX, x);
      plan.maxX = std::max(plan.maxX, x);
      plan.maxY = std::max(plan.maxY, y);
    }
    ++delay;
    // The final frame, lastFrame + kGrace, records whether the scroll still moves, and the loop
    // breaks on the next frame.
    if (plan.lastFrame >= 0 && frame == plan.lastFrame + kGrace) plan.scrollRunsAtEnd = moving;
  }
  // Every position entry from the first one left unfired onward, including any held behind a
  // BULLET2.
  for (size_t i = nextPlaced; i < placed.size(); ++i) plan.neverFired.push_back(i);
  return plan;
}

}  // namespace packlint
