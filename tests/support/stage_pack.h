// A test pack for whole stages: every entry of a base pack (the sample pack)
// plus a fixture stage set in its pack form, and a temporary bin directory
// that runs the real program on it.
//
// A fixture stage set is a directory holding the stage event files
// stage1.csv, stage2.csv, stage3.csv, stageEx.csv and stage0.csv (stored as
// they are), the text grids map1.txt, map2.txt, map3.txt and mapEx.txt
// (written as the maps map1.fmf .. mapEx.fmf, format in fmf_grid.h), and its
// enemies' settings and script tables in *.lua files, appended in name order
// to the last script chunk motion_bin_04.lua. Two sets are kept:
// tests/fixtures/stage/pack/ (the fixture stages, their enemies in
// enemies.lua) and tests/fixtures/standin/ (the stand-in stages the sample
// pack once shipped, which the whole runs and golden replays play).
// Failures throw std::runtime_error.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace stage_pack {

// tests/fixtures/stage/pack/ under QV_SOURCE_DIR (or the working directory).
std::string FixtureDir();
// tests/fixtures/standin/ under QV_SOURCE_DIR (or the working directory).
std::string StandinDir();

// The names of the fixture stage files and maps in the pack, in stage order.
extern const char* const kStageFiles[5];
extern const char* const kMapFiles[4];

// The fixture entries in their pack form, by their names in the pack:
// the stage files and the maps (the Lua is not among them).
std::map<std::string, std::string> FixtureEntries(const std::string& fixtureDir = FixtureDir());

// The text of the set's *.lua files in name order, each starting on a line
// of its own; ASCII only, since it is appended to a chunk that the pack
// holds in Shift-JIS.
std::string FixtureEnemyChunk(const std::string& fixtureDir = FixtureDir());

// Fixture files that one test adds to the common set: stage files or maps
// in their pack form replacing the fixture entries of the same names, and
// more Lua (ASCII) appended after the set's own.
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
// pack "stg0.spb" made from `binDir`'s own and the fixture set of
// `fixtureDir`, with `overlay` laid over it. Removed by the destructor.
class TestBinDir {
 public:
  explicit TestBinDir(const std::set<std::string>& omit = {}, const std::string& binDir = "",
                      const PackOverlay& overlay = {},
                      const std::string& fixtureDir = FixtureDir());
  TestBinDir(const TestBinDir&) = delete;
  TestBinDir& operator=(const TestBinDir&) = delete;

  const std::string& path() const { return path_; }  // without a trailing '/'

 private:
  TempDir dir_;
  std::string path_;
};

// A TestBinDir on the stand-in stages (StandinDir()): the sample pack as the
// whole runs and golden replays were made on.
TestBinDir StandinBinDir(const std::string& binDir = "");

}  // namespace stage_pack
