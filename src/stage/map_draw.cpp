#include "stage/map_draw.h"

#include <algorithm>

#include "actors/actor_pool.h"
#include "core/draw_layers.h"

namespace {

constexpr int32_t kChip = 16;
constexpr int32_t kRowsAbove = 16;     // rows drawn above the scroll row, besides one below
constexpr int32_t kColumnsRight = 17;  // columns drawn right of the scroll column, besides one left
constexpr int32_t kAnimatedFrames = 5;
constexpr int32_t kAnimatedInterval = 10;
constexpr float kAnimatedRow = 112.0f;

// The scroll in whole pixels, truncated towards zero. Past 2^24 pixels no map
// is in view (a map is at most 65535 chips a side), so larger values, and
// NaN, are held there and the cell arithmetic cannot overflow.
int32_t ScrollPixels(float v) {
  constexpr int32_t kFar = 1 << 24;
  if (!(v > -static_cast<float>(kFar))) return -kFar;
  if (v > static_cast<float>(kFar)) return kFar;
  return static_cast<int32_t>(v);
}

Selene::RectF ChipSource(uint8_t v, int32_t frame) {
  if (v == kMapCellAnimated) {
    const int32_t k = frame / kAnimatedInterval % kAnimatedFrames;
    return {static_cast<float>(kChip * k), kAnimatedRow, kChip, kChip};
  }
  return {static_cast<float>(kChip * (v % 16)), static_cast<float>(kChip * (v / 16)), kChip, kChip};
}

}  // namespace

void DrawMap(StageMap& map, const MapView& view, Selene::ISpriteRenderer& sprites,
             Selene::ITexture* chips, ActorList& items) {
  if (map.layerCount < 1) return;
  const int32_t spawnLayer = map.layerCount - 1;
  // Truncating the pixels and then dividing gives the same cell as
  // truncating scroll / 16.
  const int32_t px = ScrollPixels(view.scrollX);
  const int32_t py = ScrollPixels(view.scrollY);
  const int32_t cx = px / kChip, cy = py / kChip;
  const int32_t xm = px % kChip, ym = py % kChip;

  // The cells in view that lie in the map, in the same order as the whole
  // window.
  const int32_t rowFirst = std::max(cy - 1, 0);
  const int32_t rowLast = std::min(cy + kRowsAbove, map.height - 1);
  const int32_t columnFirst = std::max(cx - 1, 0);
  const int32_t columnLast = std::min(cx + kColumnsRight, map.width - 1);
  if (rowFirst > rowLast || columnFirst > columnLast) return;
  auto cellX = [&](int32_t c) { return static_cast<float>(kChip * (c - cx) - xm); };
  auto cellY = [&](int32_t r) { return static_cast<float>(224 - kChip * (r - cy) + ym); };

  // Places the item of a spawn cell that is not empty, and empties it.
  auto fire = [&](uint8_t& spawn, int32_t r, int32_t c) {
    if (spawn == kMapCellEmpty) return;
    const int32_t anim = kBackgroundItemAnimBase + spawn;
    spawn = kMapCellEmpty;
    const float half = kChip / 2;
    std::shared_ptr<Bullet> item =
        SpawnBullet(items, kBackgroundItemType, anim, cellX(c) + half, cellY(r) + half, 0.0f, 0.0f);
    if (item) item->typeSetting.land = true;
  };

  if (sprites.IsDrawing()) {
    const Selene::ColorF white{1.0f, 1.0f, 1.0f, 1.0f};
    for (int32_t r = rowFirst; r <= rowLast; ++r) {
      for (int32_t c = columnFirst; c <= columnLast; ++c) {
        for (int32_t l = 0; l < spawnLayer; ++l) {
          const uint8_t v = map.At(l, r, c);
          if (v == kMapCellBlank || v == kMapCellEmpty) continue;
          sprites.DrawSquare({cellX(c), cellY(r), kChip, kChip}, PRIORITY_BG, white,
                             ChipSource(v, view.frame), chips, 0, 0, Selene::AB_BLEND);
        }
        fire(map.At(spawnLayer, r, c), r, c);
      }
    }
    return;
  }
  // A frame that is not drawn only looks for the spawn cells that are not
  // empty, in the same order.
  for (int32_t r = rowFirst; r <= rowLast; ++r) {
    uint8_t* const row = &map.At(spawnLayer, r, 0);
    uint8_t* const end = row + columnLast + 1;
    for (uint8_t* cell = row + columnFirst;; ++cell) {
      cell = std::find_if(cell, end, [](uint8_t v) { return v != kMapCellEmpty; });
      if (cell == end) break;
      fire(*cell, r, static_cast<int32_t>(cell - row));
    }
  }
}

void DrawMapOverlay(Selene::ISpriteRenderer& sprites, const Selene::ColorF& color) {
  sprites.FillRect({0.0f, 0.0f, 256.0f, 240.0f}, PRIORITY_BG, color, Selene::AB_BLEND);
}
