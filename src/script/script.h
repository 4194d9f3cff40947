// The one Lua 5.1 state of the program and the ways the program calls into it.
//
// Call forms used by the rest of the program:
//   A  CallGlobal / CallGlobalInt: a global function by name, protected, with
//      ErrorHandler writing the report to standard output;
//   B  a Lua value held by the program, the same way (see the binding layer);
//   C  resuming an actor's thread (see the coroutines).
// A failing call of form A or B throws script::Error after its report; a
// result that is not a number where an integer is wanted throws
// script::CastFailed without a report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

struct lua_State;

namespace script {

// A protected call into Lua failed; what() is the error value (the report).
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A Lua result could not be converted to the type the program asked for.
class CastFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Script {
 public:
  static Script& Instance();

  // Builds the state: standard libraries, the runtime modules, the script
  // API, the macro globals, `game` and the constants. Runs once.
  void Init();
  lua_State* state() const { return state_; }

  // Runs "key.cfg" from the current directory; a failure is reported on
  // standard output ("Script::DoFile - luaL_dofile: ...") and ignored.
  void DoFile();

  // Loads bytes as one chunk and runs it, protected, without a message
  // handler. False when loading or running failed.
  bool RunChunk(const void* data, size_t size, const char* chunkName);

  // Form A without results / with one integer result (`arg` passed when >= 0
  // is given through the overload with an argument).
  void CallGlobal(const char* name);
  int32_t CallGlobalInt(const char* name);
  int32_t CallGlobalInt(const char* name, int32_t arg);

  // Message handler of every protected call of forms A and B.
  static int ErrorHandler(lua_State* L);

 private:
  Script() = default;
  lua_State* state_ = nullptr;
};

// Converts a Lua number to a 32-bit integer the way the scripts were written
// for: round to nearest, ties to even; NaN, infinities and values outside the
// 32-bit range give INT32_MIN.
int32_t NumberToInt(double v);

}  // namespace script
