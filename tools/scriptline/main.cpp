// script-line: tells the file and line of a line of the pack's joined script
// chunks, as the program's error reports give it.
//
//   script-line [--sources DIR] LINES_FILE CHUNK LINE   e.g. motion_bin_04.lua 785
//   script-line [--sources DIR] LINES_FILE [LOG]        the log (standard
//       input when not given or "-") with every chunk position told as
//       FILE:LINE
//
// LINES_FILE is the map the pack build writes beside the pack. A CHUNK the
// map does not know (such as "chunknamea", the one name all five chunks
// carry in the program's reports) gives the line in every chunk that has it.
// DIR, the folder holding the sources' folder ("content/"), lets a log's
// backtrace lines choose between chunks by where their functions start.
#include <charconv>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "chunk_lines.h"

namespace {

std::optional<std::string> Slurp(std::istream& in) {
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Slurp(in);
}

std::optional<int> LineNumber(const std::string& text) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 1) return std::nullopt;
  return v;
}

int TellLine(const chunklines::ChunkLines& map, const std::string& name, int line) {
  const std::string chunk = map.ChunkNamed(name);
  const std::vector<std::string> chunks =
      chunk.empty() ? map.ChunksWith(line) : std::vector<std::string>{chunk};
  int told = 0;
  for (const std::string& c : chunks) {
    if (const std::optional<chunklines::SourceLine> at = map.Find(c, line)) {
      std::cout << at->file << ":" << at->line << "\n";
      ++told;
    }
  }
  if (told > 0) return 0;
  if (chunk.empty()) {
    std::cerr << "script-line: no chunk has a line " << line << " from a file\n";
  } else {
    std::cerr << "script-line: " << chunk << ":" << line
              << " is no file's line (one the pack build put between files, or past the end)\n";
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  chunklines::SourceReader sources;
  if (argc >= 3 && std::string(argv[1]) == "--sources") {
    sources = chunklines::FilesUnder(argv[2]);
    argv += 2;
    argc -= 2;
  }
  if (argc < 2 || argc > 4) {
    std::cerr << "usage: script-line [--sources DIR] LINES_FILE CHUNK LINE\n"
                 "       script-line [--sources DIR] LINES_FILE [LOG]\n";
    return 2;
  }
  const std::optional<std::string> text = ReadFile(argv[1]);
  if (!text) {
    std::cerr << "script-line: cannot read " << argv[1] << " (build the pack first)\n";
    return 2;
  }
  std::string error;
  const std::optional<chunklines::ChunkLines> map = chunklines::ChunkLines::Parse(*text, &error);
  if (!map) {
    std::cerr << "script-line: " << argv[1] << ": " << error << "\n";
    return 2;
  }
  if (argc == 4) {
    const std::optional<int> line = LineNumber(argv[3]);
    if (!line) {
      std::cerr << "script-line: \"" << argv[3] << "\" is not a line number\n";
      return 2;
    }
    return TellLine(*map, argv[2], *line);
  }
  const bool fromStdin = argc == 2 || std::string(argv[2]) == "-";
  const std::optional<std::string> log = fromStdin ? Slurp(std::cin) : ReadFile(argv[2]);
  if (!log) {
    std::cerr << "script-line: cannot read " << (fromStdin ? "standard input" : argv[2]) << "\n";
    return 2;
  }
  std::cout << chunklines::RewriteLog(*map, *log, sources);
  return 0;
}
