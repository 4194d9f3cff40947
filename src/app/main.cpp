// Program entry: reads the window scale and runs the game. The exit status is
// 0, or 128 + the signal number after a SIGINT or SIGTERM (platform/signals.h),
// or kRefusedStageStartStatus when QV_START_STAGE is refused before anything
// starts (app/stage_start_hook.h).
#include "app/run.h"
#include "core/game.h"
#include "core/window_scale.h"
#include "platform/files.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
  std::optional<app::StageStart> start;
  if (!app::ReadStageStartHook(&start)) return app::kRefusedStageStartStatus;
  SetWindowScale(ParseWindowScale(argc, argv));
  app::Run(Game::Instance(), platform::ProgramDirectory(), start);
  return platform::ExitStatus();
}
