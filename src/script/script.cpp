#include "script/script.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include <lua.hpp>

#include "platform/files.h"
#include "script/bind/call.h"
#include "script/bind/overload.h"
#include "script/constant_table.h"
#include "script/runtime_modules.h"
#include "script/stop_hook.h"

namespace script {

namespace {

constexpr const char* kKeyConfigFile = "key.cfg";
// The file the configuration writes is 21 short lines; a hand-edited one
// has room for comments.
constexpr size_t kMaxKeyConfigBytes = 64 * 1024;

// The source macros: `repl` turns "@SLEEP(n)" into a loop of n one-frame
// waits and "@SLEEP" into one wait; a wait returns 1 from the enclosing
// function when the yield answers true or the actor `b` has a next update.
constexpr char kMacroSource[] =
    "repl_from = { \"@SLEEP%((.+)%)\", \"@SLEEP\" }\n"
    "repl_to = {\n"
    "  \"for ii = 1, %1 do\\n"
    "if coyield(0) or b.nextupdate ~= \\\"\\\" then return 1 end\\n"
    "end\",\n"
    "  \"if coyield(0) or b.nextupdate ~= \\\"\\\" then return 1 end\",\n"
    "}\n"
    "function repl(line)\n"
    "  for i = 1, #repl_from do\n"
    "    line = string.gsub(line, repl_from[i], repl_to[i])\n"
    "  end\n"
    "  return line\n"
    "end\n";

// What the Lua library's own state does on an error outside any protected
// call; the program makes no such call, so this ends nothing in play.
int Panic(lua_State* L) {
  std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", lua_tostring(L, -1));
  return 0;
}

}  // namespace

Script& Script::Instance() {
  static Script instance;
  return instance;
}

void Script::Init(const ApiHooks& api) {
  if (state_ != nullptr) return;
  lua_State* L = lua_newstate(&ScriptHeap::Alloc, &heap_);
  lua_atpanic(L, &Panic);
  state_ = L;
  InstallStopHook(L);
  luaL_openlibs(L);
  lua_checkstack(L, 2048);
  RunRuntimeModules(L);
  bind::SetMessageHandler(L, &Script::ErrorHandler);
  bind::SetAfterCall(L, &ScriptHeap::Recover);
  if (api.registerApi != nullptr) api.registerApi(L);
  // The outcome of the macro text is not examined: it is fixed data.
  const int top = lua_gettop(L);
  if (luaL_loadbuffer(L, kMacroSource, sizeof(kMacroSource) - 1, "=macros") == 0) {
    lua_pcall(L, 0, 0, 0);
  }
  lua_settop(L, top);
  if (api.publishGlobals != nullptr) api.publishGlobals(L);
  PublishConstants(L, ConstantTable::Instance());
}

bool Script::DoFile() {
  // Read through the file helper, so that a FIFO or a directory in its place
  // is a reported failure like a missing file, and run under the chunk name
  // luaL_dofile would give it.
  std::string failure;
  const std::optional<std::string> text =
      platform::ReadRegularFile(kKeyConfigFile, kMaxKeyConfigBytes, &failure);
  const int top = lua_gettop(state_);
  // A missing file is no refusal.
  std::error_code error;
  bool ran = text.has_value() || std::filesystem::symlink_status(kKeyConfigFile, error).type() ==
                                     std::filesystem::file_type::not_found;
  if (!text) {
    std::printf("Script::DoFile - luaL_dofile: %s\n", failure.c_str());
  } else if (luaL_loadbuffer(state_, text->data(), text->size(), "@key.cfg") != 0 ||
             lua_pcall(state_, 0, LUA_MULTRET, 0) != 0) {
    std::printf("Script::DoFile - luaL_dofile: %s\n", ErrorText(state_, -1).c_str());
    ran = false;
  }
  std::fflush(stdout);
  lua_settop(state_, top);
  ScriptHeap::Recover(state_);
  return ran;
}

bool Script::RunChunk(const void* data, size_t size, const char* chunkName, const char* origin) {
  const int top = lua_gettop(state_);
  const bool ok = luaL_loadbuffer(state_, static_cast<const char*>(data), size, chunkName) == 0 &&
                  lua_pcall(state_, 0, 0, 0) == 0;
  if (!ok) {
    // Built by appending: GCC 12 warns falsely on the concatenations at -O3.
    // A refused call is told at its line, as the chunk's other errors are.
    std::string message = bind::RaisePosition(state_, -1);
    message += ErrorText(state_, -1);
    std::string from;
    if (origin != nullptr) {
      from = origin;
      from += ": ";
    }
    std::printf("Script::RunChunk - %s%s\n", from.c_str(), message.c_str());
    std::fflush(stdout);
  }
  lua_settop(state_, top);
  ScriptHeap::Recover(state_);
  return ok;
}

void Script::CallGlobal(const char* name) { bind::CallGlobal(state_, name); }

int32_t Script::CallGlobalInt(const char* name) { return bind::CallGlobalInt(state_, name); }

int32_t Script::CallGlobalInt(const char* name, int32_t arg) {
  return bind::CallGlobalInt(state_, name, arg);
}

int Script::ErrorHandler(lua_State* L) {
  // Level 0 is this handler itself. The report is written before it is
  // pushed, which needs memory the script heap may not have left.
  const std::string report = ErrorReport(L, ErrorText(L, -1), 1);
  std::printf("%s\n", report.c_str());
  std::fflush(stdout);
  lua_pop(L, 1);
  lua_pushlstring(L, report.data(), report.size());
  return 1;
}

}  // namespace script
