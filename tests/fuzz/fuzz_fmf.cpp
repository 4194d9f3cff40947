// Reads arbitrary bytes as an FMF map: a map is read exactly when the header
// is in bounds and the cells it claims are present, and then every cell is
// the file's byte with the rows turned.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "stage/fmf_reader.h"

namespace {

uint32_t U32At(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<StageMap> map = ParseFmf(data, size);
  bool readable = size >= kFmfHeaderSize;
  uint64_t width = 0, height = 0, layers = 0;
  if (readable) {
    width = U32At(data + 8);
    height = U32At(data + 12);
    layers = data[18];
    readable = data[19] <= 8 && layers >= 1 && width >= 1 && width <= kFmfMaxSide && height >= 1 &&
               height <= kFmfMaxSide && size - kFmfHeaderSize >= width * height * layers;
  }
  Check(map.has_value() == readable);
  if (!map) return 0;
  Check(map->width == static_cast<int32_t>(width) && map->height == static_cast<int32_t>(height) &&
        map->layerCount == static_cast<int32_t>(layers));
  Check(map->cells.size() == width * height * layers);
  const uint8_t* cell = data + kFmfHeaderSize;
  for (int32_t l = 0; l < map->layerCount; ++l) {
    for (int32_t i = 0; i < map->height; ++i) {
      for (int32_t c = 0; c < map->width; ++c) Check(map->At(l, map->height - 1 - i, c) == *cell++);
    }
  }
  return 0;
}
