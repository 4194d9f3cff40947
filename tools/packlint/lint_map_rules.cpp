// The rules of the maps, read as the stage reads their FMF bytes.
#include <cmath>
#include <cstdint>
#include <string>

#include "lint_stage_plan.h"
#include "pack_lint.h"

namespace packlint {
namespace {

// The header as read here: bytes 0-3 are "FMF_", 4-7 the data size, 8-11 the width, 12-15 the
// height, 16 and 17 the chip size, 18 the layer count and 19 the bits per cell.
constexpr size_t kHeader = 20;
constexpr int kRowsDrawn = 17;     // rows on screen at once
constexpr int kColumnsDrawn = 18;  // columns on screen at once
constexpr int kFirstSecret = 16;   // spawn values from here place secret items
constexpr int kBackgroundObjects = 4096;

// Reads four bytes little-endian: 10 00 00 00 gives 16. The caller must ensure that at + 4 is
// within the size.
uint32_t U32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = v << 8 | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
  return v;
}

void OneMap(const LintPack& pack, lua_State* L, const StageRules& s, Findings& out) {
  const std::string name = s.map;
  const std::string* fmf = pack.File(name);
  if (fmf == nullptr) {
    out.push_back(name + ": missing");
    return;
  }
  if (fmf->size() < kHeader) {
    out.push_back(name + ": shorter than its header");
    return;
  }
  const uint32_t width = U32(*fmf, 8), height = U32(*fmf, 12);
  const int layers = static_cast<unsigned char>((*fmf)[18]);
  const int bits = static_cast<unsigned char>((*fmf)[19]);
  // Computed in 64 bits so that large header values cannot overflow the product.
  const uint64_t cells = uint64_t{width} * height * static_cast<uint64_t>(layers);
  const size_t before = out.size();
  if (fmf->compare(0, 4, "FMF_") != 0) out.push_back(name + ": no FMF_ identifier");
  if (U32(*fmf, 4) != cells) out.push_back(name + ": the data size in its header is wrong");
  if ((*fmf)[16] != 16 || (*fmf)[17] != 16) out.push_back(name + ": chips are not 16 by 16");
  if (bits != 8) out.push_back(name + ": " + std::to_string(bits) + " bits per cell, not 8");
  if (layers < 2) out.push_back(name + ": no drawing layer beside the spawn layer");
  if (fmf->size() != kHeader + cells)
    out.push_back(name + ": " + std::to_string(fmf->size()) + " bytes, " +
                  std::to_string(kHeader + cells) + " expected");
  // No cell is read when any header check failed. The layers == 0 test also guards the division
  // below.
  if (out.size() != before || layers == 0) return;

  // The spawn layer is the last; its first row in the file is the map's top.
  const size_t spawn = kHeader + (cells / static_cast<uint64_t>(layers)) * (layers - 1);
  struct Cells {
    int count = 0;
    size_t first = 0;  // the top left one, in the file's order
  };
  std::map<int, Cells> values;  // value -> its cells
  for (size_t i = 0; i < uint64_t{width} * height; ++i) {
    const int v = static_cast<unsigned char>((*fmf)[spawn + i]);
    // The value 255 marks an empty cell. The first count++ records the value's first cell in file
    // order.
    if (v != 255 && values[v].count++ == 0) values[v].first = i;
  }
  int secrets = 0;
  for (const auto& [v, at] : values) {
    const auto anim = pack.facts.animations.find(kBackgroundObjects + v);
    // Rows as the map's grid writes them: the top row first, from 1.
    if (anim == pack.facts.animations.end() || !anim->second)
      out.push_back(name + " spawn layer row " + std::to_string(at.first / width + 1) + " column " +
                    std::to_string(at.first % width + 1) + ": spawn value " + std::to_string(v) +
                    " (" + std::to_string(at.count) + " cells): animation " +
                    std::to_string(kBackgroundObjects + v) + " is not registered with a hit box");
    if (v >= kFirstSecret) secrets += at.count;
  }
  // A negative number of wanted secrets turns this check off.
  if (s.secrets >= 0 && secrets != s.secrets)
    out.push_back(name + ": " + std::to_string(secrets) + " secret cells, " +
                  std::to_string(s.secrets) + " wanted");

  const std::string* events = pack.File(s.events);
  if (events == nullptr) return;
  const StagePlan plan = PlanStage(*events, s.events, s.startX, L);
  // The width needed is the furthest scroll x in chips plus one screen width, and at least
  // minWidth. For example, maxX 800 gives 50 + 18 = 68 columns.
  const int wide = std::max(s.minWidth, static_cast<int>(plan.maxX / 16) + kColumnsDrawn);
  const int high = static_cast<int>(plan.maxY / 16) + kRowsDrawn;
  if (static_cast<int>(width) < wide)
    out.push_back(name + ": " + std::to_string(width) + " columns, " + std::to_string(wide) +
                  " drawn");
  if (plan.minX < 0) out.push_back(name + ": the scroll goes left of the map");
  if (static_cast<int>(height) < high)
    out.push_back(name + ": " + std::to_string(height) + " rows, " + std::to_string(high) +
                  " scrolled through");
  if (plan.scrollRunsAtEnd)
    out.push_back(name + ": the scroll still moves when " + s.events +
                  " has run its last event, so the map runs out");
}

}  // namespace

// Only stages with a map are checked.
Findings MapFindings(const LintPack& pack, lua_State* L) {
  Findings out;
  for (const StageRules& s : SampleStages())
    if (s.map != nullptr) OneMap(pack, L, s, out);
  return out;
}

}  // namespace packlint
