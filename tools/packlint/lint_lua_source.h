// The pack's scripts as the lint reads them: each joined chunk split back
// into its source files, comments blanked out, and the calls of a function
// with their arguments.
#pragma once

#include <string>
#include <vector>

namespace packlint {

struct LuaSource {
  std::string name;  // "motion_bin_03.lua" or "motion_bin_04/stage1_enemies.lua"
  bool system;       // a chunk's own file, not one of the files joined to it
  std::string code;  // the text with comments blanked (line breaks kept)
  int LineAt(size_t offset) const;
};

// The sources of the chunks motion_bin_00.lua .. motion_bin_04.lua, split at
// the comments the build opens every joined file with.
std::vector<LuaSource> SplitChunk(const std::string& chunkName, const std::string& text);

// Lua text with its comments replaced by blanks; strings are kept.
std::string BlankComments(const std::string& text);

struct LuaCall {
  size_t offset;                  // of the function name
  std::vector<std::string> args;  // trimmed, as written
};
// The calls of the global function `name` (not of a method or field of that
// name) in `code`.
std::vector<LuaCall> CallsOf(const std::string& code, const std::string& name);

// A global function `function Name(...) ... end` of some code: its name and
// its text from the keyword to the `end` that closes it.
struct LuaFunction {
  std::string name;
  size_t begin, end;
};
// The global functions `code` defines with the `function Name(` form (not
// local ones, methods or fields); one whose `end` is missing runs to the end
// of the text.
std::vector<LuaFunction> GlobalFunctions(const std::string& code);

// True when `arg` is a string literal; its contents go to `value`.
bool StringLiteral(const std::string& arg, std::string* value);

}  // namespace packlint
