/*
 * Decides from environment variables alone whether a real display exists. It finds the refresh
 * rate from QV_REFRESH_RATE, or else by briefly starting SDL's video subsystem and asking for the
 * first display's desktop mode.
 */
#include "platform/display.h"

#include <SDL.h>

#include <strings.h>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

}  // namespace

bool HasRealDisplay() {
  const char* headless = std::getenv("QV_HEADLESS");
  // Only the exact value "1" forces headless mode.
  if (headless != nullptr && std::strcmp(headless, "1") == 0) return false;
  if (const char* driver = std::getenv("SDL_VIDEODRIVER")) {
    if (strcasecmp(driver, "offscreen") == 0 || strcasecmp(driver, "dummy") == 0) return false;
  }
  return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
}

int ProbeRefreshRate() {
  if (const char* forced = std::getenv("QV_REFRESH_RATE")) {
    char* end = nullptr;
    const long hz = std::strtol(forced, &end, 10);
    // "60" is accepted, while "60hz", "-5" or an empty value fall through to probing.
    if (end != forced && *end == '\0' && hz >= 0 && hz <= INT_MAX) return static_cast<int>(hz);
  }
  if (!HasRealDisplay()) return 0;
  // The video subsystem is started only for this query and quit right after; any failure gives 0,
  // meaning unknown.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
  SDL_DisplayMode mode;
  const int hz = SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.refresh_rate : 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return hz;
}

}  // namespace platform
