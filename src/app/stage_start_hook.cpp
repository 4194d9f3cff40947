/*
 * Parses and applies the QV_START_STAGE hook. The value is split on commas into upper-cased fields
 * and checked field by field into a StageStart. A refused value is reported once on standard
 * error. StartStageRun repeats the title's and the player select's set-up and pushes the stage
 * scene. StageRunOver then ends the frame loop once a title reaches the stack.
 */
#include "app/stage_start_hook.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "actors/player_select.h"
#include "core/game.h"
#include "core/scene_list.h"
#include "stage/scene_stage.h"

namespace app {

namespace {

constexpr int32_t kExtraStage = 6;
constexpr int32_t kTutorialStage = 255;
// With LOOP 2, stage ids 0 to 2 become 3 to 5.
constexpr int32_t kSecondLoopOffset = 3;

std::string Upper(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// This always yields at least one field. "ex,b" gives {"EX","B"}, and "1," gives {"1",""}. On the
// last field `comma` is npos, and substr clamps the length to the end.
std::vector<std::string> Fields(std::string_view value) {
  std::vector<std::string> fields;
  for (size_t start = 0;;) {
    const size_t comma = value.find(',', start);
    fields.push_back(Upper(value.substr(start, comma - start)));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

}  // namespace

std::optional<StageStart> ParseStageStart(std::string_view value, std::string* error) {
  const std::vector<std::string> fields = Fields(value);
  // Four or more fields are refused before any is read. `fields[0]` always exists because Fields
  // returns at least one.
  if (fields.size() > 3) {
    *error = "more than STAGE, TYPE and LOOP";
    return std::nullopt;
  }
  StageStart start;
  const std::string& stage = fields[0];
  if (stage == "1" || stage == "2" || stage == "3") {
    // "1", "2" and "3" become the stage ids 0, 1 and 2.
    start.stage = stage[0] - '1';
  } else if (stage == "EX") {
    start.stage = kExtraStage;
  } else if (stage == "0") {
    start.stage = kTutorialStage;
  } else {
    *error = "STAGE is 1, 2, 3, EX or 0 (the tutorial)";
    return std::nullopt;
  }
  if (fields.size() > 1) {
    if (fields[1] != "A" && fields[1] != "B") {
      *error = "TYPE is A or B";
      return std::nullopt;
    }
    start.playerType = fields[1] == "B" ? 1 : 0;
  }
  if (fields.size() > 2) {
    if (fields[2] != "1" && fields[2] != "2") {
      *error = "LOOP is 1 or 2";
      return std::nullopt;
    }
    if (fields[2] == "2") {
      // This refuses EX (6) and the tutorial (255). For example, "2,a,2" gives stage 1 + 3 = 4.
      if (start.stage > 2) {
        *error = "LOOP 2 is for the stages 1, 2 and 3 only";
        return std::nullopt;
      }
      start.stage += kSecondLoopOffset;
    }
  }
  return start;
}

bool ReadStageStartHook(std::optional<StageStart>* start) {
  start->reset();
  const char* value = std::getenv("QV_START_STAGE");
  // An unset or empty variable leaves `*start` empty and succeeds, so the title runs as usual.
  if (value == nullptr || *value == '\0') return true;
  std::string error;
  *start = ParseStageStart(value, &error);
  if (*start) return true;
  std::fprintf(stderr, "QV_START_STAGE=\"%s\" is refused: %s (the form is STAGE[,TYPE[,LOOP]])\n",
               value, error.c_str());
  return false;
}

void StartStageRun(Game& game, const StageStart& start) {
  // This is set before anything else, so nothing in this run writes records.
  game.savesRecords = false;
  // What the title does on its way, then what the player select does.
  game.UpdateContinueCredits();
  SelectPlayer(game, start.playerType);
  game.ClearRunCounters();
  if (start.stage == kExtraStage) {
    // A MILD of -1 has RestoreMild run instead of a backup being kept. Either way, EX then runs
    // with MILD 0.
    if (game.settings.mild == -1) {
      game.RestoreMild();
    } else {
      game.exMildBackup = game.settings.mild;
    }
    game.settings.mild = 0;
  }
  // The stack is empty here, because Run pushes no title when a start is given.
  game.sceneList->Push(std::make_shared<SceneActorsTest1>(start.stage, false, false, "", nullptr));
}

bool StageRunOver(const SceneList& scenes) {
  for (const std::shared_ptr<Scene>& scene : scenes.scenes()) {
    // A title anywhere on the stack counts, not only on top.
    if (scene->scene == SCENE_TITLE) return true;
  }
  return false;
}

}  // namespace app
