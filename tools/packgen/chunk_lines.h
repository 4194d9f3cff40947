// Where the lines of the pack's script chunks come from. The pack build joins
// several source files into each chunk, so the program's error reports name
// lines of the joined text; this map takes such a line back to its file.
//
// The build keeps it beside the pack (stg0.spb.lines), one span a line:
//
//   # chunk first last file-first file
//   motion_bin_04.lua 361 512 1 content/scripts/motion_bin_04/stage1_bosses.lua
//
// chunk lines first..last are the lines file-first.. of the file. A chunk
// line that no span covers is one the build put between two files.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace chunklines {

struct Span {
  std::string chunk;  // "motion_bin_04.lua"
  int first = 0;      // chunk lines first..last, from 1
  int last = 0;
  int fileFirst = 1;  // the file line of chunk line `first`
  std::string file;   // as shown to authors: "content/scripts/motion_bin_04/stage1_bosses.lua"
};

struct SourceLine {
  std::string file;
  int line = 0;
};

class ChunkLines {
 public:
  void Add(Span span) { spans_.push_back(std::move(span)); }
  const std::vector<Span>& spans() const { return spans_; }

  // The file text; Parse reads it back (nothing, with the reason in `error`,
  // when a line is not a span).
  std::string Text() const;
  static std::optional<ChunkLines> Parse(const std::string& text, std::string* error = nullptr);

  // "motion_bin_04" and "motion_bin_04.lua" name the same chunk; the name
  // as the map keeps it, or empty when the map has no such chunk.
  std::string ChunkNamed(const std::string& name) const;
  // The span of a chunk line, or nullptr for a line between files or past
  // the chunk's end.
  const Span* SpanAt(const std::string& chunk, int line) const;
  std::optional<SourceLine> Find(const std::string& chunk, int line) const;
  // The chunks in which `line` (and, when given, the lines `from`..`to` of
  // the function holding it) lies in one file, in the map's order.
  std::vector<std::string> ChunksWith(int line, int from = 0, int to = 0) const;

 private:
  std::vector<Span> spans_;
};

// Line `line` (from 1) of a source file as the map names it; nothing when it
// cannot be read.
using SourceReader = std::function<std::optional<std::string>(const std::string& file, int line)>;

// Reads the files the map names under the folder `root` (the one holding
// "content/").
SourceReader FilesUnder(const std::string& root);

// `log` (the program's standard output) with every chunk position it holds
// told as a file position: "[string "chunknamea"]:785:" becomes
// "content/scripts/motion_bin_04/stage1_enemies.lua:86:", and a backtrace
// line's "at line N in function block between line A..B of [string ...]"
// names the file and its lines. All five chunks carry one name in the
// program's reports; the chunk is the one a start-up report names
// ("Script::RunChunk - motion_bin_04.lua: ..."), else the only one whose
// lines fit (for an error line, those of the first backtrace level at the
// same line); of several, those whose line A opens a function when
// `sources` reads them; else every one that fits is given:
// "FILE:L (or FILE2:L2):".
std::string RewriteLog(const ChunkLines& map, const std::string& log,
                       const SourceReader& sources = {});

}  // namespace chunklines
