#include "app/run.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "actors/actor_pool.h"
#include "actors/player.h"
#include "api/api.h"
#include "app/frame_loop.h"
#include "app/scene_factory.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "app/state_hash_log.h"
#include "core/game.h"
#include "core/input.h"
#include "core/replay.h"
#include "core/replay_input.h"
#include "core/scene_factory.h"
#include "core/scene_list.h"
#include "core/sprite_text.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/signals.h"
#include "screens/unlock_notice.h"
#include "script/script.h"
#include "stage/stage_event.h"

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

void Run(Game& game) {
  platform::InstallStopHandlers();
  std::jthread pools = StartBuildingActorPools();
  platform::SeedRandom(0);
  // A file size limit then fails a record write (reported, the old file
  // kept) instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);

  const std::string directory = platform::ProgramDirectory();
  platform::SetCurrentDirectory(directory);
  std::printf("%s\n", directory.c_str());
  std::fflush(stdout);

  script::Script::Instance().Init(api::ScriptApi());
  SetSceneFactory(&MakeProgramScene);

  if (Initialize(game)) {
    game.liveInput = new Input(game.controller);
    game.liveInput->LoadConfig(game.controller, game.JoystickCount());
    game.replayData = new Replay();
    game.replayInput = new ReplayInput(game.replayData);
    platform::CreateDirectory("replay");
    game.replaying = 0;
    game.input = game.liveInput;
    game.RefreshInputDevices();
    game.liveInput->LoadConfig(game.controller, game.JoystickCount());
    game.replaying = 0;
    game.input = game.liveInput;
    game.spriteText = new SpriteText(8, PRIORITY_DEFAULT, game.spriteRenderer, game.textures);
    game.stageEvents = new StageEvent(script::Script::Instance().state());
    game.achievements = std::make_shared<Achievement>();
    game.achievements->Load();
    game.player = std::make_shared<PlayerOA>();
    game.enemyBulletList = new ActorList();
    game.enemyList = new ActorList();
    game.itemList = new ActorList();
    game.effectList = new ActorList();
    game.shotList = new ActorList();
    game.optionList = new ActorList();
    game.bombList = new ActorList();
    if (pools.joinable()) pools.join();
    BuildActorPools();
    game.sceneList = new SceneList();
    game.sceneList->SetOverlay(std::make_shared<UnlockNotice>(game));
    game.sceneList->Push(MakeScene(SCENE_TITLE));
    try {
      script::Script::Instance().CallGlobal("Init");
    } catch (const script::Error&) {
      // Reported on standard output by the script host; the game goes on.
    }
    StartStateHashLog();
    RunFrameLoop(game);
    StopStateHashLog();
  }
  Finalize(game);
  if (platform::StopRequested()) {
    std::printf("shut down on signal %d\n", platform::StopSignal());
    std::fflush(stdout);
  }
}

}  // namespace app
