// The core's frame pump, its headless hooks and its shut-down.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "selene/Selene.h"
#include "support/png_image.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and removes them afterwards.
class ScopedEnv {
 public:
  // Each named variable is set with overwrite on, so a value already in the environment is
  // replaced for the test's duration.
  ScopedEnv(std::initializer_list<std::pair<const char*, std::string>> vars) {
    for (const auto& [name, value] : vars) {
      setenv(name, value.c_str(), 1);
      // Only the pointer is kept; at every call site shown the names are string literals, which
      // outlive the object.
      names_.push_back(name);
    }
  }
  ~ScopedEnv() {
    // The variables are removed outright, so one set before the test is gone afterwards rather
    // than put back.
    for (const char* n : names_) unsetenv(n);
  }

 private:
  std::vector<const char*> names_;
};

// Runs `frames` calls of the pump at 60 frames per second, expecting each to keep going, and
// returns the wall time they took on the monotonic steady clock.
double SecondsFor(Selene::ICore* core, int frames) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) EXPECT_TRUE(core->Run(60));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// With QV_MAX_FRAMES at 3, calls one to three return true and every later call returns false;
// QV_UNTHROTTLED keeps the test from waiting a sixtieth of a second per frame.
TEST(CoreHooks, MaxFramesEndsThePumpAtCallNPlusOne) {
  ScopedEnv env{{"QV_MAX_FRAMES", "3"}, {"QV_UNTHROTTLED", "1"}};
  Selene::ICore* core = CreateCore();
  ASSERT_TRUE(core->OpenWindow("test", 64, 64, 1, 1));
  EXPECT_TRUE(core->Run(60));
  EXPECT_TRUE(core->Run(60));
  EXPECT_TRUE(core->Run(60));
  EXPECT_FALSE(core->Run(60));
  EXPECT_FALSE(core->Run(60));
  core->Release();
}

TEST(CoreHooks, PumpPacesToTheFrameRateUnlessUnthrottled) {
  {
    Selene::ICore* core = CreateCore();
    // Frames 2..7 each wait for their deadline: at least 5 periods.
    const double paced = SecondsFor(core, 7);
    // Six periods at 60 per second are 0.1 s; the bound of 0.098 s leaves 2 ms for clock
    // granularity, and 0.5 s catches a pump that oversleeps.
    EXPECT_GE(paced, 6.0 / 60 - 0.002);
    EXPECT_LT(paced, 0.5);
    core->Release();
  }
  // Set only after the paced block, so the first core runs with pacing and the second without it.
  ScopedEnv env{{"QV_UNTHROTTLED", "1"}};
  Selene::ICore* core = CreateCore();
  // Paced, 60 frames would take about 59 periods, near 0.98 s, so finishing under 0.25 s shows the
  // waiting is skipped.
  EXPECT_LT(SecondsFor(core, 60), 0.25);
  core->Release();
}

TEST(CoreHooks, ClosingTheWindowEndsThePump) {
  ScopedEnv env{{"QV_UNTHROTTLED", "1"}};
  Selene::ICore* core = CreateCore();
  ASSERT_TRUE(core->OpenWindow("test", 64, 64, 1, 1));
  EXPECT_TRUE(core->Run(60));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // The quit goes straight into SDL's queue, the same path a closed window takes, and the pump
  // then stays ended on later calls.
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_FALSE(core->Run(60));
  EXPECT_FALSE(core->Run(60));
  core->Release();
}

// SIGINT and SIGTERM belong to the host program: with no handler of the
// host's, SIGTERM ends the process as by default instead of becoming a quit
// event of SDL's.
TEST(CoreHooksDeathTest, SignalsAreLeftToTheHost) {
  // The threadsafe style re-runs the test binary for the death test instead of forking the current
  // process, which matters once SDL has started threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The signal is raised after the window opens, so any handler installed during SDL's start-up
  // would already be in place; std::exit(0) is reached only if the signal were swallowed, and that
  // exit fails the KilledBySignal check.
  EXPECT_EXIT(
      {
        Selene::ICore* core = CreateCore();
        core->OpenWindow("test", 64, 64, 1, 1);
        std::raise(SIGTERM);
        core->Run(60);
        std::exit(0);
      },
      testing::KilledBySignal(SIGTERM), "");
}

// Frames 2 and 4 of four are captured, each after its final blit: frame n
// is drawn in a colour of its own so a capture of the wrong frame shows.
TEST(CoreHooks, CapturesTheListedFramesAsNumberedPngs) {
  const TempDir dir("capture");
  // The frame list is given out of order as "4,2"; frames count from 1, so the files for frames 1
  // and 3 must not appear.
  ScopedEnv env{{"QV_CAPTURE_DIR", dir.path().string()},
                {"QV_CAPTURE_FRAMES", "4,2"},
                {"QV_UNTHROTTLED", "1"}};
  Selene::ICore* core = CreateCore();
  ASSERT_TRUE(core->OpenWindow("test", 64, 48, 1, 1));
  ASSERT_TRUE(core->CreateGraphicsManager({0, 3}, true));
  Selene::IGraphicsManager* gm = core->GetGraphicsManager();
  for (int frame = 1; frame <= 4; ++frame) {
    ASSERT_TRUE(core->Run(60));
    gm->Clear(1, 0, {0, 0, 0, 1});
    core->BeginDrawing();
    Selene::ISpriteRenderer* sprites = gm->CreateSpriteRenderer();
    sprites->Begin();
    // The red channel tells the frames apart: frame 2 gives 0.4, about 102, which is 2×51, and
    // frame 4 gives 0.8, about 204; green 0.5 rounds to 128 within one step.
    sprites->FillRect({8, 8, 16, 16}, 0, {frame * 0.2f, 0.5f, 1.0f, 1.0f}, 0);
    sprites->End();
    sprites->Release();
    core->EndDrawing();
    gm->EndFrame();
  }
  core->Release();
  EXPECT_FALSE(fs::exists(dir / "frame-000001.png"));
  EXPECT_FALSE(fs::exists(dir / "frame-000003.png"));
  for (int frame : {2, 4}) {
    char name[32];
    // Frame numbers are zero-padded to six digits, so frame 2 is read from frame-000002.png.
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    const std::optional<PngImage> img = ReadPng((dir / name).string());
    ASSERT_TRUE(img) << name << ": " << IMG_GetError();
    EXPECT_EQ(img->w, 64);
    EXPECT_EQ(img->h, 48);
    // The point (16,16) lies inside the filled rectangle and (0,0) outside it, where the black
    // clear colour stays.
    const uint8_t* inside = img->At(16, 16);
    EXPECT_NEAR(inside[0], frame * 51, 1) << name;
    EXPECT_NEAR(inside[1], 128, 1) << name;
    EXPECT_EQ(inside[2], 255) << name;
    EXPECT_EQ(img->At(0, 0)[0], 0) << name;  // outside the rectangle
  }
}

// The core is counted: AddRef takes it from 1 to 2, the first Release back to 1 with SDL's video
// still up, and only the last Release tears down the manager, its objects and every SDL subsystem.
TEST(CoreLifetime, LastReleaseShutsEverythingDown) {
  Selene::ICore* core = CreateCore();
  ASSERT_TRUE(core->OpenWindow("test", 64, 64, 1, 1));
  ASSERT_TRUE(core->CreateGraphicsManager({0, 3}, false));
  // A second request while a manager exists succeeds and keeps that manager rather than failing.
  EXPECT_TRUE(core->CreateGraphicsManager({0, 3}, false));  // the same manager again
  Selene::IGraphicsManager* gm = core->GetGraphicsManager();
  Selene::ITexture* target = gm->CreateRenderTarget({320, 240}, 11, 0, "rt");
  ASSERT_NE(target, nullptr);
  gm->SetRenderTarget(target);
  target->Release();  // still selected: kept alive by the manager
  Selene::IFont* font = gm->CreateFont("font", 24, 0, 0);
  Selene::ILineRenderer* line = gm->CreateLineRenderer();
  line->Begin(0);
  line->End();
  line->Release();
  font->Release();
  // The core, its manager and the selected render target are still alive here, so the count cannot
  // be zero.
  EXPECT_GT(SeleneLiveObjectCount(), 0);
  EXPECT_EQ(core->AddRef(), 2);
  EXPECT_EQ(core->Release(), 1);
  EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_EQ(core->Release(), 0);
  EXPECT_EQ(SeleneLiveObjectCount(), 0);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

// Without an open window no graphics manager can be made, and a width of zero makes OpenWindow
// fail; releasing such a bare core still leaves no engine objects behind.
TEST(CoreLifetime, WithoutWindowNoGraphicsManager) {
  Selene::ICore* core = CreateCore();
  EXPECT_FALSE(core->CreateGraphicsManager({0, 3}, false));
  EXPECT_EQ(core->GetGraphicsManager(), nullptr);
  EXPECT_FALSE(core->OpenWindow("test", 0, 480, 1, 1));
  core->Release();
  EXPECT_EQ(SeleneLiveObjectCount(), 0);
}

}  // namespace
