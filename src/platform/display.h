// What the program learns about the display before the engine starts.
#pragma once

namespace platform {

// True when a GUI can be shown: not a headless run (QV_HEADLESS=1, or the
// "offscreen" or "dummy" SDL video driver) and an X11 or Wayland display is
// named in the environment.
bool HasRealDisplay();

// The desktop's refresh rate in Hz, 0 when unknown (headless runs included).
// QV_REFRESH_RATE=N answers N without asking the display.
int ProbeRefreshRate();

}  // namespace platform
