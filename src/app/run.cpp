#include "app/run.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "actors/actor_pool.h"
#include "api/api.h"
#include "app/frame_loop.h"
#include "app/session.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "app/state_hash_log.h"
#include "core/game.h"
#include "core/scene_factory.h"
#include "core/scene_list.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/signals.h"
#include "screens/screen_factory.h"
#include "screens/unlock_notice.h"
#include "script/script.h"

namespace app {

namespace {

// The actor pools hold only memory (their actors touch no script, engine or
// game state until spawned), so they are built on a thread of their own
// while the engine starts and loads; without a thread, BuildActorPools
// builds them where it is called.
std::jthread StartBuildingActorPools() {
  try {
    return std::jthread(&BuildActorPools);
  } catch (const std::system_error&) {
    return std::jthread();
  }
}

}  // namespace

void Run(Game& game, const std::string& home, const std::optional<StageStart>& start) {
  platform::InstallStopHandlers();
  std::jthread pools = StartBuildingActorPools();
  platform::SeedRandom(0);
  // A file size limit then fails a record write (reported, the old file
  // kept) instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);

  platform::SetCurrentDirectory(home);
  std::printf("%s\n", home.c_str());
  std::fflush(stdout);

  script::Script::Instance().Init(api::ScriptApi());
  SetSceneFactory(&MakeScreen);

  if (Initialize(game)) {
    // Replays go there; a run of the QV_START_STAGE hook saves none.
    if (!start) platform::CreateDirectory("replay");
    // The pools the session's lists draw from: built by now, or built here.
    if (pools.joinable()) pools.join();
    MakeSessionObjects(game);
    game.sceneList->SetOverlay(std::make_shared<UnlockNotice>(game));
    if (!start) game.sceneList->Push(MakeScene(SCENE_TITLE));
    try {
      script::Script::Instance().CallGlobal("Init");
    } catch (const script::Error&) {
      // Reported on standard output by the script host; the game goes on.
    }
    if (start) StartStageRun(game, *start);
    StartStateHashLog();
    RunFrameLoop(game, start ? &StageRunOver : nullptr);
    StopStateHashLog();
  }
  Finalize(game);
  if (platform::StopRequested()) {
    std::printf("shut down on signal %d\n", platform::StopSignal());
    std::fflush(stdout);
  }
}

}  // namespace app
