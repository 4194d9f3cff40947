// The pack lint's rules on small packs made by hand: a pack that keeps every
// rule, then one fault at a time and the findings it must give (and no
// other).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lint_host.h"
#include "pack_fixture.h"
#include "pack_lint.h"
#include "script/constant_table.h"

namespace content_test::lint {
namespace {

int Constant(const std::string& name) {
  return script::ConstantTable::Instance().entries().at(name);
}

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
}

// A map of `layers` layers, every drawing cell 0, every spawn cell empty but
// those given as {row from the top, column, value}.
struct Cell {
  int row, column, value;
};
std::string Map(uint32_t width, uint32_t height, std::vector<Cell> cells, uint8_t bits = 8,
                int layers = 2) {
  std::string out = "FMF_";
  PutU32(out, width * height * static_cast<uint32_t>(layers));
  PutU32(out, width);
  PutU32(out, height);
  out += {16, 16, static_cast<char>(layers), static_cast<char>(bits)};
  const size_t layer = size_t{width} * height;
  out += std::string(layer * static_cast<size_t>(layers - 1), '\0');
  std::string spawn(layer, '\xFF');
  for (const Cell& c : cells)
    spawn[static_cast<size_t>(c.row) * width + static_cast<size_t>(c.column)] =
        static_cast<char>(c.value);
  return out + spawn;
}

std::vector<Cell> Secrets(int n) {
  std::vector<Cell> out = {{20, 3, 0}};  // an ordinary item
  for (int i = 0; i < n; ++i) out.push_back({2 + i, 5, 16 * (1 + i % 3)});
  return out;
}

// A stage that scrolls 130 pixels with one enemy, then waits until `last`.
std::string Stage(int last, const std::string& more = "") {
  return "# fixture\nBGCOLOR,0,0,0,0,0.2\nSCROLLSPEED,0,0,1,1\n"
         "TEXT,0,CENTER,0,100,\"STAGE\"\nFACE,0,1\nFACESTR,0,0,\"READY\"\n"
         "ENEMY,10,BULLET_ENEMY_Y1,ANIM_ENEMY_YGR,128,Y_MIN,180,0,3\n"
         "SCROLLSPEED,120,0,0,1\n" +
         more + "WAIT," + std::to_string(last - 130) + "\n";
}

const char* const kScript = R"lua(
Foe = {}
function Foe.update(b)
  Create(1, 0, ANIM_BULLET_M, b.x, b.y, 0, 2)
  Create(1, 0, ANIM_BULLET_M, b.x, b.y, 0, 2, { 1 })
  Create(0, 0, ANIM_BULLET_M, "Foe.phase2", b.x, b.y, 0, 2)
  Create(0, 0, ANIM_BULLET_M, 'Foe.phase2', b.x, b.y, 0, 2, { f(1, 2) })
  CreateLaser(1, 0, 1, 2, 3, 4, 5, 6)
  CreateLaser(1, 0, 1, 2, 3, 4, 5, 6, {})
  CreateLaser(1, 0, "Foe.phase2", 1, 2, 3, 4, 5, 6)
  CreateLaser(1, 0, "Foe.phase2", 1, 2, 3, 4, 5, 6, {})
  CreateSpriteLaser(1, 0, 1, 2, 3, 4, 5, 6)
  CreateSpriteLaser(1, 0, 1, 2, 3, 4, 5, 6, {})
  CreateSpriteLaser(1, 0, "Foe.phase2", 1, 2, 3, 4, 5, 6)
  CreateSpriteLaser(1, 0, "Foe.phase2", 1, 2, 3, 4, 5, 6, {})
  CreateStaticLaser(1, 0, 1, 2, 3, 4, 5, 6)
  CreateStaticLaser(1, 0, 1, 2, 3, 4, 5, 6, {})
  CreateStaticLaser(1, 0, "Foe.phase2", 1, 2, 3, 4, 5, 6)
  CreateStaticLaser(1, 0, "Foe.phase2", 1, 2, 3, 4, 5, 6, {})
  CreateIcicle(1, 2, 3, 4) CreateBlueLaser(1, 2, 3, 4, 5, 6)
  CreateItem(2, 515, 0, 1, 2, 3, 4) CreateBulletAim(0, 1, 2, 3)
  Explode(1, 2) Explode(1, 2, 3) PutItems(1, 2, 3) PutSmallItems(1, 2, 3, true)
  EraseAllBullet() EraseAllEnemy() CreateScoreText(1, 2, 3, 4) local h = _bullet()
  -- a comment may say math.random, game.mild or b.scrollSpeed = 1
  b.nextupdate = "Foe.phase2"
  return 1
end
)lua";

// The pack that keeps every rule.
LintPack Good() {
  LintPack pack;
  for (const char* font : {"img/fonta.png", "img/font6.png", "img/font8.png"})
    pack.files[font] = *Find(font);
  pack.files["motion_bin_00.lua"] = "-- registry\n";
  pack.files["motion_bin_04.lua"] =
      std::string("Vanish = 1\n\n-- motion_bin_04/stage1_foes.lua\n") + kScript;
  pack.files["stage1.csv"] = Stage(2800);
  pack.files["stage2.csv"] = Stage(2800);
  pack.files["stage3.csv"] = "BGM\n" + Stage(5700) + "BGM\n";
  pack.files["stageEx.csv"] = Stage(2800);
  pack.files["stage0.csv"] = Stage(5400);
  pack.files["map1.fmf"] = Map(18, 26, Secrets(6));
  pack.files["map2.fmf"] = Map(18, 26, Secrets(6));
  pack.files["map3.fmf"] = Map(50, 26, Secrets(6));
  pack.files["mapEx.fmf"] = Map(34, 26, {});
  pack.facts.settings[Constant("BULLET_ENEMY_Y1")] = "Foe";
  pack.facts.tables["Foe"] = {"update", "updatex", "phase2"};
  pack.facts.functions = {"Vanish"};
  pack.facts.animations = {
      {Constant("ANIM_ENEMY_YGR"), true}, {4096, true}, {4112, true}, {4128, true}, {4144, true}};
  return pack;
}

class LintRules : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(StartHost(), ""); }
  lua_State* L = HostState();
};

TEST_F(LintRules, AHandMadePackKeepsEveryRule) { EXPECT_EQ(AllFindings(Good(), L), Findings{}); }

struct Case {
  const char* fault;
  const char* file;
  std::string bytes;
  Findings findings;
};

void Expect(const std::vector<Case>& cases, const LintPack& base, lua_State* L) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    LintPack pack = base;
    if (c.bytes.empty()) {
      pack.files.erase(c.file);
    } else {
      pack.files[c.file] = c.bytes;
    }
    EXPECT_EQ(AllFindings(pack, L), c.findings);
  }
}

TEST_F(LintRules, EventFilesParseCleanAndKeepTheirFrames) {
  const std::vector<Case> cases = {
      {"a BULLET line, which the frame queue waits on for ever",
       "stage1.csv",
       Stage(2800, "BULLET,10,BULLET_ENEMY_Y1,ANIM_ENEMY_YGR,1,1,0,0\n"),
       {"stage1.csv line 9: BULLET events never run; the stage waits on this one for good",
        "stage1.csv: the timed events are never used up"}},
      {"a blank before a name and around a number",
       "stage2.csv",
       Stage(2800, "ENEMY, 10,BULLET_ENEMY_Y1, ANIM_ENEMY_YGR,1,1,0,0\n"),
       {"stage2.csv line 9: name \" ANIM_ENEMY_YGR\" is not a constant; it counts 0",
        "stage2.csv line 9: blank around field 1", "stage2.csv line 9: blank around field 3"}},
      {"the scroll changed by position",
       "stage1.csv",
       Stage(2800, "SCROLLSPEED2,0,50,2,1\n"),
       {"stage1.csv line 9: SCROLLSPEED2 moves the scroll by position; use SCROLLSPEED or "
        "SCROLLANGLE",
        "map1.fmf: 26 rows, 30 scrolled through"}},
      {"an enemy at a position the scroll never passes",
       "stage1.csv",
       Stage(2800, "ENEMY2,3,50,BULLET_ENEMY_Y1,ANIM_ENEMY_YGR,1,1,0,0\n"),
       {"stage1.csv line 9: the scroll never passes its position (3, 50)"}},
      {"the background colour late",
       "stage2.csv",
       "WAIT,61\n" + Stage(2800),
       {"stage2.csv: no BGCOLOR or BGFADEIN by frame 60 (the map starts hidden in black)"}},
      {"stage 1 over before the demonstration's 2700 frames",
       "stage1.csv",
       Stage(2600),
       {"stage1.csv: the last event runs at frame 2600, outside 2700..4000"}},
      {"the extra stage far too long",
       "stageEx.csv",
       Stage(4100),
       {"stageEx.csv: the last event runs at frame 4100, outside 2000..4000"}},
      {"the tutorial clears before its demonstration ends and captions after it",
       "stage0.csv",
       Stage(5300) + "TEXT,400,CENTER,0,0,\"LATE\"\n",
       {"stage0.csv line 10: a caption after the demonstration's end (5639)"}},
      {"stage 3 changing music in the window",
       "stage3.csv",
       Stage(4000) + "BGM\n" + "WAIT,1700\n",
       {"stage3.csv: BGM at frame 4000, between 3600 and 5685",
        "stage3.csv: no BGM before frame 3600", "stage3.csv: no BGM from frame 5686"}},
      {"an event file missing", "stage2.csv", "", {"stage2.csv: missing"}},
  };
  Expect(cases, Good(), L);
}

}  // namespace
}  // namespace content_test::lint
