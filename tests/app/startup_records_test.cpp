/*
 * Runs the start-up and shut-down against the fake engine with a settings file and a full
 * high-score file in place. Each case checks that the sound volume and the third ranking table are
 * read in, that VSYNC follows the refresh rate, and that both files come back byte for byte.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "api/api.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "core/game.h"
#include "core/registry.h"
#include "fake_engine.h"
#include "record_files.h"
#include "script/script.h"

namespace {

// The start-up reads both files from the current directory, before the
// graphics are made, and writes neither: VSYNC turned off for a slow display
// stays in memory only.
TEST_F(RecordFiles, StartupReadsTheRecordsAndWritesNothing) {
  // A rate of 50 turns VSYNC off even when the file says 1, while at 60 the file's value is used.
  const struct {
    const char* rate;
    int32_t fileVsync;
    const char* graphics;
  } cases[] = {
      {"50", 1, "graphics vsync=0"}, {"60", 0, "graphics vsync=0"}, {"60", 1, "graphics vsync=1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    const Bytes config = ConfigBytes(30, c.fileVsync, "ZED");
    Write("config.dat", config);
    Write("hiscore.dat", FullHiscore());
    Reset();
    fake::Engine engine;
    for (const char* music : kMusicFiles) engine.pack[std::string("snd/") + music] = "ogg";
    // The rate comes from this variable, which is unset after each case so it cannot leak into the
    // next.
    setenv("QV_REFRESH_RATE", c.rate, 1);
    script::Script::Instance().Init(api::ScriptApi());
    app::SetEngineLibrary(engine.Library());
    testing::internal::CaptureStdout();
    const bool started = app::Initialize(game);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(started);
    EXPECT_EQ(engine.Entries("graphics"), std::vector<std::string>{c.graphics});
    EXPECT_EQ(game.settings.volumeSE, 30);
    EXPECT_EQ(game.rankingTables[2].size(), 10u);
    app::Finalize(game);
    unsetenv("QV_REFRESH_RATE");
    EXPECT_EQ(Read("config.dat"), config);
    EXPECT_EQ(Read("hiscore.dat"), FullHiscore());
  }
}

}  // namespace
