/*
 * Reads the QV_ environment variables into a Hooks value held in a function-local static. The
 * first GetHooks call parses it, later calls reuse it, and ReloadHooks overwrites it in place. The
 * current frame number lives in a separate file-level variable.
 */
#include "common/hooks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace Selene::impl {
namespace {

Hooks Parse() {
  Hooks h;
  auto env = [](const char* name) -> const char* {
    const char* v = std::getenv(name);
    // An empty variable counts as unset.
    return (v != nullptr && *v != '\0') ? v : nullptr;
  };
  // Text that is not a number makes strtoll return 0.
  if (const char* v = env("QV_MAX_FRAMES")) h.maxFrames = std::strtoll(v, nullptr, 10);
  // Any value other than "0" turns it on.
  if (const char* v = env("QV_UNTHROTTLED")) h.unthrottled = std::strcmp(v, "0") != 0;
  if (const char* v = env("QV_INPUT_SCRIPT")) h.inputScript = v;
  if (const char* v = env("QV_CAPTURE_DIR")) h.captureDir = v;
  if (const char* v = env("QV_CAPTURE_FRAMES")) {
    std::stringstream ss(v);
    std::string item;
    while (std::getline(ss, item, ',')) {
      // Empty items between commas are skipped; the sort below lets WantsCapture use
      // binary_search.
      if (!item.empty()) h.captureFrames.push_back(std::strtoll(item.c_str(), nullptr, 10));
    }
    std::sort(h.captureFrames.begin(), h.captureFrames.end());
  }
  const char* headless = env("QV_HEADLESS");
  const char* driver = env("SDL_VIDEODRIVER");
  const char* drawAll = env("QV_DRAW_ALL");
  const bool headlessSet = headless != nullptr && std::strcmp(headless, "0") != 0;
  // An offscreen or dummy video driver alone sets headless but not drawingFree, which needs
  // QV_HEADLESS itself; for example, SDL_VIDEODRIVER=dummy still draws every frame.
  h.headless = headlessSet || (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                                     std::strcmp(driver, "dummy") == 0));
  h.drawingFree = headlessSet && (drawAll == nullptr || std::strcmp(drawAll, "0") == 0);
  return h;
}

Hooks& Storage() {
  static Hooks hooks = Parse();
  return hooks;
}

int64_t g_frame = 0;

}  // namespace

bool Hooks::WantsCapture(int64_t frame) const {
  return !captureDir.empty() &&
         std::binary_search(captureFrames.begin(), captureFrames.end(), frame);
}

bool Hooks::DrawsFrame(int64_t frame) const { return !drawingFree || WantsCapture(frame); }

bool Hooks::NeedsRenderer() const {
  return !drawingFree || (!captureDir.empty() && !captureFrames.empty());
}

const Hooks& GetHooks() { return Storage(); }
void ReloadHooks() { Storage() = Parse(); }

int64_t CurrentFrame() { return g_frame; }
void SetCurrentFrame(int64_t frame) { g_frame = frame; }

}  // namespace Selene::impl
