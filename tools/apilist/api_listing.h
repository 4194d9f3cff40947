// The script API as the script host binds it, read back from a Lua state the
// host built: the free functions with their forms, the classes with their
// bases, constructors, fields and methods, the constants by group, and what
// else the host adds to a plain Lua 5.1 state (globals, library fields).
//
// Types are given in the words of the authors' reference: "integer",
// "number", "boolean", "string", "string or nil", "any value", a class name,
// "Bullet or nil" and so on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

namespace apilist {

struct Form {
  std::vector<std::string> params;
  std::string result;  // empty: the form gives nothing back
};

struct Callable {
  std::string name;
  std::vector<Form> forms;  // in the order they were registered
};

struct Field {
  std::string name;
  std::string type;
  bool writable = false;
};

struct BoundClass {
  std::string name;
  std::vector<std::string> bases;
  std::vector<Form> constructors;  // none: scripts cannot make one
  std::vector<Field> fields;       // its own, by name
  std::vector<Callable> methods;   // its own, by name; the receiver is not a parameter
};

struct Constant {
  std::string name;
  int32_t value = 0;
};

struct ConstantGroup {
  std::string title;
  std::vector<Constant> constants;  // by value, then name
};

// A global or a standard-library field that a plain Lua 5.1 state does not
// have as it is here.
struct Addition {
  std::string name;  // "printf", "string.split", "math.random"
  std::string what;  // "function", "table", "Game object", "replaced function", ...
};

struct Listing {
  std::vector<Callable> functions;       // by name
  std::vector<BoundClass> classes;       // in registration order (bases first)
  std::vector<ConstantGroup> constants;  // groups in a fixed order; empty groups left out
  std::vector<Addition> globals;         // other globals, by name
  std::vector<Addition> libraryFields;   // by name
};

// Reads the API bound in `L`, a state built by script::Script::Init with the
// program's API, and the constant table.
Listing ListApi(lua_State* L);

// The reference's word for a type as the binding's signatures name it
// ("int", "const char*", "Bullet*", ...). `param`: the type of a parameter
// (a constant text then also takes nil).
std::string TypeWord(const std::string& bindingName, bool param);

}  // namespace apilist
