// Drawing the chip map against the recording sprite renderer: which chips go
// where in what order, the drawn window around the scroll position, the
// animated chip, and the spawn cells placing their items once.
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "actor_fixture.h"
#include "fmf_fixture.h"
#include "stage/map_draw.h"

namespace {

using Selene::RectF;

struct Chip {
  float x, y;    // destination
  float sx, sy;  // source
};

struct Placed {
  float x, y;
  int32_t anim;
};

class MapDrawTest : public ActorTest {
 protected:
  void Draw(StageMap& map, float sx, float sy, int32_t frame = 0) {
    DrawMap(map, MapView{sx, sy, frame}, sprites, &chips, items);
  }
  std::vector<Chip> Chips() const {
    std::vector<Chip> out;
    for (const DrawCall& c : sprites.calls) out.push_back({c.dst.x, c.dst.y, c.src.x, c.src.y});
    return out;
  }
  std::vector<Placed> Items() const {
    std::vector<Placed> out;
    for (const auto& a : items) out.push_back({a->x, a->y, a->animType});
    return out;
  }
  void TearDown() override {
    ClearActorList(items);
    ActorTest::TearDown();
  }

  DummyTexture chips;
  ActorList items;
};

MATCHER_P4(IsChip, x, y, sx, sy, "") {
  return arg.x == x && arg.y == y && arg.sx == sx && arg.sy == sy;
}
MATCHER_P3(IsPlaced, x, y, anim, "") { return arg.x == x && arg.y == y && arg.anim == anim; }

TEST_F(MapDrawTest, CellsDrawTheirLayersThenFireTheirSpawnCellRowByRowFromTheBottom) {
  StageMap map = FixtureMap("chips_and_spawn.txt");
  Draw(map, 0.0f, 0.0f, 25);
  // Bottom row at y 224; in a cell layer 0 before layer 1; 15 and 255 empty;
  // chip v from (16 * (v % 16), 16 * (v / 16)); 96 at frame 25 shows (32, 112).
  EXPECT_THAT(Chips(), ::testing::ElementsAre(
                           IsChip(16, 224, 80, 48), IsChip(16, 224, 64, 64),  // 0x35, 0x44
                           IsChip(48, 224, 32, 16),                           // 0x12
                           IsChip(0, 208, 0, 16), IsChip(16, 208, 16, 32),    // 0x10, 0x21
                           IsChip(32, 208, 32, 112),                          // 0x60
                           IsChip(0, 192, 0, 0), IsChip(16, 192, 16, 0)));    // 0x00, 0x01
  for (const DrawCall& c : sprites.calls) {
    EXPECT_FALSE(c.fill);
    EXPECT_EQ(c.dst.w, 16.0f);
    EXPECT_EQ(c.dst.h, 16.0f);
    EXPECT_EQ(c.src.w, 16.0f);
    EXPECT_EQ(c.src.h, 16.0f);
    EXPECT_EQ(c.priority, 5);
    EXPECT_EQ(c.texture, &chips);
    EXPECT_EQ(c.blend, Selene::AB_BLEND);
    EXPECT_EQ(c.filter, 0);
    EXPECT_EQ(c.color.r + c.color.g + c.color.b + c.color.a, 4.0f);
  }
  // The bottom-left spawn cell places its item at (8, 232) in the first
  // drawn frame; items come in the order their cells are visited.
  EXPECT_THAT(Items(),
              ::testing::ElementsAre(IsPlaced(8, 232, 4096 + 0x10), IsPlaced(56, 232, 4096 + 0x20),
                                     IsPlaced(24, 216, 4096 + 0x30)));
  for (const auto& a : items) {
    EXPECT_EQ(a->type, kBackgroundItemType);
    EXPECT_TRUE(a->typeSetting.land);
    EXPECT_FALSE(a->isdead);
    EXPECT_EQ(a->angle, 0.0f);
    EXPECT_EQ(a->speed, 0.0f);
  }
}

TEST_F(MapDrawTest, ASpawnCellPlacesItsItemOncePerLoad) {
  StageMap map = FixtureMap("chips_and_spawn.txt");
  Draw(map, 0.0f, 0.0f);
  ASSERT_EQ(items.size(), 3u);
  for (int32_t c = 0; c < map.width; ++c) EXPECT_EQ(map.At(2, 0, c), kMapCellEmpty);
  sprites.calls.clear();
  Draw(map, 3.0f, 1.0f);
  Draw(map, 0.0f, 0.0f);
  EXPECT_EQ(items.size(), 3u);
  EXPECT_EQ(sprites.calls.size(), 16u);  // the chips draw on
  StageMap reloaded = FixtureMap("chips_and_spawn.txt");
  Draw(reloaded, 0.0f, 0.0f);
  EXPECT_EQ(items.size(), 6u);
}

TEST_F(MapDrawTest, SpawnCellsFireOnlyInsideTheDrawnWindow) {
  // A 1 by 40 column whose spawn cells all hold 0x10: rows 0..16 are in the
  // window at scroll 0 (row -1 does not exist), the rest come with the scroll.
  std::string bytes = FmfFilled(1, 40, 2, 15);
  bytes.replace(bytes.size() - 40, 40, std::string(40, '\x10'));
  StageMap map = *ParseFmfBytes(bytes);
  Draw(map, 0.0f, 0.0f);
  EXPECT_EQ(items.size(), 17u);
  EXPECT_EQ(items.back()->y, 232.0f - 16 * 16);
  Draw(map, 0.0f, 16.0f * 3 + 15.9f);  // scroll row 3: rows up to 19
  EXPECT_EQ(items.size(), 20u);
  EXPECT_EQ(items.back()->y, 232.0f - 16 * 16 + 15);
  EXPECT_TRUE(sprites.calls.empty());  // 15 is an empty chip
}

TEST_F(MapDrawTest, ExhaustedPoolStillUsesUpTheSpawnCells) {
  StageMap map = FixtureMap("spawn_only.txt");
  ActorList full;
  while (SpawnBullet(full, 0, ANIM_NONE, 0, 0, 0, 0)) {
  }
  Draw(map, 0.0f, 0.0f);
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(map.At(0, 0, 0), kMapCellEmpty);
  EXPECT_EQ(map.At(0, 1, 1), kMapCellEmpty);
  ClearActorList(full);
  Draw(map, 0.0f, 0.0f);
  EXPECT_TRUE(items.empty());
}

TEST_F(MapDrawTest, AOneLayerMapDrawsNothingButPlacesItsItems) {
  StageMap map = FixtureMap("spawn_only.txt");
  Draw(map, 0.0f, 0.0f);
  EXPECT_TRUE(sprites.calls.empty());
  EXPECT_THAT(Items(), ::testing::ElementsAre(IsPlaced(8, 232, 4096 + 0x10),
                                              IsPlaced(24, 216, 4096 + 0x01)));
  StageMap empty;
  Draw(empty, 0.0f, 0.0f);
  EXPECT_TRUE(sprites.calls.empty());
  EXPECT_EQ(items.size(), 2u);
}

TEST_F(MapDrawTest, TheAnimatedChipShowsFiveFramesTenFramesEach) {
  StageMap map = FixtureMap("animated.txt");
  const struct {
    int32_t frame;
    float sourceX;
  } cases[] = {{0, 0},   {9, 0},   {10, 16}, {25, 32},  {39, 48},
               {40, 64}, {49, 64}, {50, 0},  {123, 32}, {60000, 0}};
  for (const auto& c : cases) {
    sprites.calls.clear();
    Draw(map, 0.0f, 0.0f, c.frame);
    ASSERT_EQ(sprites.calls.size(), 1u);
    EXPECT_EQ(sprites.calls[0].src.x, c.sourceX) << c.frame;
    EXPECT_EQ(sprites.calls[0].src.y, 112.0f) << c.frame;
  }
}

// The drawn window: 18 rows from one below the scroll row, 19 columns from
// one left of the scroll column, moved by the scroll's remainders, which are
// truncated towards zero.
TEST_F(MapDrawTest, TheWindowFollowsTheScrollTruncatedTowardsZero) {
  const struct {
    float sx, sy;
    size_t columns, rows;
    float left, right, top, bottom;
  } cases[] = {
      // The first column of a map at scroll x -5 lies at x 5.
      {-5.0f, 0.0f, 18, 17, 5, 5 + 16 * 17, 224 - 16 * 16, 224},
      {0.0f, -5.0f, 18, 17, 0, 16 * 17, 219 - 16 * 16, 219},
      {15.9f, 0.0f, 18, 17, -15, 16 * 17 - 15, 224 - 16 * 16, 224},
      // cx 1, xm 5; cy 2, ym 5: columns 0..18, rows 1..18.
      {21.7f, 37.2f, 19, 18, -21, 16 * 18 - 21, 245 - 16 * 17, 245},
      // -21: cx -1, xm -5, so columns 0..16 from x 21.
      {-21.0f, 0.0f, 17, 17, 21, 21 + 16 * 16, 224 - 16 * 16, 224},
      // The top rows: the map's last row is 39.
      {0.0f, 16.0f * 30, 18, 11, 0, 16 * 17, 224 - 16 * 9, 240},
  };
  for (const auto& c : cases) {
    StageMap map = *ParseFmfBytes(FmfFilled(40, 40, 2, 1));
    sprites.calls.clear();
    Draw(map, c.sx, c.sy);
    std::set<float> xs, ys;
    for (const DrawCall& d : sprites.calls) {
      xs.insert(d.dst.x);
      ys.insert(d.dst.y);
    }
    const std::string at = std::to_string(c.sx) + ", " + std::to_string(c.sy);
    EXPECT_EQ(sprites.calls.size(), c.columns * c.rows) << at;
    ASSERT_EQ(xs.size(), c.columns) << at;
    ASSERT_EQ(ys.size(), c.rows) << at;
    EXPECT_EQ(*xs.begin(), c.left) << at;
    EXPECT_EQ(*xs.rbegin(), c.right) << at;
    EXPECT_EQ(*ys.begin(), c.top) << at;
    EXPECT_EQ(*ys.rbegin(), c.bottom) << at;
  }
}

// In a frame the renderer does not draw, no chip is queued, yet the spawn
// cells fire as they do in a drawn frame: the same items at the same places
// in the same order, the cells used up alike.
TEST_F(MapDrawTest, AFrameNotDrawnPlacesTheItemsOfADrawnOneAndQueuesNothing) {
  // Spawn cells on a diagonal of a 24 by 40 map, and a scroll that brings
  // them into the window from both sides and from below and above.
  std::string bytes = FmfFilled(24, 40, 2, 1);
  for (int32_t row = 0; row < 40; ++row) {
    bytes[bytes.size() - 40 * 24 + row * 24 + row % 24] = static_cast<char>(row);
  }
  const struct {
    float sx, sy;
  } scrolls[] = {{-40.0f, -30.0f}, {0.0f, 0.0f}, {21.7f, 37.2f}, {-5.0f, 200.0f},
                 {90.0f, 330.0f},  {0.0f, 0.0f}, {1e30f, 0.0f},  {0.0f, 16.0f * 38}};
  auto play = [&](bool drawing) {
    sprites.drawing = drawing;
    sprites.calls.clear();
    StageMap map = *ParseFmfBytes(bytes);
    for (const auto& s : scrolls) Draw(map, s.sx, s.sy, 7);
    std::vector<Placed> placed = Items();
    ClearActorList(items);
    return std::make_pair(placed, map.cells);
  };
  const auto [drawnItems, drawnCells] = play(true);
  EXPECT_FALSE(sprites.calls.empty());
  const auto [freeItems, freeCells] = play(false);
  EXPECT_TRUE(sprites.calls.empty());
  ASSERT_GT(drawnItems.size(), 20u);
  ASSERT_EQ(freeItems.size(), drawnItems.size());
  for (size_t i = 0; i < drawnItems.size(); ++i) {
    EXPECT_THAT(freeItems[i], IsPlaced(drawnItems[i].x, drawnItems[i].y, drawnItems[i].anim))
        << "item " << i;
  }
  EXPECT_EQ(freeCells, drawnCells);
}

TEST_F(MapDrawTest, ScrollsFarOutsideAnyMapDrawNothing) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float sx, sy;
  } cases[] = {{1e30f, 0}, {-1e30f, 0}, {0, 1e30f},         {0, -1e30f},       {inf, -inf},
               {nan, 0},   {0, nan},    {16.0f * 65536, 0}, {0, 2147483648.0f}};
  for (const auto& c : cases) {
    StageMap map = FixtureMap("chips_and_spawn.txt");
    Draw(map, c.sx, c.sy);
    EXPECT_TRUE(sprites.calls.empty()) << c.sx << ", " << c.sy;
    EXPECT_TRUE(items.empty()) << c.sx << ", " << c.sy;
  }
}

}  // namespace
