// The pack build's script chunks: every source file is checked as Lua under
// its own name (a syntax error fails the build with the author's file and
// line), and the map it keeps takes a line of a joined chunk, as the
// program's error reports give it, back to the file and line it came from.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chunk_lines.h"
#include "pack_fixture.h"
#include "script/script.h"
#include "script_chunks.h"
#include "support/temp_dir.h"

namespace content_test {
namespace {

namespace fs = std::filesystem;

// A scratch folder named "content", as the sample's sources are, removed at
// the end of the test.
class ScratchContent : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(content_ / "scripts"); }

  void Write(const std::string& relative, const std::string& text) {
    const fs::path p = content_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  const TempDir root_{"scripts"};
  const fs::path content_ = root_ / "content";
};

TEST(ScriptCheck, ASyntaxErrorIsToldAsTheFileAndLineGiven) {
  struct Case {
    const char* what;
    const char* code;
    const char* shown;
    std::string message;  // empty: it loads
  };
  const std::string longName =
      "content/scripts/motion_bin_04/a_file_name_longer_than_lua_keeps_in_its_messages.lua";
  const std::vector<Case> cases = {
      {"a call left open on line 3", "x = 1\n\nf(1, 2\nend\n",
       "content/scripts/motion_bin_04/stage1_enemies.lua",
       "content/scripts/motion_bin_04/stage1_enemies.lua:4: ')' expected (to close '(' at line "
       "3) near 'end'"},
      {"a name Lua shortens in its own messages", "local = 1\n", longName.c_str(),
       longName + ":1: '<name>' expected near '='"},
      {"a block never closed", "function F()\n  return 1", "content/scripts/motion_bin_03.lua",
       "content/scripts/motion_bin_03.lua:2: 'end' expected (to close 'function' at line 1) near "
       "'<eof>'"},
      {"good code", "function F()\n  return 1\nend\n", "content/scripts/motion_bin_03.lua", ""},
      {"an empty file", "", "content/scripts/motion_bin_03.lua", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<std::string> error = packgen::LuaSyntaxError(c.code, c.shown);
    if (c.message.empty()) {
      EXPECT_FALSE(error.has_value()) << *error;
    } else {
      EXPECT_EQ(error.value_or("(loads)"), c.message);
    }
  }
}

TEST_F(ScratchContent, EveryBrokenFileOfAChunkIsToldUnderItsOwnName) {
  Write("scripts/motion_bin_04.lua", "Shared = 1\n");
  Write("scripts/motion_bin_04/a.lua", "local x = 1\nif x then\n");
  Write("scripts/motion_bin_04/b.lua", "local y = 2\n");
  Write("scripts/motion_bin_04/c.lua", "local z = {\n  1,\n  2\n  3,\n}\n");
  const packgen::ScriptChunk chunk =
      packgen::JoinChunk(content_.string(), "content", "motion_bin_04");
  EXPECT_EQ(chunk.errors,
            (std::vector<std::string>{
                "content/scripts/motion_bin_04/a.lua:3: 'end' expected (to close 'if' at line 2) "
                "near '<eof>'",
                "content/scripts/motion_bin_04/c.lua:4: '}' expected (to close '{' at line 1) "
                "near '3'"}));
}

// The joined text is the one the pack has always held, and the map gives
// each of its lines from a file that file's line; the lines the build puts
// between files are nobody's.
TEST_F(ScratchContent, TheMapTakesEveryJoinedLineBackToItsFile) {
  Write("scripts/motion_bin_04.lua", "A = 1\nB = 2");  // no line feed at the end
  Write("scripts/motion_bin_04/a.lua", "local x = 1\nC = x\n");
  Write("scripts/motion_bin_04/b.lua", "");
  Write("scripts/motion_bin_04/c.lua", "D = 4");
  const packgen::ScriptChunk chunk =
      packgen::JoinChunk(content_.string(), "content", "motion_bin_04");
  EXPECT_EQ(chunk.text,
            "A = 1\nB = 2\n"
            "\n-- motion_bin_04/a.lua\ndo local x = 1\nC = x\nend\n"
            "\n-- motion_bin_04/b.lua\ndo end\n"
            "\n-- motion_bin_04/c.lua\ndo D = 4\nend\n");
  chunklines::ChunkLines map;
  for (const chunklines::Span& s : chunk.spans) map.Add(s);

  std::vector<std::string> lines;
  std::istringstream in(chunk.text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  const std::map<std::string, std::string> sources = {
      {"content/scripts/motion_bin_04.lua", "A = 1\nB = 2"},
      {"content/scripts/motion_bin_04/a.lua", "local x = 1\nC = x"},
      {"content/scripts/motion_bin_04/c.lua", "D = 4"}};
  int fromFiles = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    SCOPED_TRACE("chunk line " + std::to_string(line) + ": " + lines[i]);
    const std::optional<chunklines::SourceLine> at = map.Find("motion_bin_04.lua", line);
    if (!at) {
      EXPECT_TRUE(lines[i].empty() || lines[i].rfind("-- ", 0) == 0 || lines[i] == "end" ||
                  lines[i] == "do end");
      continue;
    }
    ++fromFiles;
    std::istringstream file(sources.at(at->file));
    std::string expected;
    for (int n = 0; n < at->line; ++n) std::getline(file, expected);
    EXPECT_TRUE(lines[i] == expected || lines[i] == "do " + expected)
        << at->file << ":" << at->line;
  }
  EXPECT_EQ(fromFiles, 5);

  // Written and read back, the map is the same.
  const std::optional<chunklines::ChunkLines> again = chunklines::ChunkLines::Parse(map.Text());
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->Text(), map.Text());
  EXPECT_FALSE(chunklines::ChunkLines::Parse("motion_bin_04.lua 5 3 1 x.lua\n").has_value());
}

// A file that loads as written can break in the Shift-JIS text the pack
// stores, where a two-byte character may end in a backslash: told at the
// file's line too.
TEST(ScriptCheck, TheStoredTextIsCheckedWithItsLinesToldAsFileLines) {
  const std::vector<chunklines::Span> spans = {
      {"motion_bin_04.lua", 1, 1, 1, "content/scripts/motion_bin_04.lua"},
      {"motion_bin_04.lua", 4, 5, 1, "content/scripts/motion_bin_04/talk.lua"}};
  const std::string stored =
      "A = 1\n\n-- motion_bin_04/talk.lua\ndo B = 2\nC = \"\x83\x5C\"\nend\n";
  EXPECT_EQ(packgen::StoredChunkError(stored, "motion_bin_04.lua", spans).value_or("(loads)"),
            "content/scripts/motion_bin_04/talk.lua:2: unfinished string near '\"\x83\"' (in the "
            "Shift-JIS text the pack stores)");
  EXPECT_FALSE(packgen::StoredChunkError("A = 1\n", "motion_bin_04.lua", spans).has_value());
}

// A runtime error in a joined file, reported as the program reports a
// failing actor script, is told by the map as the file's line, in the
// message and in every backtrace level; where the lines of several chunks
// fit, the sources tell which one's function it is.
TEST_F(ScratchContent, ARuntimeErrorsChunkLineMapsBackToTheFile) {
  Write("scripts/motion_bin_03.lua", "function Hold(b)\n  return b.life + nil\nend\n\nX = 1\n");
  Write("scripts/motion_bin_04.lua", "Shared = 1\nfunction Boom(b)\n  return b.x.y\nend\n");
  Write("scripts/motion_bin_04/stage1_enemies.lua",
        "-- stage 1\n\nEnemyA = {}\nfunction EnemyA.update(b)\n  local n = 0\n"
        "  n = n + b.missing.x\nend\n");
  Write("scripts/motion_bin_04/stage1_helpers.lua",
        "function Step(b)\n  local v = Hold(b)\n  return v\nend\n");
  chunklines::ChunkLines map;
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  for (const char* name : {"motion_bin_03", "motion_bin_04"}) {
    const packgen::ScriptChunk chunk = packgen::JoinChunk(content_.string(), "content", name);
    ASSERT_EQ(chunk.errors, std::vector<std::string>{});
    for (const chunklines::Span& s : chunk.spans) map.Add(s);
    ASSERT_EQ(luaL_loadbuffer(L, chunk.text.data(), chunk.text.size(), "chunknamea"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
  }
  // Each function run as an actor script is, and its report made as the
  // program makes it.
  const auto report = [&](const char* table, const char* function) {
    lua_State* T = lua_newthread(L);
    lua_getglobal(T, table);
    if (lua_istable(T, -1)) lua_getfield(T, -1, function);
    lua_newtable(T);
    lua_pushnumber(T, 1);
    lua_setfield(T, -2, "life");
    EXPECT_EQ(lua_resume(T, 1), LUA_ERRRUN);
    const std::string text = script::ErrorReport(T, lua_tostring(T, -1), 0);
    lua_pop(L, 1);
    return text;
  };
  const std::string enemy = report("EnemyA", "update");
  EXPECT_NE(enemy.find("[string \"chunknamea\"]:12: attempt to index field 'missing'"),
            std::string::npos)
      << enemy;
  EXPECT_EQ(chunklines::RewriteLog(map, enemy),
            "ERROR: content/scripts/motion_bin_04/stage1_enemies.lua:6: attempt to index field "
            "'missing' (a nil value)\n\nBacktrace:\n"
            "#0 -- (called at line 6 in function block between line 4..7 of "
            "content/scripts/motion_bin_04/stage1_enemies.lua)\n");

  // Hold, at line 2 of motion_bin_03.lua (block 1..3), called from Step in
  // a file of motion_bin_04: lines 1..3 of motion_bin_04.lua fit too, but
  // only in motion_bin_03.lua does line 1 open a function. Without the
  // sources both are told.
  const chunklines::SourceReader sources = chunklines::FilesUnder(root_.path().string());
  const std::string helper = report("_G", "Step");
  const std::string ambiguous = chunklines::RewriteLog(map, helper);
  EXPECT_EQ(ambiguous.substr(0, ambiguous.find('\n')),
            "ERROR: content/scripts/motion_bin_03.lua:2 (or content/scripts/motion_bin_04.lua:2): "
            "attempt to perform arithmetic on a nil value");
  EXPECT_EQ(chunklines::RewriteLog(map, helper, sources),
            "ERROR: content/scripts/motion_bin_03.lua:2: attempt to perform arithmetic on a nil "
            "value\n\nBacktrace:\n"
            "#0 <global> \"Hold\" (called at line 2 in function block between line 1..3 of "
            "content/scripts/motion_bin_03.lua)\n"
            "#1 -- (called at line 2 in function block between line 1..4 of "
            "content/scripts/motion_bin_04/stage1_helpers.lua)\n");
  EXPECT_EQ(chunklines::RewriteLog(map, report("_G", "Boom"), sources),
            "ERROR: content/scripts/motion_bin_04.lua:3: attempt to index field 'x' (a nil "
            "value)\n\nBacktrace:\n"
            "#0 -- (called at line 3 in function block between line 2..4 of "
            "content/scripts/motion_bin_04.lua)\n");
  lua_close(L);

  // A start-up report names its chunk; a line that several chunks have,
  // with nothing to choose between them, is told in each.
  EXPECT_EQ(chunklines::RewriteLog(
                map, "Script::RunChunk - motion_bin_04.lua: [string \"chunknamea\"]:1: x\n"),
            "Script::RunChunk - motion_bin_04.lua: content/scripts/motion_bin_04.lua:1: x\n");
  EXPECT_EQ(chunklines::RewriteLog(map, "boom [string \"chunknamea\"]:1: y"),
            "boom content/scripts/motion_bin_03.lua:1 (or content/scripts/motion_bin_04.lua:1): y");
  EXPECT_EQ(chunklines::RewriteLog(map, "[string \"chunknamea\"]:99: z\n"),
            "[string \"chunknamea\"]:99: z\n");
}

// The build itself: the sample's scripts with one line broken fail the
// generator before it makes anything, naming the file and line.
TEST_F(ScratchContent, APackBuildWithASyntaxErrorFailsNamingFileAndLine) {
  const fs::path tool = fs::path(BinDir()).parent_path() / "tools" / "packgen" / "packgen";
  ASSERT_TRUE(fs::exists(tool)) << tool;
  fs::copy(SourceDir() + "/content/scripts", content_ / "scripts",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const fs::path broken = content_ / "scripts" / "motion_bin_04" / "stage1_enemies.lua";
  std::ifstream in(broken, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string code = text.str();
  size_t at = 0;
  for (int line = 1; line < 12; ++line) at = code.find('\n', at) + 1;
  code.insert(at, "local = 1\n");  // line 12
  std::ofstream(broken, std::ios::binary) << code;

  const fs::path pack = root_ / "out.spb", log = root_ / "log.txt";
  const std::string cmd = "'" + tool.string() + "' '" + content_.string() + "' /nonexistent.ttf '" +
                          pack.string() + "' 2>'" + log.string() + "'";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  std::ifstream err(log);
  std::ostringstream said;
  said << err.rdbuf();
  EXPECT_EQ(said.str(),
            "content/scripts/motion_bin_04/stage1_enemies.lua:12: '<name>' expected near '='\n"
            "packgen: 1 script does not load as Lua; no pack made\n");
  EXPECT_FALSE(fs::exists(pack));
  EXPECT_FALSE(fs::exists(root_ / "out.spb.lines"));
}

}  // namespace
}  // namespace content_test
