// The drawing device shared by the graphics manager and every object it
// hands out. The manager owns the renderer; textures and renderers hold the
// device so that an object released after the manager finds the renderer
// gone (null) instead of dangling, and does nothing. A drawing-free run that
// captures nothing has no renderer from the start: objects keep their sizes
// and draw nothing.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

#include "common/hooks.h"

namespace Selene::impl {

// How one blend code is drawn on this renderer. `premultiplied` asks for the
// source colour multiplied by its alpha before blending (the formulas that
// scale a product by the source alpha need it).
struct BlendChoice {
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  bool premultiplied = false;
};

// Blend codes in use after folding: 0 opacity, 1 blend, 2 add, 4 sub, 6 mul,
// 7 screen; 3, 5 and unknown codes fold to 1.
inline int32_t FoldBlendCode(int32_t code) {
  switch (code) {
    case 0:
    case 2:
    case 4:
    case 6:
    case 7: return code;
    default: return 1;
  }
}

// The exact custom mode of each code where the renderer accepts it, else the
// nearest built-in mode. Indexed by the folded code.
std::array<BlendChoice, 8> ChooseBlendModes(SDL_Renderer* renderer);

struct Device {
  SDL_Renderer* renderer = nullptr;  // null once the manager is gone, or never made
  std::array<BlendChoice, 8> blends{};
  // The largest texture the renderer takes; 0 for no limit.
  int maxTextureWidth = 0;
  int maxTextureHeight = 0;

  // Whether the renderer takes a texture of this size.
  bool Accepts(int width, int height) const {
    return (maxTextureWidth == 0 || width <= maxTextureWidth) &&
           (maxTextureHeight == 0 || height <= maxTextureHeight);
  }

  // Whether the current frame submits, clears and presents anything.
  bool Draws() const { return renderer != nullptr && GetHooks().DrawsFrame(CurrentFrame()); }
};

}  // namespace Selene::impl
