/*
 * Drives the program's start-up, frame loop and shut-down in this process through the fake engine,
 * which records each call as a log entry for the tests to count and compare. The fixture gives
 * each test a fresh home directory, empty texture and sound registries, a pack holding the music
 * files and default settings. Run then captures stdout and stderr around app::Run. The tests cover
 * the release order at shut-down, the box each failing step shows and what it leaves behind, files
 * handed ahead of loading, slot limits, the VSYNC rule, chunk order, texture reloading and
 * joystick switching.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <lua.hpp>
#include <optional>

#include "api/api.h"
#include "app/run.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "core/game.h"
#include "core/input.h"
#include "core/registry.h"
#include "fake_engine.h"
#include "script/script.h"
#include "temp_dir.h"

namespace {

using Events = std::vector<std::string>;

// stat succeeds for directories as well as files, which is why it can check both the replay
// directory and the record files.
bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Empties the two shared registries so ids from one test never reach the next.
void ClearRegistries() {
  GetTextureSettings().clear();
  GetSoundSettings().clear();
}

// Runs Game::Run in this process against the fake engine.
class Startup : public ::testing::Test {
 protected:
  // Each run makes a directory of its own its home: what it writes stays
  // there.
  void SetUp() override {
    homeDir_.emplace("startup");
    home = homeDir_->prefix();
    oldDir_ = std::filesystem::current_path();
    // Built here as well so that tests calling Initialize directly, without Run, still find the
    // script API in place.
    script::Script::Instance().Init(api::ScriptApi());  // Run builds it before Initialize
    ClearRegistries();
    // With QV_REFRESH_RATE unset the rate is unknown, and the configured VSYNC value is kept.
    unsetenv("QV_REFRESH_RATE");
    for (const char* music : kMusicFiles) engine.pack[std::string("snd/") + music] = "ogg";
    Game::Instance().settings = GameSettings();
  }
  void TearDown() override {
    ClearRegistries();
    unsetenv("QV_REFRESH_RATE");
    Game& game = Game::Instance();
    game.player.reset();
    game.achievements.reset();
    game.settings = GameSettings();
    std::filesystem::current_path(oldDir_);
    homeDir_.reset();
  }

  // Id N is registered as tN.png and img/tN.png goes in the pack, so each id loads unless a test
  // removes its file.
  void RegisterTextures(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) {
      const std::string name = "t" + std::to_string(id) + ".png";
      GetTextureSettings()[id] = name;
      engine.pack["img/" + name] = "png";
    }
  }
  // Registers sounds 0 to count-1 as sN.wav and puts each under snd/; a count of 0 registers none.
  void RegisterSounds(int32_t count) {
    for (int32_t id = 0; id < count; ++id) {
      const std::string name = "s" + std::to_string(id) + ".wav";
      GetSoundSettings()[id] = name;
      engine.pack["snd/" + name] = "wav";
    }
  }

  // With no library given, the fake engine's own is used: it loads and has its export. Failure
  // cases pass a library built without one or the other.
  void Run(std::unique_ptr<EngineLibrary> library = nullptr) {
    app::SetEngineLibrary(library != nullptr ? std::move(library) : engine.Library());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    app::Run(Game::Instance(), home);
    out = testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
  }

  // After a refused start-up there must be no scene list, input or achievements, no frame run and
  // no engine object still live. None of the three record files may be written to home.
  void ExpectNothingOfTheRunBuilt() {
    Game& game = Game::Instance();
    EXPECT_EQ(game.sceneList, nullptr);
    EXPECT_EQ(game.liveInput, nullptr);
    EXPECT_EQ(game.achievements, nullptr);
    EXPECT_EQ(engine.Count("run 60"), 0);
    EXPECT_EQ(engine.live, 0);
    // No achievement table, so no "acv.dat" either.
    for (const char* file : {"config.dat", "hiscore.dat", "acv.dat"}) {
      EXPECT_FALSE(Exists(home + file)) << file;
    }
  }

  fake::Engine engine;
  std::string out, err;
  std::string home;  // ends in '/'

 private:
  std::filesystem::path oldDir_;
  std::optional<TempDir> homeDir_;
};

// Three frames produce four "run 60" entries but only three "prepare" entries; finish, plugins and
// the sound effects' volume calls appear once each.
TEST_F(Startup, PrintsDirectoryRunsAndShutsDown) {
  RegisterTextures({0, 1, 2, 3});
  RegisterSounds(2);
  engine.framesToRun = 3;
  Run();
  // The first line of stdout is the home directory, trailing '/' included.
  EXPECT_EQ(out.substr(0, out.find('\n') + 1), home + "\n");
  EXPECT_EQ(err, "");
  EXPECT_EQ(engine.Count("run 60"), 4);
  EXPECT_EQ(engine.Count("window 'QUORVELTAN 1.03' 640x480"), 1);
  EXPECT_EQ(engine.Count("render target 320x240 NODATA"), 1);
  EXPECT_EQ(engine.Entries("prepare"), (Events{"prepare 1", "prepare 2", "prepare 3"}));
  EXPECT_EQ(engine.Count("finish 0"), 1);
  EXPECT_EQ(engine.Count("plugins Plugin/Sound"), 1);
  EXPECT_EQ(engine.Entries("se:"), (Events{"se:s0.wav volume 0 50", "se:s1.wav volume 0 50"}));
  // The run creates a replay directory under home.
  EXPECT_TRUE(Exists(home + "replay"));

  // Shut-down: every owned object released once, in order; the lent
  // keyboard, joystick and mouse never; the core twice (its own and the
  // process-wide reference), then the library unloaded.
  const auto lastRun = std::find(engine.log.rbegin(), engine.log.rend(), "run 60").base();
  Events shutdown;
  for (auto it = lastRun; it != engine.log.end(); ++it) shutdown.push_back(*it);
  EXPECT_EQ(shutdown, (Events{"release line",           "release se:s0.wav",
                              "release se:s1.wav",      "release bgm:hoozuki_rc2.ogg",
                              "release bgm:bgm2.ogg",   "release bgm:bgm3_2.ogg",
                              "release bgm:bgm3_1.ogg", "release bgm:bgm4.ogg",
                              "release bgm:bgmED.ogg",  "release target",
                              "release controller:0",   "release font",
                              "release tex:t0.png",     "release tex:t1.png",
                              "release tex:t2.png",     "release tex:t3.png",
                              "release reader",         "release sprites",
                              "release core",           "release core",
                              "unload library"}));
  for (const char* lent : {"keyboard", "joystick:0", "mouse"}) {
    EXPECT_EQ(engine.Count(std::string("release ") + lent), 0) << lent;
  }
  EXPECT_EQ(engine.live, 0);
  Game& game = Game::Instance();
  // Shut-down also sets the game's pointers to null, not only releasing their objects.
  EXPECT_EQ(game.engineCore, nullptr);
  EXPECT_EQ(game.sceneList, nullptr);
  EXPECT_EQ(game.stageEvents, nullptr);
  EXPECT_EQ(game.keyboard, nullptr);
}

// One failing step. arrange breaks the fake engine for that step, and line is the number expected
// in the box caption, with 0 meaning the engine-library box. libraryLoads and hasExport build a
// library that fails to load or lacks its entry point.
struct FailureCase {
  const char* name;
  std::function<void(fake::Engine&)> arrange;
  unsigned line;  // 0: the engine-library box
  std::string text;
  bool libraryLoads = true;
  bool hasExport = true;
};

// Each case breaks one step. Its box must appear, the home line must still print, nothing may be
// left built, and the library is unloaded only when it was loaded.
TEST_F(Startup, EachFailingStepShowsItsBoxAndBuildsNothing) {
  const std::string engineText =
      "エンジンモジュールが開けませんでした。\n考えられる理由\n ・Selene.soが存在しない\n"
      " ・DirectXのバージョンが古い\n ・SSEをサポートしていない";
  std::vector<FailureCase> cases = {
      {"module missing", nullptr, 0, engineText, false, true},
      {"export missing", nullptr, 0, engineText, true, false},
      {"window", [](fake::Engine& e) { e.openWindowOk = false; }, 326,
       "エンジンを初期化できませんでした"},
      {"pack", [](fake::Engine& e) { e.packPresent = false; }, 338, "パックファイルがありません"},
      {"script chunk", [](fake::Engine& e) { e.pack["motion_bin_02.lua"] = "this is not lua"; },
       360, "スクリプトを読み込めませんでした"},
      {"graphics", [](fake::Engine& e) { e.graphicsOk = false; }, 384,
       "グラフィックマネージャを作成できませんでした"},
      {"render target", [](fake::Engine& e) { e.renderTargetOk = false; }, 394,
       "ターゲットテクスチャを作成できませんでした"},
      {"texture", [](fake::Engine& e) { e.pack.erase("img/t1.png"); }, 599,
       "テクスチャを読み込めませんでした: t1.png"},
      {"texture unreadable", [](fake::Engine& e) { e.pack["img/t0.png"] = "bad"; }, 599,
       "テクスチャを読み込めませんでした: t0.png"},
      {"sound", [](fake::Engine& e) { e.pack.erase("snd/s1.wav"); }, 444,
       "SEを読み込めませんでした: s1.wav"},
  };
  // One case is added per music slot, with caption 455 + 9 × slot: slot 0 gives 455, slot 1 gives
  // 464 and slot 2 gives 473.
  for (int slot = 0; slot < kMusicSlots; ++slot) {
    const std::string file = kMusicFiles[slot];
    cases.push_back({"music", [file](fake::Engine& e) { e.pack.erase("snd/" + file); },
                     455u + 9u * static_cast<unsigned>(slot),
                     "BGMを読み込めませんでした: " + file});
  }
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.line));
    // A fresh fake engine for each case, since the previous case changed its flags and pack.
    engine = fake::Engine();
    for (const char* music : kMusicFiles) engine.pack[std::string("snd/") + music] = "ogg";
    ClearRegistries();
    RegisterTextures({0, 1});
    RegisterSounds(2);
    if (c.arrange) c.arrange(engine);
    // Five frames would run if the start-up succeeded; ExpectNothingOfTheRunBuilt checks that none
    // did.
    engine.framesToRun = 5;
    Run(engine.Library(c.libraryLoads, c.hasExport));

    // Library failures are captioned with the engine module's file name, and every other step with
    // the game caption and its number.
    const std::string caption =
        c.line == 0 ? "Selene.so" : ".\\game (line " + std::to_string(c.line) + ")";
    EXPECT_NE(err.find(caption), std::string::npos) << err;
    EXPECT_NE(err.find(c.text), std::string::npos) << err;
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), home + "\n");
    ExpectNothingOfTheRunBuilt();
    // "unload library" is logged only for a library that was loaded, so the module-missing case
    // expects none.
    EXPECT_EQ(engine.Count("unload library"), c.libraryLoads ? 1 : 0);
  }
}

// The images and sound effects are handed to the engine to decode ahead, in
// slot order, before the renderer is made; a missing file is skipped there
// and still fails at its own step. A sound effect is opened once: loading
// takes the file handed ahead.
TEST_F(Startup, HandsTheRegisteredFilesAheadBeforeTheRenderer) {
  // When t1 is missing, only that image is skipped among the files handed ahead and all three
  // sounds are still handed. When s1 is missing, only that sound is skipped. In both cases the
  // load then fails at the missing file.
  const struct {
    const char* missing;
    Events ahead;
    std::string box;
  } cases[] = {
      {"img/t1.png",
       {"ahead img:t0.png", "ahead img:t2.png", "ahead se:s0.wav", "ahead se:s1.wav",
        "ahead se:s2.wav"},
       "テクスチャを読み込めませんでした: t1.png"},
      {"snd/s1.wav",
       {"ahead img:t0.png", "ahead img:t1.png", "ahead img:t2.png", "ahead se:s0.wav",
        "ahead se:s2.wav"},
       "SEを読み込めませんでした: s1.wav"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    engine = fake::Engine();
    for (const char* music : kMusicFiles) engine.pack[std::string("snd/") + music] = "ogg";
    ClearRegistries();
    RegisterTextures({0, 1, 2});
    RegisterSounds(3);
    engine.pack.erase(c.missing);
    Run();
    EXPECT_EQ(engine.Entries("ahead"), c.ahead);
    // Index of the first log entry equal to entry, or the log's size when it is absent.
    const auto at = [&](const std::string& entry) {
      return std::find(engine.log.begin(), engine.log.end(), entry) - engine.log.begin();
    };
    // The last file handed ahead comes before the graphics manager is made.
    EXPECT_LT(at(c.ahead.back()), at("graphics vsync=1"));
    EXPECT_NE(err.find(c.box), std::string::npos) << err;
    // s0.wav loads before either failure, so the file handed ahead for it is released exactly
    // once.
    EXPECT_EQ(engine.Count("release file:s0.wav"), 1);
    ExpectNothingOfTheRunBuilt();
  }
}

// Ids 0, 1 and 3 leave id 2 without a name, so loading stops there with an empty name in the text.
// t0 and t1 have already loaded and are released once.
TEST_F(Startup, TextureIdGapFailsOnTheMissingIdWithAnEmptyName) {
  RegisterTextures({0, 1, 3});
  engine.framesToRun = 5;
  Run();
  EXPECT_NE(err.find(".\\game (line 599)"), std::string::npos) << err;
  EXPECT_NE(err.find("テクスチャを読み込めませんでした: \n"), std::string::npos) << err;
  EXPECT_EQ(engine.Count("release tex:t0.png"), 1);
  EXPECT_EQ(engine.Count("release tex:t1.png"), 1);
  ExpectNothingOfTheRunBuilt();
}

// By these checks, texture slots end at 15 and sound slots at 31. Ids 16, 32 and the negative id
// -1 are reported on stdout and skipped, and the run still succeeds.
TEST_F(Startup, IdsOutsideTheSlotTablesAreNotLoaded) {
  RegisterTextures({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  RegisterSounds(33);
  GetTextureSettings()[-1] = "negative.png";
  engine.framesToRun = 1;
  Run();
  EXPECT_EQ(err, "");
  EXPECT_NE(out.find("texture 16 not loaded"), std::string::npos) << out;
  EXPECT_NE(out.find("texture -1 not loaded"), std::string::npos) << out;
  EXPECT_NE(out.find("sound 32 not loaded"), std::string::npos) << out;
  EXPECT_EQ(engine.Count("release tex:t16.png"), 0);
  EXPECT_EQ(engine.Count("release tex:t15.png"), 1);
  EXPECT_EQ(engine.Count("release se:s31.wav"), 1);
  EXPECT_EQ(engine.Count("release se:s32.wav"), 0);
  EXPECT_EQ(engine.Count("run 60"), 2);
}

// Rates 50 and 59 turn VSYNC off over a configured 1, while 60 and 75 keep it on. With no rate
// known, the configured value of 1 or 0 is used as it is.
TEST_F(Startup, VsyncOffBelowSixtyHertzOnly) {
  const struct {
    const char* rate;  // nullptr: unknown
    int32_t configured;
    const char* expected;
  } cases[] = {{"50", 1, "graphics vsync=0"},    {"59", 1, "graphics vsync=0"},
               {"60", 1, "graphics vsync=1"},    {"75", 1, "graphics vsync=1"},
               {nullptr, 1, "graphics vsync=1"}, {nullptr, 0, "graphics vsync=0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate != nullptr ? c.rate : "unknown");
    engine = fake::Engine();
    for (const char* music : kMusicFiles) engine.pack[std::string("snd/") + music] = "ogg";
    if (c.rate != nullptr) {
      setenv("QV_REFRESH_RATE", c.rate, 1);
    } else {
      unsetenv("QV_REFRESH_RATE");
    }
    Game::Instance().settings.vsync = c.configured;
    Run();
    EXPECT_EQ(engine.Entries("graphics"), (Events{c.expected}));
  }
  // The forced-off value is not saved: no config.dat appears in home.
  EXPECT_FALSE(Exists(home + "config.dat"));
}

// Chunk 01 starts the global string and chunk 03 appends to it, so "13" shows that 01 ran before
// 03. Init, defined in chunk 03, must be called once across two frames.
TEST_F(Startup, ChunksRunInOrderAndInitIsCalledOnce) {
  engine.pack["motion_bin_01.lua"] = "order = (order or '') .. '1'";
  engine.pack["motion_bin_03.lua"] =
      "order = order .. '3'\nfunction Init() initCalls = (initCalls or 0) + 1 end";
  engine.framesToRun = 2;
  Run();
  EXPECT_EQ(err, "");
  lua_State* L = script::Script::Instance().state();
  ASSERT_NE(L, nullptr);
  lua_getglobal(L, "order");
  EXPECT_STREQ(lua_tostring(L, -1), "13");
  lua_getglobal(L, "initCalls");
  // lua_tonumber returns a double, so the count is compared as 1.0.
  EXPECT_EQ(lua_tonumber(L, -1), 1.0);
  // Pops both pushed globals, leaving the Lua stack as it was found.
  lua_pop(L, 2);
}

// Calls Initialize directly, without Run, so the game can be used after start-up and before
// Finalize.
TEST_F(Startup, LoadTextureKeepsSlotWhenNameIsMissingAndReplacesOtherwise) {
  RegisterTextures({0, 1});
  engine.pack["img/other.png"] = "png";
  Game& game = Game::Instance();
  app::SetEngineLibrary(engine.Library());
  testing::internal::CaptureStderr();
  ASSERT_TRUE(app::Initialize(game));
  EXPECT_FALSE(app::Initialize(game));  // not repeated while the engine is loaded
  Selene::ITexture* held = game.textures[0];
  // A name that is not in the pack returns true and leaves slot 0's texture in place, with no box
  // shown.
  EXPECT_TRUE(game.LoadTexture("missing.png", 0));
  EXPECT_EQ(game.textures[0], held);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  // The next load opens its name through the file manager, so the current directory is set to img
  // first.
  game.engineCore->GetFileManager()->SetCurrentDirectory("img");
  // Loading into slot 1 releases the old t1 texture and the opened file, and no current file is
  // left held.
  EXPECT_TRUE(game.LoadTexture("other.png", 1));
  EXPECT_EQ(engine.Count("release tex:t1.png"), 1);
  EXPECT_EQ(engine.Count("release file:other.png"), 1);
  EXPECT_EQ(game.currentFile, nullptr);

  testing::internal::CaptureStderr();
  // Slot 9 was never registered and holds no texture; the missing name fails there with the
  // texture box. Slot 16 lies past the table.
  EXPECT_FALSE(game.LoadTexture("missing.png", 9));
  EXPECT_FALSE(game.LoadTexture("other.png", 16));  // no slot 16
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(".\\game (line 599)"), std::string::npos) << err;
  EXPECT_NE(err.find("テクスチャを読み込めませんでした: missing.png"), std::string::npos) << err;
  // Finalize releases everything Initialize built, leaving no live engine object.
  app::Finalize(game);
  EXPECT_EQ(engine.live, 0);
}

// With two joysticks and the live input on pad 1, a refresh drops controller 0 and takes joystick
// 1. With no joysticks, joystick becomes null but a controller is still made, and Finalize
// releases controller 1 a second time.
TEST_F(Startup, RefreshInputDevicesFollowsTheLivePadIndex) {
  engine.joystickCount = 2;
  Game& game = Game::Instance();
  app::SetEngineLibrary(engine.Library());
  ASSERT_TRUE(app::Initialize(game));
  Input live;
  live.padId = 1;
  game.liveInput = &live;
  game.RefreshInputDevices();
  EXPECT_EQ(engine.Count("release controller:0"), 1);
  EXPECT_EQ(game.joystick, game.engineCore->GetInputManager()->GetJoystick(1));
  engine.joystickCount = 0;
  game.RefreshInputDevices();
  EXPECT_EQ(game.joystick, nullptr);
  EXPECT_EQ(engine.Count("release controller:1"), 1);
  EXPECT_NE(game.controller, nullptr);
  // The game points at a local Input, so the pointer is cleared before Finalize and before the
  // local goes out of scope.
  game.liveInput = nullptr;
  app::Finalize(game);
  EXPECT_EQ(engine.Count("release controller:1"), 2);
  EXPECT_EQ(engine.live, 0);
}

}  // namespace
