// Image decoding on arbitrary bytes: either an image or a clean refusal, and
// the pixel-free check agrees with it on the verdict and the size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/factories.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int w = 0, h = 0;
  Selene::impl::ByteBuffer rgba;
  const bool decoded = Selene::impl::DecodeImage(data, size, w, h, rgba);
  if (decoded) {
    if (rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) __builtin_trap();
  }
  int cw = 0, ch = 0;
  if (Selene::impl::CheckImage(data, size, cw, ch) != decoded) __builtin_trap();
  if (decoded && (cw != w || ch != h)) __builtin_trap();
  return 0;
}
