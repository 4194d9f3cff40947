// The rules of the event files and of the actors they spawn.
#include <set>
#include <string>

#include "actors/actor_types.h"
#include "event_columns.h"
#include "lint_stage_plan.h"
#include "pack_lint.h"

namespace packlint {
namespace {

constexpr int kBackgroundBy = 60;        // the overlay starts opaque black
constexpr int kDemoEnd = 5639;           // the tutorial's demonstration shows up to here
constexpr int kSecondMusicFrom = 3600;   // stage 3's music start switches streams here
constexpr int kSecondMusicAfter = 5686;  // the pause screen resumes the second stream from here

// The prefix "<events file> line <n>: " used by findings tied to one line.
std::string At(const StageRules& s, int line) {
  return std::string(s.events) + " line " + std::to_string(line) + ": ";
}

// Builds the stage plan and turns its report, its lines, its last frame, its position events that
// never fire, and its frame-queue timings into findings.
void StageFindings(const LintPack& pack, lua_State* L, const StageRules& s, Findings& out) {
  const std::string* text = pack.File(s.events);
  if (text == nullptr) {
    out.push_back(std::string(s.events) + ": missing");
    return;
  }
  const StagePlan plan = PlanStage(*text, s.events, s.startX, L);
  // Splits the plan's report at newlines and skips empty pieces, so "a\n\nb" gives two findings.
  for (size_t a = 0, b; a < plan.report.size(); a = b + 1) {
    b = plan.report.find('\n', a);
    if (b == std::string::npos) b = plan.report.size();
    if (b > a) out.push_back(plan.report.substr(a, b - a));
  }
  for (const EventLine& line : plan.lines) {
    // Field 0 is the type name, so the numbers here count fields from the type.
    for (size_t i = 0; i < line.raw.size(); ++i) {
      const std::string& f = line.raw[i];
      const auto blank = [](char c) { return c == ' ' || c == '\t'; };
      if (!f.empty() && (blank(f.front()) || blank(f.back())))
        out.push_back(At(s, line.number) + "blank around field " + std::to_string(i));
    }
    for (const std::string& problem : ColumnFindings(line.text))
      out.push_back(At(s, line.number) + problem);
    if (line.fields[0] == "SCROLLSPEED2" || line.fields[0] == "SCROLLANGLE2")
      out.push_back(At(s, line.number) + line.fields[0] +
                    " moves the scroll by position; use SCROLLSPEED or SCROLLANGLE");
  }
  // A negative last frame is reported as the timed events never all having run.
  if (plan.lastFrame < 0) {
    out.push_back(std::string(s.events) + ": the timed events are never used up");
  } else if (plan.lastFrame < s.firstLast || plan.lastFrame > s.lastLast) {
    out.push_back(std::string(s.events) + ": the last event runs at frame " +
                  std::to_string(plan.lastFrame) + ", outside " + std::to_string(s.firstLast) +
                  ".." + std::to_string(s.lastLast));
  }
  // These are indexes into the position queue.
  for (size_t i : plan.neverFired) {
    const StageEventEntry& e = plan.queues.position[i];
    out.push_back(At(s, plan.LineOf(e)) + "the scroll never passes its position (" +
                  std::to_string(static_cast<int>(e.posA)) + ", " +
                  std::to_string(static_cast<int>(e.posB)) + ")");
  }

  const auto& q = plan.queues.frame;
  bool background = false;
  std::vector<int> music;
  for (size_t i = 0; i < q.size(); ++i) {
    // runsAt parallels the frame queue. A negative value is never treated as an actual run, so it
    // counts neither for the background nor for the music.
    const int at = plan.runsAt[i];
    if ((q[i].type == EVENT_BGCOLOR || q[i].type == EVENT_BGFADEIN) && at >= 0 &&
        at <= kBackgroundBy)
      background = true;
    if (q[i].type == EVENT_BGM && at >= 0) music.push_back(at);
    // A stage without a map is checked against the demonstration's end. Captions that never run
    // are reported as well.
    if (s.map == nullptr && q[i].type == EVENT_TEXT && (at < 0 || at >= kDemoEnd))
      out.push_back(At(s, plan.LineOf(q[i])) + "a caption after the demonstration's end (" +
                    std::to_string(kDemoEnd) + ")");
  }
  if (s.map != nullptr && !background)
    out.push_back(std::string(s.events) + ": no BGCOLOR or BGFADEIN by frame " +
                  std::to_string(kBackgroundBy) + " (the map starts hidden in black)");
  // Each BGM start from 3600 to 5685 is reported. For example, starts at frames 0 and 5686 satisfy
  // both sides, while a start at 4000 is reported.
  if (s.startX == 512) {  // stage 3: a music start on each side of the switch
    bool early = false, late = false;
    for (int at : music) {
      early |= at < kSecondMusicFrom;
      late |= at >= kSecondMusicAfter;
      if (at >= kSecondMusicFrom && at < kSecondMusicAfter)
        out.push_back(std::string(s.events) + ": BGM at frame " + std::to_string(at) +
                      ", between " + std::to_string(kSecondMusicFrom) + " and " +
                      std::to_string(kSecondMusicAfter - 1));
    }
    if (!early)
      out.push_back(std::string(s.events) + ": no BGM before frame " +
                    std::to_string(kSecondMusicFrom));
    if (!late)
      out.push_back(std::string(s.events) + ": no BGM from frame " +
                    std::to_string(kSecondMusicAfter));
  }
}

// Rebuilds the same stage plan as StageFindings, then checks every spawning entry from both
// queues.
void SpawnedActorFindings(const LintPack& pack, lua_State* L, const StageRules& s, Findings& out) {
  const std::string* text = pack.File(s.events);
  if (text == nullptr) return;
  const StagePlan plan = PlanStage(*text, s.events, s.startX, L);
  const ScriptFacts& facts = pack.facts;
  // A problem of a type or an animation is told once, at its first line.
  std::set<std::string> told;
  // Problems are deduplicated by their text, so only the first entry visited reports each one. The
  // frame queue is visited before the position queue.
  const auto tell = [&](const StageEventEntry& e, const std::string& problem) {
    if (told.insert(problem).second) out.push_back(At(s, plan.LineOf(e)) + problem);
  };
  for (const auto* queue : {&plan.queues.frame, &plan.queues.position}) {
    for (const StageEventEntry& e : *queue) {
      // ENEMY, ENEMY2 and EFFECT2 count as enemies: they also need updatex on second-loop stages
      // and a hit box. EFFECT is checked as a non-enemy, and the other types are skipped.
      const bool enemy = e.type == EVENT_ENEMY || e.type == EVENT_ENEMY2 || e.type == EVENT_EFFECT2;
      if ((!enemy && e.type != EVENT_EFFECT) || e.actorType == BULLET_EFFECT_SNOW) continue;
      const std::string type = TypeName(e.actorType);
      const auto setting = facts.settings.find(e.actorType);
      if (setting == facts.settings.end()) {
        tell(e, type + " has no setting");
      } else {
        const auto table = facts.tables.find(setting->second);
        // False when the setting's name is not a global table.
        const auto has = [&](const char* field) {
          return table != facts.tables.end() && table->second.count(field) > 0;
        };
        if (!has("update")) tell(e, type + ": " + setting->second + " has no update");
        if (enemy && s.secondLoop && !has("updatex"))
          tell(e, type + ": " + setting->second + " has no updatex");
      }
      // An anim of -1 is skipped only for non-enemies; an enemy with -1 is still looked up and
      // reported.
      if (e.anim == -1 && !enemy) continue;
      const auto anim = facts.animations.find(e.anim);
      if (anim == facts.animations.end()) {
        tell(e, "animation " + AnimationName(e.anim) + " is not registered");
      } else if (enemy && !anim->second) {
        tell(e, "animation " + AnimationName(e.anim) + " has no hit box");
      }
    }
  }
}

}  // namespace

// Checks every sample stage and collects all findings in stage order.
Findings EventFileFindings(const LintPack& pack, lua_State* L) {
  Findings out;
  for (const StageRules& s : SampleStages()) StageFindings(pack, L, s, out);
  return out;
}

Findings SpawnFindings(const LintPack& pack, lua_State* L) {
  Findings out;
  for (const StageRules& s : SampleStages()) SpawnedActorFindings(pack, L, s, out);
  return out;
}

}  // namespace packlint
