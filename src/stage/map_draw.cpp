#include "stage/map_draw.h"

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
  const Selene::ColorF white{1.0f, 1.0f, 1.0f, 1.0f};

  for (int32_t r = cy - 1; r <= cy + kRowsAbove; ++r) {
    for (int32_t c = cx - 1; c <= cx + kColumnsRight; ++c) {
      if (!map.Contains(r, c)) continue;
      const auto x = static_cast<float>(kChip * (c - cx) - xm);
      const auto y = static_cast<float>(224 - kChip * (r - cy) + ym);
      for (int32_t l = 0; l < spawnLayer; ++l) {
        const uint8_t v = map.At(l, r, c);
        if (v == kMapCellBlank || v == kMapCellEmpty) continue;
        sprites.DrawSquare({x, y, kChip, kChip}, PRIORITY_BG, white, ChipSource(v, view.frame),
                           chips, 0, 0, Selene::AB_BLEND);
      }
      uint8_t& spawn = map.At(spawnLayer, r, c);
      if (spawn == kMapCellEmpty) continue;
      const int32_t anim = kBackgroundItemAnimBase + spawn;
      spawn = kMapCellEmpty;
      const float half = kChip / 2;
      std::shared_ptr<Bullet> item =
          SpawnBullet(items, kBackgroundItemType, anim, x + half, y + half, 0.0f, 0.0f);
      if (item) item->typeSetting.land = true;
    }
  }
}

void DrawMapOverlay(Selene::ISpriteRenderer& sprites, const Selene::ColorF& color) {
  sprites.FillRect({0.0f, 0.0f, 256.0f, 240.0f}, PRIORITY_BG, color, Selene::AB_BLEND);
}
