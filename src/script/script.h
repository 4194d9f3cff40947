// The one Lua 5.1 state of the program and the ways the program calls into it.
//
// Call forms used by the rest of the program:
//   A  CallGlobal / CallGlobalInt: a global function by name, protected, with
//      ErrorHandler writing the report to standard output;
//   B  a Lua value held by the program, the same way (bind::Call, bind::CallInt);
//   C  resuming an actor's thread (bind::Resume).
// A failing call of form A or B throws script::Error after its report; a
// result that is not a number where an integer is wanted throws
// script::CastFailed without a report. Neither ends the program: the caller
// keeps its own values and goes on. The look-up of the function by name is
// part of the protected call: a script's raising __index on the globals is
// reported the same way (see bind::PushGlobal).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "script/bind/errors.h"
#include "script/bind/number.h"
#include "script/heap.h"

struct lua_State;

namespace script {

// The script API as the program registers it; the host runs these at their
// places in Init. Either may be null (tests of the bare host).
struct ApiHooks {
  void (*registerApi)(lua_State* L) = nullptr;     // classes and functions
  void (*publishGlobals)(lua_State* L) = nullptr;  // `game`
};

class Script {
 public:
  static Script& Instance();

  // Builds the state on the script heap (script/heap.h): the stop hook
  // (script/stop_hook.h), standard libraries, the runtime modules, the
  // script API, the macro globals, `game` and the constants. Runs once.
  void Init(const ApiHooks& api);
  lua_State* state() const { return state_; }
  ScriptHeap& heap() { return heap_; }

  // Runs "key.cfg" from the current directory; a failure is reported on
  // standard output ("Script::DoFile - luaL_dofile: ...") and ignored. A file
  // that is not a regular file (a FIFO, a directory) or is longer than 64 KiB
  // fails like a missing one, without blocking. False when the file is there
  // but was refused: it cannot be read, does not compile or fails when run.
  bool DoFile();

  // Loads bytes as one chunk and runs it, protected, without a message
  // handler. False when loading or running failed, after writing
  // "Script::RunChunk - ", `origin` and ": " when given (the file the bytes
  // came from), and the Lua message (with the chunk name and line) to
  // standard output.
  bool RunChunk(const void* data, size_t size, const char* chunkName, const char* origin = nullptr);

  // Form A without results / with one integer result.
  void CallGlobal(const char* name);
  int32_t CallGlobalInt(const char* name);
  int32_t CallGlobalInt(const char* name, int32_t arg);

  // Message handler of every protected call of forms A and B: replaces the
  // error value by the report and writes the report to standard output.
  static int ErrorHandler(lua_State* L);

 private:
  Script() = default;
  ScriptHeap heap_;
  lua_State* state_ = nullptr;
};

}  // namespace script
