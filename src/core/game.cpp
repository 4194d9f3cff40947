#include "core/game.h"

#include <cstdio>
#include <string>

#include "actors/actor_pool.h"
#include "core/screen.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/random.h"
#include "screens/scene_title.h"
#include "script/script.h"

namespace {

// The core made by the engine's CreateCore; it keeps its own reference and
// is made at most once while the engine is loaded.
Selene::ICore* engineCoreRef = nullptr;

constexpr const char* kScriptChunks[5] = {"motion_bin_00.lua", "motion_bin_01.lua",
                                          "motion_bin_02.lua", "motion_bin_03.lua",
                                          "motion_bin_04.lua"};

// The start-up message box of source line `line`; "%s" in `text` becomes
// `name`.
void StartupBox(unsigned line, const std::string& text, const std::string& name = std::string()) {
  std::string message = text;
  const size_t at = message.find("%s");
  if (at != std::string::npos) message.replace(at, 2, name);
  char caption[64];
  std::snprintf(caption, sizeof caption, ".\\game (line %u)", line);
  platform::ShowMessageBox(caption, message, platform::MessageBoxKind::Information);
}

void EngineLibraryBox() {
  platform::ShowMessageBox("Selene.so",
                           "エンジンモジュールが開けませんでした。\n"
                           "考えられる理由\n"
                           " ・Selene.soが存在しない\n"
                           " ・DirectXのバージョンが古い\n"
                           " ・SSEをサポートしていない",
                           platform::MessageBoxKind::Error);
}

template <class T>
void ReleaseAndClear(T*& p) {
  if (p != nullptr) p->Release();
  p = nullptr;
}

template <class T>
void DeleteAndClear(T*& p) {
  delete p;
  p = nullptr;
}

}  // namespace

Game& Game::Instance() {
  static Game instance;
  return instance;
}

void Game::SetEngineLibrary(std::unique_ptr<EngineLibrary> library) {
  nextLibrary_ = std::move(library);
}

void Game::Run() {
  platform::SeedRandom(0);

  const std::string directory = platform::ProgramDirectory();
  platform::SetCurrentDirectory(directory);
  std::printf("%s\n", directory.c_str());
  std::fflush(stdout);

  script::Script::Instance().Init();

  if (Initialize()) {
    liveInput = new Input();
    liveInput->LoadConfig();
    replayData = new Replay();
    replayInput = new ReplayInput(replayData);
    platform::CreateDirectory("replay");
    replaying = 0;
    input = liveInput;
    RefreshInputDevices();
    liveInput->LoadConfig();
    replaying = 0;
    input = liveInput;
    spriteText = new SpriteText(8, 16);
    achievements = std::make_shared<Achievement>();
    achievements->Load();
    player = std::make_shared<PlayerOA>();
    enemyBulletList = new ActorList();
    enemyList = new ActorList();
    itemList = new ActorList();
    effectList = new ActorList();
    shotList = new ActorList();
    optionList = new ActorList();
    bombList = new ActorList();
    BuildActorPools();
    sceneList = new SceneList();
    sceneList->Push(std::make_shared<SceneTitle>());
    try {
      script::Script::Instance().CallGlobal("Init");
    } catch (const script::Error&) {
      // Reported on standard output by the script host; the game goes on.
    }
    RunFrameLoop();
  }
  Finalize();
}

bool Game::Initialize() {
  const int refreshRate = platform::ProbeRefreshRate();

  if (engineLibrary_ != nullptr) return false;
  engineLibrary_ = nextLibrary_ != nullptr
                       ? std::move(nextLibrary_)
                       : MakeSharedLibrary(platform::ProgramDirectory() + "Selene.so");
  if (!engineLibrary_->Load()) {
    engineLibrary_.reset();
    EngineLibraryBox();
    return false;
  }
  if (engineCoreRef == nullptr) {
    CreateCoreFn create = engineLibrary_->FindCreateCore();
    if (create != nullptr) engineCoreRef = create();
    if (engineCoreRef == nullptr) {
      EngineLibraryBox();
      return false;
    }
  }
  engineCoreRef->AddRef();
  engineCore = engineCoreRef;

  if (!engineCore->OpenWindow("QUORVELTAN 1.03", screenWidth, screenHeight, 1, 1)) {
    StartupBox(326, "エンジンを初期化できませんでした");
    return false;
  }

  engineCore->Prepare(1);
  Selene::IFileManager* files = engineCore->GetFileManager();
  const char* roots[1] = {""};
  files->SetRootDirectories(roots, 1);
  currentFile = files->OpenPack("stg0.spb", 0);
  if (currentFile == nullptr) {
    StartupBox(338, "パックファイルがありません");
    return false;
  }
  packReader = files->CreatePackReader(currentFile);
  ReleaseAndClear(currentFile);

  for (const char* chunk : kScriptChunks) {
    if (!packReader->IsExist(chunk)) continue;
    Selene::IFile* file = packReader->Open(chunk);
    const bool ran =
        file != nullptr && script::Script::Instance().RunChunk(
                               file->GetData(), static_cast<size_t>(file->GetSize()), "chunknamea");
    ReleaseAndClear(file);
    if (!ran) {
      StartupBox(360, "スクリプトを読み込めませんでした");
      return false;
    }
  }

  script::Script::Instance().DoFile();
  LoadConfig();
  savedMild = settings.mild;

  if (refreshRate > 0 && refreshRate < 60) settings.vsync = 0;
  if (!engineCore->CreateGraphicsManager(Selene::Point2DI{0, 3}, settings.vsync != 0)) {
    StartupBox(384, "グラフィックマネージャを作成できませんでした");
    return false;
  }
  Selene::IGraphicsManager* graphics = engineCore->GetGraphicsManager();
  renderTarget = graphics->CreateRenderTarget(Selene::Point2DI{320, 240}, 11, 0, "NODATA");
  if (renderTarget == nullptr) {
    StartupBox(394, "ターゲットテクスチャを作成できませんでした");
    return false;
  }
  spriteRenderer = graphics->CreateSpriteRenderer();
  font = graphics->CreateFont("ＭＳ ゴシック", 24, 0, 0);

  files->SetCurrentDirectory("img");
  const auto& textureNames = GetTextureSettings();
  for (const auto& [id, name] : textureNames) {
    if (id < 0 || id >= kTextureSlots) {
      std::printf("texture %d not loaded: texture ids are 0..%d\n", id, kTextureSlots - 1);
    }
  }
  const int32_t textureCount = static_cast<int32_t>(textureNames.size());
  for (int32_t id = 0; id < textureCount && id < kTextureSlots; ++id) {
    const auto it = textureNames.find(id);
    if (!LoadTexture(it != textureNames.end() ? it->second : std::string(), id)) return false;
  }

  engineCore->Prepare(2);
  engineCore->GetSoundManager()->SetPluginDirectory("Plugin/Sound");
  files->SetCurrentDirectory("snd");
  if (!LoadSounds() || !LoadMusic()) return false;
  SetVolumeSE(settings.volumeSE);

  line = graphics->CreateLineRenderer();
  engineCore->Prepare(3);
  Selene::IInputManager* inputs = engineCore->GetInputManager();
  keyboard = inputs->GetKeyboard();
  joystick = inputs->GetJoystickCount() > 0 ? inputs->GetJoystick(0) : nullptr;
  controller = inputs->CreateController(0);
  mouse = inputs->GetMouse();

  LoadHiscore();
  engineCore->FinishStartup(0);
  return true;
}

bool Game::LoadSounds() {
  Selene::ISoundManager* soundManager = engineCore->GetSoundManager();
  const auto& soundNames = GetSoundSettings();
  for (const auto& [id, name] : soundNames) {
    if (id < 0 || id >= kSoundSlots) {
      std::printf("sound %d not loaded: sound ids are 0..%d\n", id, kSoundSlots - 1);
    }
  }
  const int32_t soundCount = static_cast<int32_t>(soundNames.size());
  for (int32_t id = 0; id < soundCount && id < kSoundSlots; ++id) {
    const auto it = soundNames.find(id);
    const std::string name = it != soundNames.end() ? it->second : std::string();
    if (packReader->IsExist(name.c_str())) {
      currentFile = packReader->Open(name.c_str());
      if (currentFile != nullptr) {
        sounds[id] = soundManager->CreateStaticSound(currentFile->GetName(), currentFile->GetData(),
                                                     currentFile->GetSize(), 1, 0);
      }
      ReleaseAndClear(currentFile);
    }
    if (sounds[id] == nullptr) {
      StartupBox(444, "SEを読み込めませんでした: %s", name);
      return false;
    }
  }
  return true;
}

bool Game::LoadMusic() {
  Selene::ISoundManager* soundManager = engineCore->GetSoundManager();
  for (int32_t slot = 0; slot < kMusicSlots; ++slot) {
    const char* name = kMusicFiles[slot];
    if (packReader->IsExist(name)) {
      currentFile = packReader->Open(name);
      if (currentFile != nullptr) {
        bgms[slot] = soundManager->CreateStreamSound(currentFile, "OggVorbis", 1);
      }
      ReleaseAndClear(currentFile);
    }
    if (bgms[slot] == nullptr) {
      StartupBox(455 + 9 * static_cast<unsigned>(slot), "BGMを読み込めませんでした: %s", name);
      return false;
    }
  }
  return true;
}

bool Game::LoadTexture(const std::string& name, int32_t slot) {
  if (slot < 0 || slot >= kTextureSlots) return false;
  if (packReader->IsExist(name.c_str())) {
    currentFile = packReader->Open(name.c_str());
    if (currentFile != nullptr) {
      ReleaseAndClear(textures[slot]);
      textures[slot] = engineCore->GetGraphicsManager()->CreateTextureFromMemory(
          currentFile->GetData(), currentFile->GetSize(), currentFile->GetName(), 0);
    }
    ReleaseAndClear(currentFile);
  }
  if (textures[slot] == nullptr) {
    StartupBox(599, "テクスチャを読み込めませんでした: %s", name);
    return false;
  }
  return true;
}

void Game::SetVolumeSE(int32_t volume) {
  settings.volumeSE = volume;
  for (Selene::IStaticSound* sound : sounds) {
    if (sound != nullptr) sound->SetVolume(0, static_cast<float>(volume));
  }
}

Selene::IStaticSound* Game::GetSound(int32_t id) const {
  return id >= 0 && id < kSoundSlots ? sounds[id] : nullptr;
}

Selene::IStreamSound* Game::GetBGM(int32_t id) const {
  return id >= 0 && id < kMusicSlots ? bgms[id] : nullptr;
}

void Game::RefreshInputDevices() {
  ReleaseAndClear(controller);
  Selene::IInputManager* inputs = engineCore->GetInputManager();
  const int32_t pad = liveInput != nullptr ? liveInput->padId : 0;
  joystick = inputs->GetJoystickCount() > 0 ? inputs->GetJoystick(pad) : nullptr;
  controller = inputs->CreateController(pad);
}

void Game::PopUnlockNotice() {
  if (!unlockQueue.empty()) unlockQueue.pop_front();
}

bool Game::SkipCrowdedFrame(int32_t& crowded) const {
  if (settings.wait == 0 || enemyBulletList == nullptr) return false;
  const size_t bullets = enemyBulletList->size();
  const size_t effects = effectList->size();
  const size_t items = itemList->size();
  const size_t enemies = enemyList->size();
  const bool isCrowded = bullets > 70 || effects > 90 || items > 90 || enemies > 40 ||
                         bullets + effects + items + enemies > 150;
  if (!isCrowded) return false;
  ++crowded;
  return crowded % 3 == 0;
}

void Game::RunFrameLoop() {
  int32_t crowded = 0;
  while (engineCore->Run(frameRate)) {
    if (SkipCrowdedFrame(crowded)) continue;
    sceneList->Update();
    sceneList->Render();
    sceneList->PostUpdate();
    // Held here so that a scene popping itself outlives its own NextScene.
    const std::shared_ptr<Scene> top = sceneList->Top();
    top->NextScene();
    if (sceneList->empty()) break;
  }
}

void Game::Finalize() {
  if (achievements != nullptr) achievements->Save();

  for (ActorList* list :
       {enemyBulletList, effectList, shotList, itemList, enemyList, optionList, bombList}) {
    if (list != nullptr) ClearActorList(*list);
  }
  DeleteAndClear(enemyBulletList);
  scorePopups.clear();
  DeleteAndClear(effectList);
  DeleteAndClear(shotList);
  DeleteAndClear(itemList);
  DeleteAndClear(enemyList);
  DeleteAndClear(optionList);
  DeleteAndClear(bombList);

  DeleteAndClear(sceneList);
  DeleteAndClear(spriteText);
  DeleteAndClear(replayData);
  DeleteAndClear(replayInput);
  DeleteAndClear(liveInput);
  input = nullptr;

  ReleaseAndClear(line);
  for (Selene::IStaticSound*& sound : sounds) ReleaseAndClear(sound);
  for (Selene::IStreamSound*& bgm : bgms) ReleaseAndClear(bgm);
  ReleaseAndClear(renderTarget);
  ReleaseAndClear(controller);
  ReleaseAndClear(font);
  for (Selene::ITexture*& texture : textures) ReleaseAndClear(texture);
  ReleaseAndClear(packReader);
  ReleaseAndClear(currentFile);
  ReleaseAndClear(spriteRenderer);
  ReleaseAndClear(engineCore);
  keyboard = nullptr;
  joystick = nullptr;
  mouse = nullptr;

  UnloadEngine();
}

void Game::UnloadEngine() {
  ReleaseAndClear(engineCoreRef);
  if (engineLibrary_ != nullptr) engineLibrary_->Unload();
  engineLibrary_.reset();
}
