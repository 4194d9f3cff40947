// Reading FMF bytes into a map: the header's bounds, the data it claims, the
// turned rows and the byte-per-cell layout whatever the bits per cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fmf_fixture.h"
#include "stage/fmf_reader.h"

namespace {

// Collects one row of a layer, column 0 first, so that a whole row can be compared in one
// expectation.
std::vector<uint8_t> Row(const StageMap& map, int32_t layer, int32_t row) {
  std::vector<uint8_t> out;
  for (int32_t c = 0; c < map.width; ++c) out.push_back(map.At(layer, row, c));
  return out;
}

TEST(FmfReader, RowsAreTurnedSoTheFilesLastRowIsRowZero) {
  const StageMap map = FixtureMap("chips_and_spawn.txt");
  EXPECT_EQ(map.width, 4);
  EXPECT_EQ(map.height, 3);
  EXPECT_EQ(map.layerCount, 3);
  // 4 columns by 3 rows by 3 layers gives 36 cells, with one byte stored per cell.
  EXPECT_EQ(map.cells.size(), 36u);
  using R = std::vector<uint8_t>;
  // Row 0 of layer 0 comes from the grid's last row, because the reader turns the rows.
  EXPECT_EQ(Row(map, 0, 0), (R{0xff, 0x35, 0xff, 0x12}));
  EXPECT_EQ(Row(map, 0, 1), (R{0x10, 0x21, 0x60, 0xff}));
  EXPECT_EQ(Row(map, 0, 2), (R{0x00, 0x01, 0x0f, 0xff}));
  EXPECT_EQ(Row(map, 1, 0), (R{0x0f, 0x44, 0xff, 0xff}));
  EXPECT_EQ(Row(map, 2, 0), (R{0x10, 0xff, 0xff, 0x20}));
  EXPECT_EQ(Row(map, 2, 1), (R{0xff, 0x30, 0xff, 0xff}));
}

TEST(FmfReader, FourBitsPerCellStillReadsAByteACell) {
  const StageMap map = FixtureMap("four_bits.txt");
  EXPECT_EQ(map.width, 2);
  EXPECT_EQ(map.layerCount, 2);
  // At 4 bits per cell, 0xa7 still comes back whole, so cells are never packed two to a byte.
  EXPECT_EQ(map.At(0, 0, 0), 0xa7);
  EXPECT_EQ(map.At(0, 0, 1), 0x03);
  EXPECT_EQ(map.At(1, 0, 0), 0xff);
}

TEST(FmfReader, HeaderBoundsAndClaimedDataDecide) {
  const std::string oneCell(1, '\x05');
  const struct {
    const char* what;
    std::string bytes;
    bool reads;
  } cases[] = {
      {"one cell", FmfHeader(1, 1, 1) + oneCell, true},
      {"bytes after the cells are ignored", FmfHeader(1, 1, 1) + oneCell + "tail", true},
      {"eight bits", FmfHeader(1, 1, 1, 8) + oneCell, true},
      {"zero bits", FmfHeader(1, 1, 1, 0) + oneCell, true},
      {"nine bits", FmfHeader(1, 1, 1, 9) + oneCell, false},
      {"255 bits", FmfHeader(1, 1, 1, 255) + oneCell, false},
      {"no layer", FmfHeader(1, 1, 0), false},
      {"width 0", FmfHeader(0, 1, 1), false},
      {"height 0", FmfHeader(1, 0, 1), false},
      {"widest row", FmfHeader(65535, 1, 1) + std::string(65535, '\x01'), true},
      {"highest column", FmfHeader(1, 65535, 1) + std::string(65535, '\x01'), true},
      {"width 65536", FmfHeader(65536, 1, 1) + std::string(65536, '\x01'), false},
      {"height 65536", FmfHeader(1, 65536, 1) + std::string(65536, '\x01'), false},
      {"width 2^32 - 1", FmfHeader(0xFFFFFFFFu, 1, 1) + oneCell, false},
      // 65535 x 65535 x 255 overflows 32 bits; the few bytes present decide.
      {"huge claim, little data", FmfHeader(65535, 65535, 255) + std::string(64, '\0'), false},
      {"one cell short", FmfHeader(3, 2, 2) + std::string(11, '\x01'), false},
      {"exact cells", FmfHeader(3, 2, 2) + std::string(12, '\x01'), true},
      {"header cut short", FmfHeader(1, 1, 1).substr(0, 19), false},
      {"nothing", std::string(), false},
  };
  // Each case checks only whether parsing succeeds. Bits per cell of 0 to 8 read, and 9 or more
  // fail. Each dimension may reach 65535 but not 65536. 3 x 2 x 2 needs 12 cell bytes, so 11 fails
  // and extra trailing bytes are ignored. 19 bytes is less than a whole header.
  for (const auto& c : cases) {
    const std::optional<StageMap> map = ParseFmfBytes(c.bytes);
    EXPECT_EQ(map.has_value(), c.reads) << c.what;
  }
  // A null buffer of size 0 yields no map.
  EXPECT_FALSE(ParseFmf(nullptr, 0));
}

TEST(FmfReader, IdentifierAndDataSizeAreNotChecked) {
  std::string bytes = FmfFixture("animated.txt");
  // The first eight bytes are overwritten with letters and all-ones bytes. The map still parses,
  // and its first cell keeps the animated chip.
  bytes.replace(0, 8, "XXXX\xff\xff\xff\xff");
  const std::optional<StageMap> map = ParseFmfBytes(bytes);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->At(0, 0, 0), kMapCellAnimated);
}

}  // namespace
