/*
 * Starts the engine and loads what the game reads from the pack, in this order: the engine library
 * and its core, the window, the pack, the script chunks and configuration, images and sounds
 * handed ahead for decoding, the graphics objects, textures, sound effects, music and input
 * devices. Most failing steps show a message box, and every failure returns false at once, leaving
 * what was made for Finalize. The library and core live in file-level state across calls until
 * UnloadEngine.
 */
#include "app/startup.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/owned_pointers.h"
#include "core/game.h"
#include "core/window_scale.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/signals.h"
#include "script/script.h"

namespace {

using app::ReleaseAndClear;

// The core made by the engine's CreateCore; it keeps its own reference and
// is made at most once while the engine is loaded.
Selene::ICore* engineCoreRef = nullptr;

// While this is set, Initialize has loaded the library, and a second Initialize refuses until
// UnloadEngine resets it.
std::unique_ptr<EngineLibrary> engineLibrary;  // loaded while set
// This is taken by the next Initialize; without it, the shared library in the program's directory
// is used.
std::unique_ptr<EngineLibrary> nextLibrary;    // given by SetEngineLibrary

// The chunks run in this order, and any that the pack lacks is skipped.
constexpr const char* kScriptChunks[5] = {"motion_bin_00.lua", "motion_bin_01.lua",
                                          "motion_bin_02.lua", "motion_bin_03.lua",
                                          "motion_bin_04.lua"};

// The start-up message box of source line `line`; "%s" in `text` becomes
// `name`.
void StartupBox(unsigned line, const std::string& text, const std::string& name = std::string()) {
  std::string message = text;
  const size_t at = message.find("%s");
  // Only the first "%s" is replaced; text without one is shown as it stands.
  if (at != std::string::npos) message.replace(at, 2, name);
  char caption[64];
  // snprintf cuts the caption to fit the 64 bytes, ending NUL included.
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

// Releases an engine file.
struct FileRelease {
  void operator()(Selene::IFile* file) const { file->Release(); }
};
// The files handed ahead, by slot (null where none was opened).
using OpenedFiles = std::vector<std::unique_ptr<Selene::IFile, FileRelease>>;

// Hands the pack's copy of each image and sound effect that the loading
// steps below will ask for to the engine, which decodes them on worker
// threads meanwhile; loading takes the results. Nothing is reported here: a
// missing or unreadable file fails at its own step, as it would without.
OpenedFiles DecodeAhead(Game& game, Selene::IFileManager* files, const char* directory,
                        const std::map<int32_t, std::string>& names, int32_t slots,
                        void (Selene::ICore::*decode)(Selene::IFile*)) {
  files->SetCurrentDirectory(directory);
  // Only ids below the lesser of the name count and `slots` get a file. Example: names with ids 0,
  // 1 and 5 and 10 slots give a count of 3, so id 5 is skipped.
  const int32_t count = std::min(static_cast<int32_t>(names.size()), slots);
  OpenedFiles opened(static_cast<size_t>(std::max(count, 0)));
  for (const auto& [id, name] : names) {
    // Negative, out-of-range or absent names leave their slot null.
    if (id < 0 || id >= count || !game.packReader->IsExist(name.c_str())) continue;
    auto& file = opened[static_cast<size_t>(id)];
    file.reset(game.packReader->Open(name.c_str()));
    // The member pointer picks the image or the sound decoder of the core.
    if (file != nullptr) (game.engineCore->*decode)(file.get());
  }
  return opened;
}

// `opened` holds the files that DecodeAhead opened for the sound slots: the
// same name in the same directory gives the same file, which is not inflated
// a second time.
bool LoadSounds(Game& game, OpenedFiles& opened) {
  Selene::ISoundManager* soundManager = game.engineCore->GetSoundManager();
  const auto& soundNames = GetSoundSettings();
  for (const auto& [id, name] : soundNames) {
    // An out-of-range id is only printed, and start-up goes on.
    if (id < 0 || id >= kSoundSlots) {
      std::printf("sound %d not loaded: sound ids are 0..%d\n", id, kSoundSlots - 1);
    }
  }
  const int32_t soundCount = static_cast<int32_t>(soundNames.size());
  // This uses the same bound as DecodeAhead. A gap in the ids, such as names {0, 2}, gives id 1 an
  // empty name, and any slot that ends without a sound stops start-up.
  for (int32_t id = 0; id < soundCount && id < kSoundSlots; ++id) {
    const auto it = soundNames.find(id);
    const std::string name = it != soundNames.end() ? it->second : std::string();
    const size_t slot = static_cast<size_t>(id);
    if (slot < opened.size() && opened[slot] != nullptr) {
      // release() moves ownership out of the vector, so the file is released once, by
      // ReleaseAndClear below.
      game.currentFile = opened[slot].release();
    } else if (game.packReader->IsExist(name.c_str())) {
      game.currentFile = game.packReader->Open(name.c_str());
    }
    if (game.currentFile != nullptr) {
      game.sounds[id] =
          soundManager->CreateStaticSound(game.currentFile->GetName(), game.currentFile->GetData(),
                                          game.currentFile->GetSize(), 1, 0);
    }
    // `currentFile` is null again before the next id, which the check above depends on.
    ReleaseAndClear(game.currentFile);
    // The first missing sound stops loading, and later slots stay empty.
    if (game.sounds[id] == nullptr) {
      StartupBox(444, "SEを読み込めませんでした: %s", name);
      return false;
    }
  }
  return true;
}

bool LoadMusic(Game& game) {
  Selene::ISoundManager* soundManager = game.engineCore->GetSoundManager();
  for (int32_t slot = 0; slot < kMusicSlots; ++slot) {
    const char* name = kMusicFiles[slot];
    // A file missing from the pack leaves its slot null, which fails just below.
    if (game.packReader->IsExist(name)) {
      game.currentFile = game.packReader->Open(name);
      if (game.currentFile != nullptr) {
        game.bgms[slot] = soundManager->CreateStreamSound(game.currentFile, "OggVorbis", 1);
      }
      ReleaseAndClear(game.currentFile);
    }
    if (game.bgms[slot] == nullptr) {
      StartupBox(455 + 9 * static_cast<unsigned>(slot), "BGMを読み込めませんでした: %s", name);
      return false;
    }
  }
  return true;
}

}  // namespace

namespace app {

void SetEngineLibrary(std::unique_ptr<EngineLibrary> library) { nextLibrary = std::move(library); }

bool Initialize(Game& game) {
  // The rate is probed before the engine loads and is used only for the vsync choice further down.
  const int refreshRate = platform::ProbeRefreshRate();

  if (engineLibrary != nullptr) return false;
  engineLibrary = nextLibrary != nullptr
                      ? std::move(nextLibrary)
                      : MakeSharedLibrary(platform::ProgramDirectory() + "Selene.so");
  if (!engineLibrary->Load()) {
    // The pointer is reset so that a later Initialize can try to load again.
    engineLibrary.reset();
    EngineLibraryBox();
    return false;
  }
  // The core is created once per loaded library and reused by later calls; UnloadEngine nulls it
  // so that a new one is made.
  if (engineCoreRef == nullptr) {
    CreateCoreFn create = engineLibrary->FindCreateCore();
    if (create != nullptr) engineCoreRef = create();
    if (engineCoreRef == nullptr) {
      EngineLibraryBox();
      return false;
    }
  }
  // This is the game's own reference, released in Finalize; the file-level reference is released
  // by UnloadEngine.
  engineCoreRef->AddRef();
  game.engineCore = engineCoreRef;

  if (!game.engineCore->OpenWindow("QUORVELTAN 1.03", screenWidth, screenHeight, 1, 1)) {
    StartupBox(326, "エンジンを初期化できませんでした");
    return false;
  }

  game.engineCore->Prepare(1);
  Selene::IFileManager* files = game.engineCore->GetFileManager();
  const char* roots[1] = {""};
  // The single empty root makes pack paths relative to the current directory that Run set.
  files->SetRootDirectories(roots, 1);
  game.currentFile = files->OpenPack("stg0.spb", 0);
  if (game.currentFile == nullptr) {
    StartupBox(338, "パックファイルがありません");
    return false;
  }
  game.packReader = files->CreatePackReader(game.currentFile);
  // `currentFile` is emptied here so that later loaders start from null.
  ReleaseAndClear(game.currentFile);

  for (const char* chunk : kScriptChunks) {
    if (!game.packReader->IsExist(chunk)) continue;
    Selene::IFile* file = game.packReader->Open(chunk);
    // A chunk that cannot be opened counts as a failed chunk.
    const bool ran = file != nullptr && script::Script::Instance().RunChunk(
                                            file->GetData(), static_cast<size_t>(file->GetSize()),
                                            "chunknamea", chunk);
    ReleaseAndClear(file);
    if (!ran) {
      // A chunk ended by a stop request has not failed.
      if (!platform::StopRequested()) StartupBox(360, "スクリプトを読み込めませんでした");
      return false;
    }
  }

  // A false DoFile is only recorded; only a stop request during it ends start-up.
  game.keyConfigRefused = !script::Script::Instance().DoFile();
  if (platform::StopRequested()) return false;
  game.LoadConfig();
  // The MILD value is copied after LoadConfig, so it reflects the loaded settings.
  game.savedMild = game.settings.mild;
  // Texture files are views of the pack: opened again below at no cost.
  DecodeAhead(game, files, "img", GetTextureSettings(), kTextureSlots,
              &Selene::ICore::DecodeImageAhead);
  // These files are kept until LoadSounds takes them by slot.
  OpenedFiles soundFiles = DecodeAhead(game, files, "snd", GetSoundSettings(), kSoundSlots,
                                       &Selene::ICore::DecodeSoundAhead);

  // Refresh rates from 1 to 59 force vsync off; for example, 50 Hz turns it off. A rate of 0 or
  // below keeps the setting.
  if (refreshRate > 0 && refreshRate < 60) game.settings.vsync = 0;
  if (!game.engineCore->CreateGraphicsManager(Selene::Point2DI{0, 3}, game.settings.vsync != 0)) {
    StartupBox(384, "グラフィックマネージャを作成できませんでした");
    return false;
  }
  Selene::IGraphicsManager* graphics = game.engineCore->GetGraphicsManager();
  game.renderTarget = graphics->CreateRenderTarget(Selene::Point2DI{320, 240}, 11, 0, "NODATA");
  if (game.renderTarget == nullptr) {
    StartupBox(394, "ターゲットテクスチャを作成できませんでした");
    return false;
  }
  game.spriteRenderer = graphics->CreateSpriteRenderer();
  game.font = graphics->CreateFont("ＭＳ ゴシック", 24, 0, 0);

  files->SetCurrentDirectory("img");
  const auto& textureNames = GetTextureSettings();
  // Out-of-range ids are only printed, as with the sounds.
  for (const auto& [id, name] : textureNames) {
    if (id < 0 || id >= kTextureSlots) {
      std::printf("texture %d not loaded: texture ids are 0..%d\n", id, kTextureSlots - 1);
    }
  }
  const int32_t textureCount = static_cast<int32_t>(textureNames.size());
  // The first texture that fails to load stops start-up, with no box from this file.
  for (int32_t id = 0; id < textureCount && id < kTextureSlots; ++id) {
    const auto it = textureNames.find(id);
    if (!game.LoadTexture(it != textureNames.end() ? it->second : std::string(), id)) return false;
  }

  game.engineCore->Prepare(2);
  // The plugin directory and the "snd" directory are set before LoadSounds, which opens its files
  // relative to them.
  game.engineCore->GetSoundManager()->SetPluginDirectory("Plugin/Sound");
  files->SetCurrentDirectory("snd");
  if (!LoadSounds(game, soundFiles) || !LoadMusic(game)) return false;
  // The effect volume is applied only after every sound slot is filled.
  game.SetVolumeSE(game.settings.volumeSE);

  game.line = graphics->CreateLineRenderer();
  game.engineCore->Prepare(3);
  Selene::IInputManager* inputs = game.engineCore->GetInputManager();
  game.keyboard = inputs->GetKeyboard();
  // Only the first joystick is used; with none, the pointer stays null.
  game.joystick = inputs->GetJoystickCount() > 0 ? inputs->GetJoystick(0) : nullptr;
  game.controller = inputs->CreateController(0);
  game.mouse = inputs->GetMouse();

  game.LoadHiscore();
  game.engineCore->FinishStartup(0);
  return true;
}

void UnloadEngine() {
  // The core's file-level reference is dropped before the library is unloaded.
  ReleaseAndClear(engineCoreRef);
  if (engineLibrary != nullptr) engineLibrary->Unload();
  // Resetting the library lets the next Initialize load one again.
  engineLibrary.reset();
}

}  // namespace app
