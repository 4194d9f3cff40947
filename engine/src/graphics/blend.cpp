// Blend codes onto SDL blend modes. Every formula keeps the destination
// alpha. On the "opengles2" renderer SDL_BLENDOPERATION_REV_SUBTRACT computes
// destination - source (the reverse of SDL's header comment); the pixel tests
// pin this.
#include "graphics/device.h"

namespace Selene::impl {
namespace {

SDL_BlendMode Custom(SDL_BlendFactor src, SDL_BlendFactor dst, SDL_BlendOperation op) {
  return SDL_ComposeCustomBlendMode(src, dst, op, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE,
                                    SDL_BLENDOPERATION_ADD);
}

struct Candidate {
  int32_t code;
  BlendChoice exact;
  BlendChoice fallback;
};

const Candidate kCandidates[] = {
    // d = s
    {0,
     {Custom(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD), false},
     {SDL_BLENDMODE_NONE, false}},
    // d = s*a + d*(1-a)
    {1,
     {Custom(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
             SDL_BLENDOPERATION_ADD),
      false},
     {SDL_BLENDMODE_BLEND, false}},
    // d = d + s*a
    {2,
     {Custom(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD), false},
     {SDL_BLENDMODE_ADD, false}},
    // d = d - s*a; no built-in mode subtracts: modulate darkens at least.
    {4,
     {Custom(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT),
      false},
     {SDL_BLENDMODE_MOD, false}},
    // d = d*(s*a + 1 - a) = (s*a)*d + d*(1-a), from a premultiplied source.
    {6,
     {Custom(SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
             SDL_BLENDOPERATION_ADD),
      true},
     {SDL_BLENDMODE_MUL, true}},
    // d = d + s*a*(1-d), from a premultiplied source.
    {7,
     {Custom(SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD),
      true},
     {SDL_BLENDMODE_ADD, false}},
};

}  // namespace

std::array<BlendChoice, 8> ChooseBlendModes(SDL_Renderer* renderer) {
  std::array<BlendChoice, 8> table{};
  for (const Candidate& c : kCandidates) {
    // The renderer refuses modes it cannot draw.
    const bool accepted = SDL_SetRenderDrawBlendMode(renderer, c.exact.mode) == 0;
    table[c.code] = accepted ? c.exact : c.fallback;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  return table;
}

}  // namespace Selene::impl
