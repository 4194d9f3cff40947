// A reference from the program to any Lua value, kept in the registry of the
// state it was taken from ("any value" parameters and results).
#pragma once

#include <lua.hpp>

#include <utility>

namespace script::bind {

class LuaRef {
 public:
  LuaRef() = default;
  // References the value at `idx`.
  LuaRef(lua_State* L, int idx) : L_(L) {
    lua_pushvalue(L, idx);
    ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  LuaRef(const LuaRef& o) : L_(o.L_) {
    if (o.valid()) {
      o.Push();
      ref_ = luaL_ref(L_, LUA_REGISTRYINDEX);
    }
  }
  LuaRef(LuaRef&& o) noexcept : L_(o.L_), ref_(o.ref_) { o.ref_ = LUA_NOREF; }
  LuaRef& operator=(LuaRef o) noexcept {
    std::swap(L_, o.L_);
    std::swap(ref_, o.ref_);
    return *this;
  }
  ~LuaRef() {
    if (valid()) luaL_unref(L_, LUA_REGISTRYINDEX, ref_);
  }

  // True when it refers to a value (nil included).
  bool valid() const { return L_ != nullptr && ref_ != LUA_NOREF; }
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
  int type() const {
    if (!valid()) return LUA_TNIL;
    Push();
    const int t = lua_type(L_, -1);
    lua_pop(L_, 1);
    return t;
  }

 private:
  lua_State* L_ = nullptr;
  int ref_ = LUA_NOREF;
};

}  // namespace script::bind
