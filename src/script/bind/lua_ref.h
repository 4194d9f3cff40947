// A reference from the program to any Lua value, kept in the registry of the
// state it was taken from: "any value" parameters and results, and the
// functions and tables an actor keeps. It belongs to the state's main thread,
// never to the coroutine thread it was taken on, so the value stays usable
// after that thread has ended, been replaced and been collected. A value
// that could not be referenced (no script memory left) leaves it empty.
#pragma once

#include <lua.hpp>

#include <span>
#include <utility>

namespace script::bind {

lua_State* MainThread(lua_State* L);  // object.cpp

class LuaRef {
 public:
  LuaRef() = default;
  // References the value at `idx`.
  LuaRef(lua_State* L, int idx) : L_(MainThread(L)) {
    lua_pushvalue(L, idx);
    ref_ = RefTop(L);
  }
  LuaRef(const LuaRef& o) : L_(o.L_) {
    if (o.valid()) {
      o.Push();
      ref_ = RefTop(L_);
    }
  }
  LuaRef(LuaRef&& o) noexcept : L_(o.L_), ref_(o.ref_) { o.ref_ = LUA_NOREF; }
  LuaRef& operator=(LuaRef o) noexcept {
    std::swap(L_, o.L_);
    std::swap(ref_, o.ref_);
    return *this;
  }
  ~LuaRef() {
    if (valid()) Unref(L_, ref_);
  }

  // True when it refers to a value (nil included).
  bool valid() const { return L_ != nullptr && ref_ != LUA_NOREF; }
  // True when it refers to a value other than nil.
  explicit operator bool() const { return valid() && ref_ != LUA_REFNIL; }
  // Lets the value go; the reference is empty afterwards.
  void Reset() { *this = LuaRef(); }
  lua_State* state() const { return L_; }
  // Pushes the value (nil for an empty reference) onto `L` (default: its own state).
  void Push(lua_State* L = nullptr) const {
    lua_State* to = L != nullptr ? L : L_;
    if (!valid()) {
      lua_pushnil(to);
    } else {
      lua_rawgeti(to, LUA_REGISTRYINDEX, ref_);
    }
  }

 private:
  // Referencing and letting go write the registry, which may have to grow:
  // both run protected (protect.h). RefTop pops the value on top of `L` and
  // gives its reference, or LUA_NOREF when that failed (reported): the
  // reference is then empty. A reference that cannot be let go stays taken.
  static int RefTop(lua_State* L);
  static void Unref(lua_State* L, int ref);

  lua_State* L_ = nullptr;
  int ref_ = LUA_NOREF;
};

// A new table of `values` (keys 1, 2, ...), referenced; empty when it
// cannot be made (reported, no script memory left).
LuaRef NumberTable(lua_State* L, std::span<const double> values);

}  // namespace script::bind
