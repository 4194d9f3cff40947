// Image decoding on arbitrary bytes: either an image or a clean refusal.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/factories.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int w = 0, h = 0;
  Selene::impl::ByteBuffer rgba;
  if (Selene::impl::DecodeImage(data, size, w, h, rgba)) {
    if (rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) __builtin_trap();
  }
  return 0;
}
