// The failures the binding layer hands to program code.
#pragma once

#include <stdexcept>

namespace script {

// A protected call into Lua failed; what() is the error value as text (for
// calls with the message handler, the report).
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A Lua value could not be converted to the type the program asked for.
class CastFailed : public std::runtime_error {
 public:
  CastFailed() : std::runtime_error("unable to make cast") {}
};

}  // namespace script
