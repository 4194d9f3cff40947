// The pack's registry chunks at start-up, end to end: the chunks call the
// registration functions, and the start-up loads (or fails on) what they
// registered. Uses the recording fake engine of the test support library.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/run.h"
#include "app/startup.h"
#include "core/game.h"
#include "core/registry.h"
#include "fake_engine.h"
#include "temp_dir.h"

namespace {

// Runs the whole start-up against the fake engine. The texture and sound tables are shared between
// tests, so they are emptied before and after each one.
class StartupChunks : public ::testing::Test {
 protected:
  // Each run makes a directory of its own its home: what it writes stays
  // there.
  void SetUp() override {
    homeDir_.emplace("startup_chunks");
    home_ = homeDir_->prefix();
    // The working directory is saved here so TearDown can put it back after the run.
    oldDir_ = std::filesystem::current_path();
    Clear();
    // A missing music file fails the start-up, so every music file goes in the pack before any
    // test adds its own files.
    for (const char* music : kMusicFiles) engine.pack[std::string("snd/") + music] = "ogg";
    // Settings go back to defaults so a value left by an earlier test cannot change this run.
    Game::Instance().settings = GameSettings();
  }
  void TearDown() override {
    Clear();
    Game& game = Game::Instance();
    // The player and achievements a run may build are dropped so the shared game starts the next
    // test empty.
    game.player.reset();
    game.achievements.reset();
    game.settings = GameSettings();
    std::filesystem::current_path(oldDir_);
    homeDir_.reset();
  }
  static void Clear() {
    GetTextureSettings().clear();
    GetSoundSettings().clear();
  }
  void Run() {
    // One frame is enough, since these tests check loading and not play.
    engine.framesToRun = 1;
    app::SetEngineLibrary(engine.Library());
    // Both streams are captured: failures show as a message box on stderr, and the run prints its
    // home directory on stdout.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    app::Run(Game::Instance(), home_);
    out = testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
  }

  fake::Engine engine;
  std::string out, err;

 private:
  std::string home_;
  std::filesystem::path oldDir_;
  std::optional<TempDir> homeDir_;
};

// The chunks register two textures, one sound, a bat animation with one collision rectangle and a
// bat bullet setting; the run must then load all of them from the pack.
TEST_F(StartupChunks, ChunksFillTheRegistriesAndResourcesLoad) {
  engine.pack["motion_bin_00.lua"] =
      "RegisterTextureSetting(TEXTURE_CHARS1, TextureSetting('a.png'))\n"
      "RegisterTextureSetting(TEXTURE_CHARS2, TextureSetting('b.png'))\n";
  engine.pack["motion_bin_01.lua"] = "RegisterSoundSetting(SOUND_SHOT, 'shot.wav')\n";
  engine.pack["motion_bin_02.lua"] =
      "RegisterAnimationInfo(ANIM_ENEMY_BAT, TEXTURE_CHARS2, 4, 3, 0, 16, 16, 16, true)\n"
      "SetCollisionRect(ANIM_ENEMY_BAT, 2, 2, 12, 12)\n";
  engine.pack["motion_bin_04.lua"] =
      "RegisterBulletSetting(BULLET_ENEMY_BAT, BulletSetting(30, 500, 2, 1, false, 'bat', "
      "'Bat'))\n";
  engine.pack["img/a.png"] = "png";
  engine.pack["img/b.png"] = "png";
  engine.pack["snd/shot.wav"] = "wav";
  Run();
  // An empty stderr means no failure box was shown.
  EXPECT_EQ(err, "");
  EXPECT_EQ(GetTextureSettings().size(), 2u);
  EXPECT_EQ(GetSoundSettings()[0], "shot.wav");
  const AnimationInfo& bat = AnimationSetting::Instance().Get(56);
  EXPECT_EQ(bat.frames, 4);
  EXPECT_EQ(bat.collisions.size(), 1u);
  EXPECT_EQ(LookupBulletSetting(347).name, "bat");
  EXPECT_EQ(LookupBulletSetting(347).dispname, "Bat");
  // Each loaded resource is released exactly once at shut-down, and live back at zero means the
  // fake engine has nothing still held.
  EXPECT_EQ(engine.Count("release tex:a.png"), 1);
  EXPECT_EQ(engine.Count("release se:shot.wav"), 1);
  EXPECT_EQ(engine.live, 0);
}

// Each case puts one chunk in slot 00 and expects a box caption and text on stderr. t0, t1 and t3
// are in the pack so that only the case's own cause fails.
TEST_F(StartupChunks, RegisteredFailures) {
  struct Case {
    const char* name;
    const char* chunk;
    const char* box;
    const char* text;
  };
  // In the gap case ids 0, 1 and 3 leave id 2 without a name, so the text ends just after the
  // colon. The failing chunk calls RegisterSoundSetting without a name; its text is empty and
  // matches any message.
  const Case cases[] = {
      {"texture id gap",
       "for _, id in ipairs({ 0, 1, 3 }) do\n"
       "  RegisterTextureSetting(id, TextureSetting('t' .. id .. '.png'))\n"
       "end\n",
       ".\\game (line 599)", "テクスチャを読み込めませんでした: \n"},
      {"texture missing from the pack",
       "RegisterTextureSetting(0, TextureSetting('t0.png'))\n"
       "RegisterTextureSetting(1, TextureSetting('absent.png'))\n",
       ".\\game (line 599)", "テクスチャを読み込めませんでした: absent.png"},
      {"sound missing from the pack", "RegisterSoundSetting(0, 'absent.wav')\n",
       ".\\game (line 444)", "SEを読み込めませんでした: absent.wav"},
      {"failing chunk", "RegisterSoundSetting(0)\n", ".\\game (line 360)", ""},
  };
  for (const Case& c : cases) {
    // Registries are emptied for each case, since each chunk adds to them.
    Clear();
    engine.pack["motion_bin_00.lua"] = c.chunk;
    engine.pack["img/t0.png"] = "png";
    engine.pack["img/t1.png"] = "png";
    engine.pack["img/t3.png"] = "png";
    Run();
    EXPECT_NE(err.find(c.box), std::string::npos) << c.name << ": " << err;
    EXPECT_NE(err.find(c.text), std::string::npos) << c.name << ": " << err;
    // A refused start-up leaves no scene list and releases everything it took.
    EXPECT_EQ(Game::Instance().sceneList, nullptr) << c.name;
    EXPECT_EQ(engine.live, 0) << c.name;
  }
}

}  // namespace
