// A test pack for whole stages: every entry of a base pack (the sample pack)
// plus the fixture stage set of tests/fixtures/stage/pack/ in its pack form,
// and a temporary bin directory that runs the real program on it.
//
// The fixture set: the stage event files stage1.csv, stage2.csv, stage3.csv,
// stageEx.csv and stage0.csv (stored as they are), the maps map1.fmf,
// map2.fmf, map3.fmf and mapEx.fmf (written from the pack's own text grids
// content/maps/map1.txt .. mapEx.txt, format in fmf_grid.h), and enemies.lua,
// the fixture enemies' settings and script tables, appended to the last
// script chunk motion_bin_04.lua. Failures throw std::runtime_error.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace stage_pack {

// tests/fixtures/stage/pack/ under QV_SOURCE_DIR (or the working directory).
std::string FixtureDir();
// content/maps/ under QV_SOURCE_DIR (or the working directory).
std::string MapSourceDir();

// The names of the fixture stage files and maps in the pack, in stage order.
extern const char* const kStageFiles[5];
extern const char* const kMapFiles[4];

// The fixture entries in their pack form, by their names in the pack:
// the stage files and the maps (enemies.lua is not among them).
std::map<std::string, std::string> FixtureEntries(const std::string& fixtureDir = FixtureDir());

// The text of enemies.lua; ASCII only, since it is appended to a chunk that
// the pack holds in Shift-JIS.
std::string FixtureEnemyChunk(const std::string& fixtureDir = FixtureDir());

// Fixture files that one test adds to the common set: stage files or maps
// in their pack form replacing the fixture entries of the same names, and
// more Lua (ASCII) appended after enemies.lua.
struct PackOverlay {
  std::map<std::string, std::string> entries;
  std::string chunk;
};

// The overlay of a fixture directory of its own: every *.csv file in it as
// an entry of that name, every *.lua file (in name order) appended.
PackOverlay LoadOverlay(const std::string& dir);

// One entry of a zip pack; a directory's name ends in '/'.
struct PackEntry {
  std::string name;
  std::string data;
  bool compressed = false;  // deflated rather than stored
};

// The entries of the pack at `path`, in their order.
std::vector<PackEntry> ReadPack(const std::string& path);

// Writes the test pack to `path`: the entries of `basePack` in their order
// and with their compression (stored or deflated), a fixture entry replacing
// one of the same name, motion_bin_04.lua with the enemy chunk appended on a
// line of its own, then the fixture entries the base lacks. The entries
// named in `omit` are left out (e.g. "stage2.csv"); `overlay` is laid over
// the fixture set.
void WriteTestPack(const std::string& basePack, const std::string& path,
                   const std::set<std::string>& omit = {},
                   const std::string& fixtureDir = FixtureDir(), const PackOverlay& overlay = {});

// A fresh temporary directory for end-to-end runs: the program and its
// engine module linked (or copied) from `binDir` (by default QV_BIN_DIR), the
// demonstrations of its "replay/" copied (those the build made), and a test
// pack "stg0.spb" made from `binDir`'s own, with `overlay` laid over the
// fixture set. Removed by the destructor.
class TestBinDir {
 public:
  explicit TestBinDir(const std::set<std::string>& omit = {}, const std::string& binDir = "",
                      const PackOverlay& overlay = {});
  ~TestBinDir();
  TestBinDir(const TestBinDir&) = delete;
  TestBinDir& operator=(const TestBinDir&) = delete;

  const std::string& path() const { return path_; }  // without a trailing '/'

 private:
  std::string path_;
};

}  // namespace stage_pack
