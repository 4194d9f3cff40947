// The failures the binding layer hands to program code, and how a failure
// is told on standard output.
#pragma once

#include <stdexcept>
#include <string>

struct lua_State;

namespace script {

// A protected call into Lua failed; what() is the error value as text (for
// calls with the message handler, the report).
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown by a bound operation that refuses its call: the calling script gets
// a Lua error at the line of the call ("SOURCE:LINE: " and the message), as
// it gets the Lua library's own.
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A Lua value could not be converted to the type the program asked for.
class CastFailed : public std::runtime_error {
 public:
  CastFailed() : std::runtime_error("unable to make cast") {}
};

// An error report: "ERROR: ", the message, "\n\nBacktrace:\n" and one line
// per stack level of `L` from `firstLevel` on.
std::string ErrorReport(lua_State* L, const std::string& message, int firstLevel);

// The error value at `idx` as text, without converting it on the Lua side
// (which could allocate): a string as it is, a number as Lua writes it,
// anything else "(error object is a TYPE value)".
std::string ErrorText(lua_State* L, int idx);

namespace bind {

// Pushes the text of the exception being handled (the "<kind>: '<message>'"
// form, a Lua error text unchanged, or a refusal at its caller's line) and
// returns -1.
int PushCurrentError(lua_State* L);

}  // namespace bind

}  // namespace script
