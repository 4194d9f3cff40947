/*
 * Scans Lua text without running it, treating quoted and long-bracket strings as opaque spans.
 * BlankComments replaces comments with spaces but keeps line breaks, so offsets and line numbers
 * stay the same. SplitChunk cuts a joined chunk at its file-marker comment lines and blanks each
 * piece. CallsOf and GlobalFunctions then search that code for top-level call arguments and for
 * the extent of a function body. StringLiteral tells whether an argument is exactly one quoted
 * string.
 */
#include "lint_lua_source.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace packlint {
namespace {

bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The level of a long bracket opening at `i` ("[[", "[=[", ...), or -1.
int LongBracket(const std::string& s, size_t i) {
  if (i >= s.size() || s[i] != '[') return -1;
  size_t j = i + 1;
  while (j < s.size() && s[j] == '=') ++j;
  // Example: "[==[" at i gives j - i - 1 = 2; "[=x" gives -1.
  return j < s.size() && s[j] == '[' ? static_cast<int>(j - i - 1) : -1;
}

// The offset just past the long bracket of `level` closing at or after `i`.
size_t LongEnd(const std::string& s, size_t i, int level) {
  const std::string close = "]" + std::string(static_cast<size_t>(level), '=') + "]";
  const size_t at = s.find(close, i);
  // An unclosed long bracket runs to the end of the text.
  return at == std::string::npos ? s.size() : at + close.size();
}

// The offset just past the string starting at `i` (a quote or a long
// bracket).
size_t StringEnd(const std::string& s, size_t i) {
  const int level = LongBracket(s, i);
  // Skips the opening "[", its "=" signs and the second "[" before searching for the close.
  if (level >= 0) return LongEnd(s, i + static_cast<size_t>(level) + 2, level);
  const char quote = s[i];
  for (size_t j = i + 1; j < s.size(); ++j) {
    if (s[j] == '\\') {
      ++j;
    } else if (s[j] == quote || s[j] == '\n') {
      return j + 1;
    }
  }
  return s.size();
}

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

}  // namespace

int LuaSource::LineAt(size_t offset) const {
  return 1 + static_cast<int>(std::count(code.begin(), code.begin() + offset, '\n'));
}

std::string BlankComments(const std::string& text) {
  std::string out = text;
  for (size_t i = 0; i < out.size();) {
    const char c = out[i];
    // Strings are skipped first, so a "--" inside a string is not taken for a comment.
    if (c == '"' || c == '\'' || LongBracket(out, i) >= 0) {
      i = StringEnd(out, i);
    } else if (c == '-' && i + 1 < out.size() && out[i + 1] == '-') {
      const int level = LongBracket(out, i + 2);
      // "--[[...]]" ends at its matching close, and any other "--" comment ends at the line break.
      // Line breaks inside are kept so line numbers stay the same.
      const size_t end = level >= 0 ? LongEnd(out, i + 2 + static_cast<size_t>(level) + 2, level)
                                    : std::min(out.find('\n', i), out.size());
      for (size_t j = i; j < end; ++j)
        if (out[j] != '\n') out[j] = ' ';
      i = end;
    } else {
      ++i;
    }
  }
  return out;
}

std::vector<LuaSource> SplitChunk(const std::string& chunkName, const std::string& text) {
  // "motion_bin_04.lua" gives the folder "motion_bin_04" and the marker "\n-- motion_bin_04/".
  const std::string folder = chunkName.substr(0, chunkName.find('.'));
  const std::string marker = "\n-- " + folder + "/";
  std::vector<LuaSource> out;
  std::string name = chunkName;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(marker, start);
    const std::string part =
        text.substr(start, at == std::string::npos ? std::string::npos : at - start);
    // The first part keeps the chunk's own name and is marked as the system source. The marker
    // lines belong to no part.
    out.push_back({name, name == chunkName, BlankComments(part)});
    if (at == std::string::npos) break;
    // Skips "\n-- ", so the name keeps its folder, for example "motion_bin_04/stage1_enemies.lua".
    const size_t nameStart = at + 4, nameEnd = text.find('\n', nameStart);
    if (nameEnd == std::string::npos) break;
    name = text.substr(nameStart, nameEnd - nameStart);
    start = nameEnd + 1;
  }
  return out;
}

std::vector<LuaCall> CallsOf(const std::string& code, const std::string& name) {
  std::vector<LuaCall> out;
  for (size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1)) {
    // Skips matches that are part of a longer name or that follow '.' or ':' (fields and methods).
    if (at > 0 && (IdentChar(code[at - 1]) || code[at - 1] == '.' || code[at - 1] == ':')) continue;
    size_t i = at + name.size();
    if (i < code.size() && IdentChar(code[i])) continue;
    while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i]))) ++i;
    if (i >= code.size() || code[i] != '(') continue;
    LuaCall call{at, {}};
    std::string arg;
    int depth = 0;
    for (++i; i < code.size(); ++i) {
      const char c = code[i];
      if (c == '"' || c == '\'' || LongBracket(code, i) >= 0) {
        const size_t end = StringEnd(code, i);
        arg += code.substr(i, end - i);
        // Strings are copied whole so their commas and parentheses do not split or close anything.
        // The loop's ++i then moves past the string.
        i = end - 1;
        continue;
      }
      // Only top-level commas split arguments. A trailing empty argument is dropped: f() gives
      // none, f(a,) gives ["a"], and f(g(1,2),{3}) gives ["g(1,2)", "{3}"].
      if (depth == 0 && (c == ',' || c == ')')) {
        if (!Trim(arg).empty() || c == ',') call.args.push_back(Trim(arg));
        arg.clear();
        if (c == ')') break;
        continue;
      }
      if (c == '(' || c == '{' || c == '[') ++depth;
      if (c == ')' || c == '}' || c == ']') --depth;
      arg += c;
    }
    out.push_back(std::move(call));
  }
  return out;
}

std::vector<LuaFunction> GlobalFunctions(const std::string& code) {
  // Group 1 requires the start of the text or a character that is not a word character, '.' or
  // ':', which excludes methods and fields. Group 2 catches "local", and those matches are
  // skipped.
  static const std::regex head(R"((^|[^\w.:])(local[ \t]+)?function[ \t]+([A-Za-z_]\w*)[ \t]*\()");
  std::vector<LuaFunction> out;
  for (auto m = std::sregex_iterator(code.begin(), code.end(), head); m != std::sregex_iterator();
       ++m) {
    if ((*m)[2].matched) continue;
    // Begins at the keyword itself, past the preceding character.
    const size_t begin = static_cast<size_t>(m->position(0) + m->length(1));
    // Blocks open with function, if, do (of while and for too) and repeat,
    // and close with end and until.
    int depth = 0;
    size_t i = begin;
    size_t end = code.size();
    while (i < code.size()) {
      const char ch = code[i];
      if (ch == '"' || ch == '\'' || LongBracket(code, i) >= 0) {
        i = StringEnd(code, i);
        continue;
      }
      if (!IdentChar(ch)) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < code.size() && IdentChar(code[j])) ++j;
      const std::string word = code.substr(i, j - i);
      // The function keyword at `begin` raises the depth to 1, and the end or until that returns
      // it to 0 closes the function. Words such as "elseif" are scanned whole and do not count as
      // "if".
      if (word == "function" || word == "if" || word == "do" || word == "repeat") ++depth;
      if ((word == "end" || word == "until") && --depth == 0) {
        // Just past the closing keyword.
        end = j;
        break;
      }
      i = j;
    }
    out.push_back({m->str(3), begin, end});
  }
  return out;
}

bool StringLiteral(const std::string& arg, std::string* value) {
  if (arg.size() < 2 || (arg[0] != '"' && arg[0] != '\'') || arg.back() != arg[0]) return false;
  // The first string must end exactly at the end of `arg`, so "a".."b" is rejected. Escapes are
  // not decoded; the contents go out as written.
  if (StringEnd(arg, 0) != arg.size()) return false;
  *value = arg.substr(1, arg.size() - 2);
  return true;
}

}  // namespace packlint
