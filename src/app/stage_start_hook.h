// The test hook QV_START_STAGE=STAGE[,TYPE[,LOOP]]: the program starts a run
// straight at a stage, as the player select starts one, without the title;
// the engine's frame 0 is the stage's first update, so a QV_INPUT_SCRIPT
// counts in stage frames. When the run is over (where the title would come
// back) the program ends. Such a session saves nothing into the records: no
// ranking, no replay, no achievement (Game::savesRecords).
//
//   STAGE  1, 2, 3, EX or 0: the stage of stage1.csv, stage2.csv, stage3.csv,
//          stageEx.csv or stage0.csv (the tutorial, played live)
//   TYPE   A or B: TYPE-A (the default) or TYPE-B
//   LOOP   1 or 2: the first loop (the default) or the second (stages 1 to 3)
//
// Letters may be in either case. The run begins from a fresh start record
// (seed 0, point 80, score 0, 2 lives, bomb gauge 87, option mode 0, no
// items, extends, continues or secrets), with no per-stage counts, the
// continues the unlocked achievements give, and MILD as the settings have it
// (off for EX, as the player select does).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Game;
class SceneList;

namespace app {

struct StageStart {
  int32_t stage = 0;       // the stage id: 0 to 5, 6 (EX) or 255 (the tutorial)
  int32_t playerType = 0;  // 0 TYPE-A, 1 TYPE-B
};

// The exit status of a program whose QV_START_STAGE was refused.
inline constexpr int kRefusedStageStartStatus = 2;

// `value` read as STAGE[,TYPE[,LOOP]]; nothing, with what is wrong in
// `*error`, when it is not one.
std::optional<StageStart> ParseStageStart(std::string_view value, std::string* error);

// Reads QV_START_STAGE into `*start`: empty when it is unset or empty. False,
// after one line on standard error naming the value and what is wrong, when
// it is set to something else than the form above.
bool ReadStageStartHook(std::optional<StageStart>* start);

// Starts the run after the scripts' Init, as the title and the player select
// would: the continues from the achievements, the player type, the run
// counters cleared, MILD put aside for EX, and the stage scene pushed on the
// empty scene stack with a fresh start record. The session saves no records.
void StartStageRun(Game& game, const StageStart& start);

// True once a run started by StartStageRun is over: the title is on the stack.
bool StageRunOver(const SceneList& scenes);

}  // namespace app
