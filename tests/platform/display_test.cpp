/*
 * Checks how platform::HasRealDisplay and platform::ProbeRefreshRate read the environment. Each
 * case sets its variables inside its own EnvGuard, so every loop iteration starts from the
 * variables the process had before.
 */
#include "platform/display.h"

#include <gtest/gtest.h>

#include "platform/env_guard.h"

namespace {

// The table shows the rules the function must keep. QV_HEADLESS "1" gives false even with both
// display variables set, while "0" does not. SDL_VIDEODRIVER "offscreen" or "dummy" gives false,
// in any letter case, as "OFFSCREEN" shows. Otherwise a non-empty DISPLAY or WAYLAND_DISPLAY gives
// true, and empty strings count as unset.
TEST(Display, RealDisplayOnlyOutsideHeadlessRuns) {
  struct Case {
    const char* headless;
    const char* driver;
    const char* x11;
    const char* wayland;
    bool real;
  } cases[] = {
      {nullptr, nullptr, ":0", nullptr, true},      {nullptr, nullptr, nullptr, "wayland-0", true},
      {nullptr, "x11", ":0", nullptr, true},        {"0", nullptr, ":0", nullptr, true},
      {"1", nullptr, ":0", "wayland-0", false},     {nullptr, "offscreen", ":0", nullptr, false},
      {nullptr, "dummy", ":0", "wayland-0", false}, {nullptr, "OFFSCREEN", ":0", nullptr, false},
      {nullptr, nullptr, nullptr, nullptr, false},  {nullptr, nullptr, "", "", false},
  };
  for (const Case& c : cases) {
    // The guard lives inside the loop body, so its destructor restores the four variables at the
    // end of each case, before the next case sets them.
    platformtest::EnvGuard env;
    env.Set("QV_HEADLESS", c.headless);
    env.Set("SDL_VIDEODRIVER", c.driver);
    env.Set("DISPLAY", c.x11);
    env.Set("WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(platform::HasRealDisplay(), c.real)
        << (c.headless ? c.headless : "-") << " " << (c.driver ? c.driver : "-") << " "
        << (c.x11 ? c.x11 : "-") << " " << (c.wayland ? c.wayland : "-");
  }
}

// With QV_HEADLESS forced, only a plain number in QV_REFRESH_RATE is returned. "60Hz", "fast", the
// empty string and unset all fall through to the probe, which answers 0 headless. "0" itself also
// gives 0.
TEST(Display, RefreshRateOverrideAndHeadlessProbe) {
  struct Case {
    const char* forced;
    int hz;
  } cases[] = {
      {"50", 50},
      {"75", 75},
      {"0", 0},
      // Not a number: the probe answers, and headless it knows nothing.
      {"fast", 0},
      {"60Hz", 0},
      {"", 0},
      {nullptr, 0},
  };
  for (const Case& c : cases) {
    platformtest::EnvGuard env;
    env.Set("QV_HEADLESS", "1");
    env.Set("QV_REFRESH_RATE", c.forced);
    EXPECT_EQ(platform::ProbeRefreshRate(), c.hz) << (c.forced ? c.forced : "(unset)");
  }
}

}  // namespace
