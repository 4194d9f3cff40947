// Window captures for the headless hooks.
#pragma once

#include <SDL.h>

#include <string>

namespace Selene::impl {

// Reads the window's back buffer (before it is presented) and writes it as
// a PNG. The current target is restored. False (with a note on stderr) when
// reading or writing fails.
bool CaptureWindow(SDL_Renderer* renderer, const std::string& path);

// DIR/frame-NNNNNN.png
std::string CapturePath(const std::string& dir, int64_t frame);

}  // namespace Selene::impl
