// Reading pixels of the selected target back, for tests.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "selene/Selene.h"

namespace Selene::impl {

// RGBA8 pixels of the rectangle of the manager's selected target (a render
// target or the window); empty when reading fails.
std::vector<uint8_t> ReadTargetPixels(IGraphicsManager* manager, const RectI& rect);

// The SDL renderer the manager draws with; null when it has none.
SDL_Renderer* RendererOf(IGraphicsManager* manager);

// The name of the renderer in use ("opengles2", "software", ...).
const char* RendererName(IGraphicsManager* manager);

}  // namespace Selene::impl
