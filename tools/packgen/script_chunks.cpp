/*
 * Checks Lua script sources for syntax errors and joins them into one chunk per name. Each check
 * compiles the code in a fresh Lua state without running it, under a short placeholder chunk name,
 * and splits the message into line and text. JoinChunk reads the main file and then each part,
 * checks each under its shown path, records which chunk lines each one fills, and wraps each part
 * in its own do ... end block. StoredChunkError loads the stored joined text and uses those spans
 * to turn a chunk line back into a source file and line.
 */
#include "script_chunks.h"

#include <lua.hpp>

#include <algorithm>

#include "source_files.h"

namespace packgen {
namespace {

// Lua shortens long chunk names in its messages; the code is loaded under
// this one and the position told with the whole name.
constexpr char kPlaceholder[] = "=?";
constexpr char kPlaceholderShown[] = "?:";

// A load error's message, its "?:LINE: text" split; line 0 when it has none.
struct LoadError {
  int line = 0;
  std::string text;
};

std::optional<LoadError> Load(const std::string& code) {
  lua_State* L = luaL_newstate();
  std::optional<LoadError> error;
  if (luaL_loadbuffer(L, code.data(), code.size(), kPlaceholder) != 0) {
    const char* msg = lua_tostring(L, -1);
    std::string text = msg != nullptr ? msg : "(no message)";
    LoadError e;
    const size_t colon = text.find(':', 2);
    if (text.rfind(kPlaceholderShown, 0) == 0 && colon != std::string::npos) {
      e.line = std::atoi(text.c_str() + 2);
      e.text = text.substr(colon + (colon + 1 < text.size() && text[colon + 1] == ' ' ? 2 : 1));
    } else {
      e.text = text;
    }
    error = e;
  }
  lua_close(L);
  return error;
}

int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

std::optional<std::string> LuaSyntaxError(const std::string& code, const std::string& shown) {
  const std::optional<LoadError> e = Load(code);
  if (!e) return std::nullopt;
  return shown + ":" + std::to_string(e->line) + ": " + e->text;
}

std::optional<std::string> StoredChunkError(const std::string& stored, const std::string& chunk,
                                            const std::vector<chunklines::Span>& spans) {
  const std::optional<LoadError> e = Load(stored);
  if (!e) return std::nullopt;
  chunklines::ChunkLines map;
  for (const chunklines::Span& s : spans) map.Add(s);
  // A line that no span covers is reported as a line of the joined chunk itself.
  const std::optional<chunklines::SourceLine> at = map.Find(chunk, e->line);
  const std::string where =
      at ? at->file + ":" + std::to_string(at->line) : chunk + ":" + std::to_string(e->line);
  return where + ": " + e->text + " (in the Shift-JIS text the pack stores)";
}

ScriptChunk JoinChunk(const std::string& content, const std::string& shown,
                      const std::string& name) {
  ScriptChunk out;
  const std::string chunk = name + ".lua";
  // Reads and checks a source whose lines are those from `first` on in the
  // joined text.
  const auto source = [&](const std::string& path, const std::string& label, int first) {
    std::string file = ReadFile(path);
    if (std::optional<std::string> e = LuaSyntaxError(file, label)) out.errors.push_back(*e);
    // A last line without a newline still counts: "a\nb" has 2 lines, and an empty file has 0, so
    // it records no span.
    const int lines = LineCount(file) + (!file.empty() && file.back() != '\n' ? 1 : 0);
    if (lines > 0) out.spans.push_back({chunk, first, first + lines - 1, 1, label});
    return file;
  };
  out.text = source(content + "/scripts/" + chunk, shown + "/scripts/" + chunk, 1);
  for (const auto& part : FilesIn(content + "/scripts/" + name, ".lua")) {
    if (!out.text.empty() && out.text.back() != '\n') out.text += '\n';
    const std::string file = part.filename().string();
    out.text += "\n-- " + name + "/" + file + "\ndo ";
    std::string code =
        source(part.string(), shown + "/scripts/" + name + "/" + file, LineCount(out.text) + 1);
    if (!code.empty() && code.back() != '\n') code += '\n';
    out.text += code + "end\n";
  }
  return out;
}

}  // namespace packgen
