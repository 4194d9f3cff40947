// The pack lint's rules on small packs made by hand: a pack that keeps every
// rule, then one fault at a time and the findings it must give (and no
// other).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pack_fixture.h"
#include "pack_lint.h"
#include "sample_pack_lint.h"
#include "script/constant_table.h"

namespace content_test::lint {
namespace {

// Looks a name up in the program's constant table. `at` throws when the name is absent, so a
// misspelt constant in these fixtures fails the test instead of quietly reading as 0.
int Constant(const std::string& name) {
  return script::ConstantTable::Instance().entries().at(name);
}

// Appends `v` as four bytes, low byte first: 18 gives 18, 0, 0, 0.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
}

// A map of `layers` layers, every drawing cell 0, every spawn cell empty but
// those given as {row from the top, column, value}.
struct Cell {
  // Row and column count from 0 here. Findings tell them from 1, so {4, 2, 3} is reported as row 5
  // column 3. `value` is stored as a single byte of the spawn layer.
  int row, column, value;
};
// Builds the map as a 20-byte header followed by the layers. The header holds "FMF_", the cell
// count over all layers, width, height, and one byte each for 16, 16, layers and bits. Drawing
// layers come first and the spawn layer last. For example, 18 by 26 with 2 layers is 20 + 2 × 468
// = 956 bytes, the size the map rule expects.
std::string Map(uint32_t width, uint32_t height, std::vector<Cell> cells, uint8_t bits = 8,
                int layers = 2) {
  std::string out = "FMF_";
  // Counts cells over every layer, not one layer.
  PutU32(out, width * height * static_cast<uint32_t>(layers));
  PutU32(out, width);
  PutU32(out, height);
  // These four bytes sit at offsets 16 to 19, so offset 19 is the bits byte that the 4-bit case
  // overwrites.
  out += {16, 16, static_cast<char>(layers), static_cast<char>(bits)};
  const size_t layer = size_t{width} * height;
  // Every drawing layer is all zeros, written ahead of the spawn layer.
  out += std::string(layer * static_cast<size_t>(layers - 1), '\0');
  // 0xFF marks an empty spawn cell; only the listed cells are changed. Each value is cast to char,
  // so only its low byte is kept.
  std::string spawn(layer, '\xFF');
  for (const Cell& c : cells)
    spawn[static_cast<size_t>(c.row) * width + static_cast<size_t>(c.column)] =
        static_cast<char>(c.value);
  return out + spawn;
}

// Gives one ordinary item at row 20, column 3, value 0, then `n` secret cells down column 5 from
// row 2. Their values cycle 16, 32, 48, so n = 6 gives rows 2 to 7 with 16, 32, 48, 16, 32, 48.
// The lint counts only these nonzero cells as secrets, as the five-secrets case shows.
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

// Calls every form of the script API at least once, with and without the trailing table and with
// an update named by a string. This is what keeps the "no script calls" rule quiet. The comment
// line names math.random, game.mild and b.scrollSpeed, so those rules must skip comments for the
// good pack to pass.
const char* const kScript = R"lua(
Foe = {}
function Foe.update(b)
  Create(1, 0, ANIM_BULLET_B1, b.x, b.y, 0, 2)
  Create(1, 0, ANIM_BULLET_B1, b.x, b.y, 0, 2, { 1 })
  Create(0, 0, ANIM_BULLET_B1, "Foe.phase2", b.x, b.y, 0, 2)
  Create(0, 0, ANIM_BULLET_B1, 'Foe.phase2', b.x, b.y, 0, 2, { f(1, 2) })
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
  // Starts from an empty pack. Each test case then changes one file or fact of this pack, so the
  // findings belong to that fault alone.
  LintPack pack;
  // The fonts are copied from the sample pack so that the text rules can check glyphs.
  for (const char* font : {"img/fonta.png", "img/font6.png", "img/font8.png"})
    pack.files[font] = *Find(font);
  // Holds only a comment, because the registry's facts are set directly below rather than read
  // from scripts.
  pack.files["motion_bin_00.lua"] = "-- registry\n";
  pack.files["motion_bin_04.lua"] =
      std::string("Vanish = 1\n\n-- motion_bin_04/stage1_foes.lua\n") + kScript;
  // Stage 1's 2800 frames fall inside its 2700..4000 window; the extra stage's window is
  // 2000..4000.
  pack.files["stage1.csv"] = Stage(2800);
  pack.files["stage2.csv"] = Stage(2800);
  // Stage 3 needs music before frame 3600 and from frame 5686, and none between. BGM lines at the
  // very start and at the very end meet both needs.
  pack.files["stage3.csv"] = "BGM\n" + Stage(5700) + "BGM\n";
  pack.files["stageEx.csv"] = Stage(2800);
  pack.files["stage0.csv"] = Stage(5400);
  // Maps 1 to 3 each hold six secrets; the extra map holds none. The 26 rows match the fixture's
  // scroll, since 24 rows are reported as 25 scrolled through.
  pack.files["map1.fmf"] = Map(18, 26, Secrets(6));
  pack.files["map2.fmf"] = Map(18, 26, Secrets(6));
  pack.files["map3.fmf"] = Map(50, 26, Secrets(6));
  pack.files["mapEx.fmf"] = Map(34, 26, {});
  // Settings map a spawn type's constant value to the name of its script table. The table entry
  // lists the functions that table has.
  pack.facts.settings[Constant("BULLET_ENEMY_Y1")] = "Foe";
  pack.facts.tables["Foe"] = {"update", "updatex", "phase2"};
  pack.facts.functions = {"Vanish"};
  // The bool tells whether the animation has a hit box. 4096, 4112, 4128 and 4144 cover spawn
  // values 0, 16, 32 and 48, because the lint reads spawn value v as animation 4096 + v (value 3
  // is told as 4099).
  pack.facts.animations = {{Constant("ANIM_ENEMY_YGR"), true},
                           {Constant("ANIM_BULLET_B1"), true},
                           {4096, true},
                           {4112, true},
                           {4128, true},
                           {4144, true}};
  return pack;
}

// Runs the host's chunks once for the whole suite. If the start-up reports an error, the suite
// fails before any rule runs. Each test then takes the shared state the host left.
class LintRules : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(StartHost(), ""); }
  lua_State* L = HostState();
};

// This empty baseline is what lets every case below claim its findings as its own.
TEST_F(LintRules, AHandMadePackKeepsEveryRule) { EXPECT_EQ(AllFindings(Good(), L), Findings{}); }

// An empty `bytes` means the file is removed, so no case can give a file empty contents.
struct Case {
  const char* fault;
  const char* file;
  std::string bytes;
  Findings findings;
};

// Copies `base` for each case so that faults do not pile up. The whole Findings value is compared,
// so an extra finding or a different order fails the case.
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

// Checks event timing, frames, music windows and missing files, each against the good pack.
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
  // A missing stage2.csv is reported only as missing; no timing findings come from it.
  Expect(cases, Good(), L);
}

// Rows the program reads all the same, with columns left at their
// defaults, ignored or read as far as they are numbers: each is told at its
// line.
TEST_F(LintRules, EveryMalformedRowIsToldAtItsLine) {
  // Each of these rows still loads; the lint reports what the program makes of it.
  const std::vector<Case> cases = {
      {"a short row with a frame that is no number",
       "stage2.csv",
       Stage(2800, "EFFECT,abc,BULLET_ENEMY_Y1\n"),
       {"stage2.csv line 9: EFFECT needs 7 columns (frame, type, animation, x, y, angle, speed), "
        "the line has 2; the missing ones keep their defaults",
        "stage2.csv line 9: frame \"abc\" is not a whole number; it reads as 0"}},
      {"the columns every type needs, its optional ones and arguments",
       "stage2.csv",
       Stage(2800,
             "TEXT,0,CENTER,0,100,\"GO\",3\nENEMY,0,BULLET_ENEMY_Y1,ANIM_ENEMY_YGR,X_MAX,-8.5,"
             "180,1e0,1,-2\nFACE,0,1\nSKIP,0\nBGFADEIN,0,60\n"),
       {}},
      {"a switch without its column",
       "stage1.csv",
       Stage(2800, "SKIP\n"),
       {"stage1.csv line 9: SKIP needs 1 column (count), the line has 0; the missing ones keep "
        "their defaults"}},
      {"columns more than a type reads",
       "stage2.csv",
       Stage(2800, "WAIT,0,5\nBGM,100\nTEXT,0,CENTER,0,100,\"GO\",3,4\n"),
       {"stage2.csv line 9: WAIT reads 1 column (frame), the line has 2; the rest is ignored",
        "stage2.csv line 10: BGM reads no column, the line has 1; the rest is ignored",
        "stage2.csv line 11: TEXT reads at most 6 columns (frame, align, x, y, text, n), the line "
        "has 7; the rest is ignored"}},
      {"numbers that are numbers only in part, or not at all",
       "stage2.csv",
       Stage(2800,
             "BGCOLOR,0,0,0,0,0.2x\nFACE,0,1.5\nTEXT,0,LEFT,0,100,\"GO\"\n"
             "ENEMY,0,BULLET_ENEMY_Y1,ANIM_ENEMY_YGR,X_MAXX,10,180,1,3,\n"),
       {"stage2.csv line 9: alpha \"0.2x\" is not a number; it reads as 0.2",
        "stage2.csv line 10: face \"1.5\" is not a whole number; it reads as 1",
        "stage2.csv line 11: align \"LEFT\" is not a whole number; it reads as 0",
        "stage2.csv line 12: x \"X_MAXX\" is not a number; it reads as 0",
        "stage2.csv line 12: args 2 is empty; it reads as 0"}},
  };
  // The second case expects no findings, so optional columns, trailing arguments and forms like
  // 1e0 and X_MAX are accepted.
  Expect(cases, Good(), L);
}

// Extends the good pack with a table that lacks updatex, a setting whose table is not in `tables`
// (reported as having no update), and an animation registered without a hit box.
TEST_F(LintRules, SpawnedActorsHaveScriptsAndAnimations) {
  LintPack base = Good();
  base.facts.settings[Constant("BULLET_ENEMY_Y2")] = "Plain";
  base.facts.tables["Plain"] = {"update"};
  base.facts.settings[Constant("BULLET_ENEMY_Y3")] = "Empty";
  base.facts.animations[Constant("ANIM_ENEMY_YGL")] = false;
  const std::vector<Case> cases = {
      {"a type without setting, told once",
       "stage1.csv",
       Stage(2800,
             "ENEMY,0,BULLET_ENEMY_Y4,ANIM_ENEMY_YGR,1,1,0,0\n"
             "ENEMY,0,BULLET_ENEMY_Y4,ANIM_ENEMY_YGR,1,1,0,0\n"),
       {"stage1.csv line 9: BULLET_ENEMY_Y4 has no setting"}},
      {"a table without update",
       "stageEx.csv",
       Stage(2800, "ENEMY,0,BULLET_ENEMY_Y3,ANIM_ENEMY_YGR,1,1,0,0\n"),
       {"stageEx.csv line 9: BULLET_ENEMY_Y3: Empty has no update"}},
      {"an enemy of the second loop's stages without updatex",
       "stage3.csv",
       "BGM\n" + Stage(5700, "ENEMY2,512,10,BULLET_ENEMY_Y2,ANIM_ENEMY_YGR,1,1,0,0\n") + "BGM\n",
       {"stage3.csv line 10: BULLET_ENEMY_Y2: Plain has no updatex"}},
      {"the extra stage needs no updatex",
       "stageEx.csv",
       Stage(2800, "ENEMY,0,BULLET_ENEMY_Y2,ANIM_ENEMY_YGR,1,1,0,0\n"),
       {}},
      {"an animation nobody registered and one without hit box",
       "stage2.csv",
       Stage(2800,
             "ENEMY,0,BULLET_ENEMY_Y1,ANIM_ENEMY_YBR,1,1,0,0\n"
             "ENEMY,0,BULLET_ENEMY_Y1,ANIM_ENEMY_YGL,1,1,0,0\n"),
       {"stage2.csv line 9: animation ANIM_ENEMY_YBR is not registered",
        "stage2.csv line 10: animation ANIM_ENEMY_YGL has no hit box"}},
      {"an effect needs no hit box",
       "stage2.csv",
       Stage(2800, "EFFECT,0,BULLET_ENEMY_Y1,ANIM_ENEMY_YGL,1,1,0,0\n"),
       {}},
  };
  // The cases show that a type without a setting is reported once, even when two rows use it.
  Expect(cases, base, L);
}

// Captions on the field allow 21 characters; face lines allow 64 pixels. At 6 pixels a byte
// character and 8 a two-byte one, 11 bytes give 66 and 9 two-byte characters give 72.
TEST_F(LintRules, TextsFitTheFontAndTheirPlaces) {
  const std::vector<Case> cases = {
      {"a caption in lower case",
       "stage1.csv",
       Stage(2800, "TEXT,0,CENTER,0,0,\"Go\"\n"),
       {"stage1.csv line 9: \"Go\": byte 111 at 1 is no character of the font (upper case, "
        "digits, punctuation or Shift-JIS)"}},
      {"a caption of 22 characters",
       "stage1.csv",
       Stage(2800, "TEXT,0,CENTER,0,0,\"ABCDEFGHIJKLMNOPQRSTUV\"\n"),
       {"stage1.csv line 9: \"ABCDEFGHIJKLMNOPQRSTUV\" has 22 characters, more than 21"}},
      {"a caption of 21 characters fits centred",
       "stage1.csv",
       Stage(2800, "TEXT,0,CENTER,0,0,\"ABCDEFGHIJKLMNOPQRSTU\"\n"),
       {}},
      {"a caption placed too far right",
       "stage1.csv",
       Stage(2800, "TEXT,0,NONE,200,0,\"ABCDE\"\n"),
       {"stage1.csv line 9: \"ABCDE\" runs off the field"}},
      {"a face line of 11 characters",
       "stage2.csv",
       Stage(2800, "FACESTR,0,1,\"ABCDEFGHIJK\"\n"),
       {"stage2.csv line 9: \"ABCDEFGHIJK\" is 66 pixels wide, more than the face window's 64"}},
      {"a face line of 9 two-byte characters",
       "stage2.csv",
       Stage(2800,
             "FACESTR,0,1,\"\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0"
             "\x82\xA0\x82\xA0\"\n"),
       {"stage2.csv line 9: \"\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0"
        "\x82\xA0\" is 72 pixels wide, more than the face window's 64"}},
      {"8 two-byte characters and a fourth face line",
       "stage2.csv",
       Stage(2800,
             "FACESTR,0,3,\"\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0"
             "\x82\xA0\"\n"),
       {"stage2.csv line 9: face line 3 is not 0..2"}},
      {"a two-byte character the font lacks",
       "stage0.csv",
       Stage(5400, "TEXT,0,CENTER,0,0,\"A\x85\x40\"\n"),
       {"stage0.csv line 9: \"A\x85\x40\": no glyph for the two-byte character at byte 1"}},
      {"face 9",
       "stage3.csv",
       "BGM\n" + Stage(5700, "FACE,0,9\n") + "BGM\n",
       {"stage3.csv line 10: face 9 is not 1..8"}},
  };
  // A face-line index outside 0..2 hides the width check: the 8 two-byte characters (64 pixels)
  // are reported only for the index.
  Expect(cases, Good(), L);
}

// The display names are checked even though no stage spawns these types. All caps and the
// Shift-JIS name pass; lower case and 31 characters do not.
TEST_F(LintRules, BossNamesFitTheGauge) {
  LintPack pack = Good();
  pack.facts.dispnames = {{Constant("BULLET_ENEMY_DWELA"), "DWELA"},
                          {Constant("BULLET_ENEMY_DWELA2"), "Dwela"},
                          {Constant("BULLET_ENEMY_TUVRO"), "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE"},
                          {Constant("BULLET_ENEMY_KOLVEN"), "\x83\x52\x83\x8B"}};
  // Findings here carry no file, only the type's constant name.
  EXPECT_EQ(AllFindings(pack, L),
            (Findings{"BULLET_ENEMY_DWELA2: name \"Dwela\": byte 119 at 1 is no character of the "
                      "font (upper case, digits, punctuation or Shift-JIS)",
                      "BULLET_ENEMY_TUVRO: name \"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE\" runs off the "
                      "field"}));
}

// Byte 19 of the header is the bits per cell.
TEST_F(LintRules, MapsMatchTheirHeaderSpawnsAndScroll) {
  std::string header = Map(18, 26, Secrets(6));
  header[19] = 4;
  // One trailing byte makes 957 bytes against the 956 expected.
  std::string longer = Map(18, 26, Secrets(6)) + "x";
  const std::vector<Case> cases = {
      {"4 bits per cell", "map1.fmf", header, {"map1.fmf: 4 bits per cell, not 8"}},
      {"a byte past the cells", "map1.fmf", longer, {"map1.fmf: 957 bytes, 956 expected"}},
      {"a spawn layer alone",
       "map2.fmf",
       Map(18, 26, Secrets(6), 8, 1),
       {"map2.fmf: no drawing layer beside the spawn layer"}},
      {"a spawn value without registered object",
       "map2.fmf",
       Map(18, 26,
           [] {
             // Two cells share value 3, which has no animation registered for it. The finding
             // names the cell that comes first in row order (row index 4) and counts both cells.
             auto c = Secrets(6);
             c.push_back({7, 1, 3});
             c.push_back({4, 2, 3});
             return c;
           }()),
       {"map2.fmf spawn layer row 5 column 3: spawn value 3 (2 cells): animation 4099 is not "
        "registered with a hit box"}},
      {"five secrets", "map3.fmf", Map(50, 26, Secrets(5)), {"map3.fmf: 5 secret cells, 6 wanted"}},
      {"the extra map may hold secrets", "mapEx.fmf", Map(34, 26, Secrets(2)), {}},
      {"too narrow for its start",
       "mapEx.fmf",
       Map(33, 26, {}),
       {"mapEx.fmf: 33 columns, 34 drawn"}},
      {"too short for its scroll",
       "map1.fmf",
       Map(18, 24, Secrets(6)),
       {"map1.fmf: 24 rows, 25 scrolled through"}},
      {"a scroll turning right",
       "stage1.csv",
       "SCROLLANGLE,0,0,90,1\n" + Stage(2800),
       {"map1.fmf: 18 columns, 26 drawn"}},
      {"a scroll turning left of the map",
       "stage1.csv",
       "SCROLLANGLE,0,0,-90,1\n" + Stage(2800),
       {"map1.fmf: the scroll goes left of the map"}},
      {"a scroll that never stops",
       "stage2.csv",
       "BGCOLOR,0,0,0,0,1\nSCROLLSPEED,0,0,0.01,1\nWAIT,2800\n",
       {"map2.fmf: the scroll still moves when stage2.csv has run its last event, so the map "
        "runs out"}},
  };
  Expect(cases, Good(), L);
}

// Gives BULLET_ENEMY_Y2 a table without updatex, so that spawns made from stage 1's scripts can be
// checked.
TEST_F(LintRules, ScriptsUseTheWholeApiAndKeepTheirRules) {
  LintPack base = Good();
  base.facts.settings[Constant("BULLET_ENEMY_Y2")] = "Plain";
  base.facts.tables["Plain"] = {"update"};
  const std::string joined = "Vanish = 1\n\n-- motion_bin_04/stage1_foes.lua\n";
  // Appends a second file after kScript under its own marker, so the added lines are numbered from
  // 1 within that file.
  const auto with = [&](const std::string& more, const char* file = "stage1_foes.lua") {
    return joined + kScript + "\n-- motion_bin_04/" + file + "\n" + more;
  };
  // Removing "Explode(1, 2) " (14 characters) leaves only the three-argument call, so the
  // two-argument form goes unused.
  std::string lessForms = joined + kScript;
  lessForms.replace(lessForms.find("Explode(1, 2) "), 14, "");
  const std::vector<Case> cases = {
      {"a form no script uses", "motion_bin_04.lua", lessForms, {"no script calls Explode(x, y)"}},
      {"unseeded randomness",
       "motion_bin_04.lua",
       with("local a = math.random(3) + os.time()"),
       {"motion_bin_04/stage1_foes.lua line 1: math.random: draw through `random`",
        "motion_bin_04/stage1_foes.lua line 1: os.time: draw through `random`"}},
      {"math.random and os.clock by a string key, math.randomseed",
       "motion_bin_03.lua",
       "local r = math['random']\nlocal c = os [ \"clock\" ]()\nmath.randomseed(1)\n",
       {"motion_bin_03.lua line 1: math['random']: draw through `random`",
        "motion_bin_03.lua line 2: os [ \"clock\" ]: draw through `random`"}},
      {"MILD read by stage 1's scripts",
       "motion_bin_04.lua",
       with("\nif game.mild then end"),
       {"motion_bin_04/stage1_foes.lua line 2: .mild: read where the demonstrations must play "
        "back under either MILD"}},
      {"MILD read by a system script",
       "motion_bin_03.lua",
       "x = game['mild']",
       {"motion_bin_03.lua line 1: ['mild']: read where the demonstrations must play back "
        "under either MILD"}},
      {"MILD read by stage 3's scripts",
       "motion_bin_04.lua",
       with("if game.mild then end", "stage3_foes.lua"),
       {}},
      {"MILD read where a table stage 1 spawns is written",
       "motion_bin_04.lua",
       joined + "\n-- motion_bin_04/zz_shared.lua\nFoe = { mild = game.mild }\n" +
           "\n-- motion_bin_04/zz_more.lua\n" + kScript,
       {"motion_bin_04/zz_shared.lua line 1: .mild: read where the demonstrations must play "
        "back under either MILD"}},
      {"MILD read through a helper that stage 1's scripts call",
       "motion_bin_04.lua",
       joined + kScript + "\n-- motion_bin_04/zz_helpers.lua\n" +
           "function Fast(v)\n  for i = 1, 2 do if v then v = v * 2 end end\n" +
           "  repeat v = v .. 'function' until true\n  return v\nend\n" +
           "function Soft()\n  return game.mild == 1\nend\n" +
           "function Slow(v)\n  return Soft() and v or 1\nend\n" +
           "\n-- motion_bin_04/stage1_more.lua\nlocal a = Fast(2)\nlocal b = Slow(3)\n",
       {"motion_bin_04/stage1_more.lua line 2: Slow reads MILD, where the demonstrations must "
        "play back under either MILD"}},
      {"update functions that do not exist",
       "motion_bin_04.lua",
       with("Create(0, 0, 0, \"Foe.phase3\", 1, 2, 3, 4)\nb.nextupdate = 'Gone'"),
       {"motion_bin_04/stage1_foes.lua line 1: Create names \"Foe.phase3\", which does not "
        "exist",
        "motion_bin_04/stage1_foes.lua line 2: nextupdate \"Gone\" does not exist"}},
      {"a misspelt name and an animation nobody registered",
       "motion_bin_04.lua",
       with("Create(1, BULLET_NONAME, ANIM_BULLET_B9, 1, 2, 3, 4)\nlocal a = ANIM_BULLET_B2\n"
            "local BULLET_SPEED, ANIM_PERIOD = 2, 3"),
       {"motion_bin_04/stage1_foes.lua line 1: ANIM_BULLET_B9 is not a constant",
        "motion_bin_04/stage1_foes.lua line 2: animation ANIM_BULLET_B2 is not registered"}},
      {"enemies a stage 1 script spawns without a setting or updatex",
       "motion_bin_04.lua",
       with("Create(0, BULLET_ENEMY_Y9, 0, 1, 2, 3, 4)\nCreate(0, BULLET_ENEMY_Y2, 0, 1, 2, 3, 4)\n"
            "Create(0, BULLET_ENEMY_Y2, 0, 'Foe.phase2', 1, 2, 3, 4)"),
       {"motion_bin_04/stage1_foes.lua line 1: BULLET_ENEMY_Y9 has no setting",
        "motion_bin_04/stage1_foes.lua line 2: BULLET_ENEMY_Y2: Plain has no updatex"}},
      {"the extra stage's enemies need no updatex",
       "motion_bin_04.lua",
       with("Create(0, BULLET_ENEMY_Y2, 0, 1, 2, 3, 4)", "stageex_foes.lua"),
       {}},
      {"a stage script moving the scroll",
       "motion_bin_04.lua",
       with("game.scrollSpeed = 2\nif game.scrollSpeed == 2 then end"),
       {"motion_bin_04/stage1_foes.lua line 1: .scrollSpeed =: the scroll moves only by its "
        "stage's events"}},
  };
  // Cases that touch motion_bin_03.lua add a file the good pack lacks, and its findings are named
  // by that chunk's own line.
  Expect(cases, base, L);
}

}  // namespace
}  // namespace content_test::lint
