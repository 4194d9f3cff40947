/*
 * Rewrites a program's log so that positions given relative to a script chunk (`[string
 * "name"]:N:` and backtrace levels) point to a file and line instead. A `ChunkLines` map holds
 * spans, each tying a chunk's line range to a first line in a file. It can be written to and
 * parsed from a text table and answers which chunks hold a line. `Rewriter` picks the candidate
 * chunks for each position, narrowing ties by reading source lines or by a later backtrace level.
 * `RewriteLog` splits the log into lines, rewrites each, and keeps the log's trailing newline.
 */
#include "chunk_lines.h"

#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

namespace chunklines {
namespace {

// One line of the program's output, as RewriteLog reads it.
struct BacktraceLevel {
  // Zero also serves as "no line" for `Line`, which then maps `from` instead.
  int line = 0;  // "at line N", 0 when not given
  // Both stay 0 when the level has no function block range; `Candidates` treats `from == 0` as no
  // range.
  int from = 0, to = 0;
  std::string chunk;  // the name in [string "..."]
};

// "#1 <global> "Foo" (called at line 785 in function block between line 780..790 of
// [string "chunknamea"])"
const std::regex& LevelPattern() {
  // Capture groups: 1 is the prefix up to "(called", 3 the line, 5 and 6 the block range, 7 the
  // chunk name; built once and shared by every call.
  static const std::regex re(
      R"re(^(#\d+ .*\(called)( at line (\d+))? in (function block between line (\d+)\.\.(\d+) of )?\[string "([^"]*)"\]\)$)re");
  return re;
}

// The match is written into the caller's `m` so that `Line` can reuse group 1 as the prefix when
// it rebuilds the text.
std::optional<BacktraceLevel> Level(const std::string& text, std::smatch* m) {
  if (!std::regex_match(text, *m, LevelPattern())) return std::nullopt;
  BacktraceLevel level;
  if ((*m)[3].matched) level.line = std::stoi((*m)[3]);
  if ((*m)[5].matched) {
    level.from = std::stoi((*m)[5]);
    level.to = std::stoi((*m)[6]);
  }
  level.chunk = (*m)[7];
  return level;
}

// Yields 0 for digits that `std::stoi` cannot parse or that overflow an int, and 0 matches no
// span.
int Number(const std::string& s) {
  try {
    return std::stoi(s);
  } catch (const std::exception&) {
    return 0;
  }
}

class Rewriter {
 public:
  Rewriter(const ChunkLines& map, const SourceReader& sources) : map_(map), sources_(sources) {}

  // The chunks a position may lie in: the one its name or `hint` names,
  // else those whose lines fit and, of several, those where the function
  // block `from`..`to` opens with a function.
  std::vector<std::string> Candidates(const std::string& name, const std::string& hint, int line,
                                      int from = 0, int to = 0) const {
    // A chunk found by name (exact, or with ".lua" appended) wins outright; the hint is used only
    // when the name maps to nothing.
    if (const std::string c = map_.ChunkNamed(name); !c.empty()) return {c};
    if (!hint.empty()) return {hint};
    const std::vector<std::string> fit = map_.ChunksWith(line, from, to);
    // Returns the fitting chunks unchanged when there are zero or one of them, when there is no
    // block range, or when the reader is empty.
    if (fit.size() < 2 || from == 0 || !sources_) return fit;
    std::vector<std::string> opening;
    for (const std::string& c : fit) {
      const std::optional<SourceLine> at = map_.Find(c, from);
      const std::optional<std::string> text = at ? sources_(at->file, at->line) : std::nullopt;
      if (text && text->find("function") != std::string::npos) opening.push_back(c);
    }
    // If no candidate opens with "function", the ambiguity is kept rather than dropping every
    // chunk.
    return opening.empty() ? fit : opening;
  }

  // "FILE:L" for each candidate that maps, the first alone and the others
  // in parentheses; empty when none maps.
  std::string Positions(const std::vector<std::string>& chunks, int line) const {
    std::string first, others;
    for (const std::string& c : chunks) {
      const std::optional<SourceLine> at = map_.Find(c, line);
      if (!at) continue;
      const std::string text = at->file + ":" + std::to_string(at->line);
      if (first.empty()) {
        first = text;
      } else {
        // For chunks mapping to a.lua:5, b.lua:7 and c.lua:9, this builds "a.lua:5 (or b.lua:7,
        // c.lua:9)".
        others += (others.empty() ? " (or " : ", ") + text;
      }
    }
    return others.empty() ? first : first + others + ")";
  }

  // The one chunk of the first backtrace level after line `i` that stands
  // at `line`; empty when there is none or it is not clear.
  std::string FromBacktrace(const std::vector<std::string>& lines, size_t i, int line) const {
    for (size_t j = i + 1; j < lines.size(); ++j) {
      const std::string& l = lines[j];
      if (l.empty() || l == "Backtrace:") continue;
      std::smatch m;
      const std::optional<BacktraceLevel> level = Level(l, &m);
      // The search ends at the first non-empty line that is neither "Backtrace:" nor a level;
      // levels at other line numbers are skipped.
      if (!level) return {};
      if (level->line != line) continue;
      const std::vector<std::string> c =
          Candidates(level->chunk, {}, level->line, level->from, level->to);
      return c.size() == 1 ? c[0] : std::string();
    }
    return {};
  }

  std::string Line(const std::vector<std::string>& lines, size_t i) const {
    const std::string& text = lines[i];
    static const std::regex startup(R"(Script::RunChunk - (\S+): )");
    std::smatch m;
    std::string hint;
    // A "Script::RunChunk - NAME: " prefix gives a hint only when NAME names a chunk in the map.
    if (std::regex_search(text, m, startup)) hint = map_.ChunkNamed(m[1]);

    if (const std::optional<BacktraceLevel> level = Level(text, &m)) {
      const std::vector<std::string> c =
          Candidates(level->chunk, hint, level->line, level->from, level->to);
      // When the chunk is ambiguous or unknown, the text is kept and the possible positions are
      // appended in brackets.
      if (c.size() != 1) {
        const std::string where = Positions(c, level->line);
        return where.empty() ? text : text + " [" + where + "]";
      }
      const std::optional<SourceLine> at = map_.Find(c[0], level->line ? level->line : level->from);
      if (!at) return text;
      std::string out = m[1].str();
      if (level->line) out += " at line " + std::to_string(at->line);
      out += " in ";
      if (level->from) {
        const std::optional<SourceLine> from = map_.Find(c[0], level->from);
        const std::optional<SourceLine> to = map_.Find(c[0], level->to);
        // A chunk chosen by name or hint need not hold both block ends; the line is then left as
        // it was.
        if (!from || !to) return text;
        out += "function block between line " + std::to_string(from->line) + ".." +
               std::to_string(to->line) + " of ";
      }
      return out + at->file + ")";
    }

    static const std::regex position(R"re(\[string "([^"]*)"\]:(\d+):)re");
    std::string out;
    auto from = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), position), end; it != end; ++it) {
      const std::smatch& p = *it;
      const int line = Number(p[2]);
      std::vector<std::string> c = Candidates(p[1], hint, line);
      // Only lines starting with "ERROR: " borrow the chunk from the backtrace that follows them.
      if (c.size() > 1 && text.rfind("ERROR: ", 0) == 0) {
        if (std::string b = FromBacktrace(lines, i, line); !b.empty()) c = {b};
      }
      const std::string where = Positions(c, line);
      out.append(from, p[0].first);
      // An unmapped position keeps its original text; a mapped one becomes "file:line:".
      out += where.empty() ? p[0].str() : where + ":";
      from = p[0].second;
    }
    out.append(from, text.cend());
    return out;
  }

 private:
  const ChunkLines& map_;
  const SourceReader& sources_;
};

}  // namespace

std::string ChunkLines::Text() const {
  std::string out = "# chunk first last file-first file\n";
  for (const Span& s : spans_)
    out += s.chunk + " " + std::to_string(s.first) + " " + std::to_string(s.last) + " " +
           std::to_string(s.fileFirst) + " " + s.file + "\n";
  return out;
}

std::optional<ChunkLines> ChunkLines::Parse(const std::string& text, std::string* error) {
  ChunkLines map;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Span s;
    fields >> s.chunk >> s.first >> s.last >> s.fileFirst;
    std::getline(fields >> std::ws, s.file);
    // The file name is the rest of the line, so it may contain spaces. A row is refused when a
    // field is missing, when `first` or `fileFirst` is below 1, or when `last` precedes `first`.
    if (!fields.eof() || s.file.empty() || s.first < 1 || s.last < s.first || s.fileFirst < 1) {
      if (error) *error = "line " + std::to_string(number) + " is not a span: " + line;
      return std::nullopt;
    }
    map.Add(std::move(s));
  }
  return map;
}

std::string ChunkLines::ChunkNamed(const std::string& name) const {
  for (const Span& s : spans_)
    if (s.chunk == name || s.chunk == name + ".lua") return s.chunk;
  return {};
}

const Span* ChunkLines::SpanAt(const std::string& chunk, int line) const {
  for (const Span& s : spans_)
    if (s.chunk == chunk && line >= s.first && line <= s.last) return &s;
  return nullptr;
}

std::optional<SourceLine> ChunkLines::Find(const std::string& chunk, int line) const {
  const Span* s = SpanAt(chunk, line);
  if (s == nullptr) return std::nullopt;
  return SourceLine{s->file, s->fileFirst + (line - s->first)};
}

std::vector<std::string> ChunkLines::ChunksWith(int line, int from, int to) const {
  std::vector<std::string> out;
  // This skip only removes duplicates when all spans of a chunk are adjacent in `spans_`.
  std::string last;  // a chunk's spans stand together
  for (const Span& s : spans_) {
    if (s.chunk == last) continue;
    last = s.chunk;
    const Span* at = SpanAt(s.chunk, line);
    if (at == nullptr) continue;
    // With a block range, both ends must fall in the same span as `line`, so a block cannot
    // straddle files.
    if (from > 0 && (SpanAt(s.chunk, from) != at || SpanAt(s.chunk, to) != at)) continue;
    out.push_back(s.chunk);
  }
  return out;
}

SourceReader FilesUnder(const std::string& root) {
  // Shared so that copies of the returned reader use one cache. Each file is read at most once,
  // and a missing file is cached as empty, so its lookups give nothing.
  auto files = std::make_shared<std::map<std::string, std::vector<std::string>>>();
  return [root, files](const std::string& file, int line) -> std::optional<std::string> {
    auto it = files->find(file);
    if (it == files->end()) {
      std::vector<std::string> lines;
      std::ifstream in(root + "/" + file, std::ios::binary);
      for (std::string l; std::getline(in, l);) lines.push_back(l);
      it = files->emplace(file, std::move(lines)).first;
    }
    // Lines are 1-based; out-of-range requests yield no text.
    if (line < 1 || static_cast<size_t>(line) > it->second.size()) return std::nullopt;
    return it->second[static_cast<size_t>(line) - 1];
  };
}

std::string RewriteLog(const ChunkLines& map, const std::string& log, const SourceReader& sources) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const Rewriter rewriter(map, sources);
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    out += rewriter.Line(lines, i);
    // Every line but the last gets a newline; the last gets one only if the log ended with one,
    // because `getline` yields no final empty line.
    if (i + 1 < lines.size() || (!log.empty() && log.back() == '\n')) out += '\n';
  }
  return out;
}

}  // namespace chunklines
