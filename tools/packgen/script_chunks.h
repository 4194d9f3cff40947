// The pack's script chunks from their sources. Chunk NAME is scripts/NAME.lua
// followed by every scripts/NAME/*.lua in name order, each opened by a
// comment naming its source and run in a block of its own ("do" before its
// first line, "end" after its last), so that a file's top-level locals stay
// its own and never stand in for a name another file means to take from the
// shared globals.
//
// Every source file is loaded as Lua under its own name before it is joined,
// so that a syntax error is told as the author's file and line
// ("content/scripts/motion_bin_04/stage1_enemies.lua:86: ')' expected near
// 'end'"), never as a line of the joined text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chunk_lines.h"

namespace packgen {

struct ScriptChunk {
  std::string text;                     // the joined UTF-8 text
  std::vector<chunklines::Span> spans;  // its lines' sources
  std::vector<std::string> errors;      // "FILE:LINE: message", one per file that does not load
};

// Joins chunk `name` ("motion_bin_04") from the folder `content`, whose
// files are shown as `shown`/scripts/... ("content/scripts/...").
ScriptChunk JoinChunk(const std::string& content, const std::string& shown,
                      const std::string& name);

// Loads `code` as Lua without running it; the message when it does not
// load, its position given as `shown`:LINE.
std::optional<std::string> LuaSyntaxError(const std::string& code, const std::string& shown);

// The joined chunk as the pack stores it (Shift-JIS, in which a two-byte
// character may end in a backslash byte), loaded whole: the message when it
// does not load, its line told as the source file's line by `spans`.
std::optional<std::string> StoredChunkError(const std::string& stored, const std::string& chunk,
                                            const std::vector<chunklines::Span>& spans);

}  // namespace packgen
