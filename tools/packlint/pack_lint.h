// The pack lint's rules: each reads a content pack (its entries and what its
// scripts registered) and gives its findings, one readable line each, with
// the file (and line) it is about. tools/lint-pack runs every rule on a
// built pack; so does the sample-pack test, and the rule tests run them on
// small packs made by hand.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

struct lua_State;

namespace packlint {

// What the pack's scripts registered when the start-up ran them.
struct ScriptFacts {
  std::map<int, bool> animations;                       // id -> has hit boxes
  std::map<int, std::string> settings;                  // bullet type -> script table name
  std::map<int, std::string> dispnames;                 // bullet type -> name on the boss gauge
  std::map<std::string, std::set<std::string>> tables;  // global table -> its function fields
  std::set<std::string> functions;                      // global functions
};

struct LintPack {
  std::map<std::string, std::string> files;  // entry name -> bytes
  ScriptFacts facts;
  const std::string* File(const std::string& name) const;
};

using Findings = std::vector<std::string>;

// The stages of the sample game and what their files must satisfy.
struct StageRules {
  const char* events;  // event file
  const char* map;     // map file, or nullptr (the tutorial)
  float startX;        // scroll x at the stage start
  int minWidth;        // columns covering the drawn window at startX
  int firstLast;       // the last event runs in this frame range
  int lastLast;
  bool secondLoop;     // enemies and bosses need `updatex`
  bool playsBackMild;  // its scripts never read `game.mild`
  int secrets;         // secret cells its map holds, -1 for any number
};
const std::vector<StageRules>& SampleStages();

// Event files: each parses with no report; every line has the columns its
// type reads, and numbers where it reads numbers (event_columns.h); no
// BULLET, BULLET2 or scroll events triggered by position; no blank around a
// field; a background colour or fade-in early in every map stage; the last
// event within the stage's frame range; the tutorial's captions before the demonstration ends;
// stage 3's two music starts around the frames where the stream changes.
Findings EventFileFindings(const LintPack& pack, lua_State* L);
// Spawned actors: a setting whose table has `update` (and `updatex` in the
// stages of the second loop), a registered animation, hit boxes for enemies.
Findings SpawnFindings(const LintPack& pack, lua_State* L);
// Captions, face talks and boss names: font glyphs that exist, widths, face
// ids 1..8.
Findings TextFindings(const LintPack& pack, lua_State* L);
// Maps: header, spawn layer values, six secrets, width and height against
// the scroll of the map's stage.
Findings MapFindings(const LintPack& pack, lua_State* L);
// Scripts: every spawning function and form used, no unseeded randomness,
// update-function names that exist, no `game.mild` where demonstrations
// play, the scroll left to its events.
Findings ScriptFindings(const LintPack& pack, lua_State* L);

// Every rule, in this order.
Findings AllFindings(const LintPack& pack, lua_State* L);

// The glyphs of `texts` (Shift-JIS) missing from the pack's fonts: the
// single-byte sheet and the two-byte sheet of `Render` or, when
// `proportional`, of `RenderP`. One finding per missing character.
Findings MissingGlyphs(const LintPack& pack, const std::vector<std::string>& texts,
                       bool proportional);

}  // namespace packlint
