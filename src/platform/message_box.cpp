/*
 * Reports a failure on standard error first, then in an SDL box, but only when a display exists
 * and no stop is pending.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>

#include "platform/display.h"
#include "platform/signals.h"

namespace platform {

void ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxKind kind) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
  if (!HasRealDisplay() || StopRequested()) return;
  const Uint32 flags =
      kind == MessageBoxKind::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  // A null keyboard focus leaves the box without a parent window.
  SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), SDL_GetKeyboardFocus());
}

}  // namespace platform
