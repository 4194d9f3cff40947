/*
 * Each LuaRef owns one registry slot. Copying takes a second slot holding the same value, moving
 * hands the slot over and leaves the source empty, and Reset or destruction frees the slot through
 * the stored main state.
 */
#include "actors/lua_ref.h"

#include <lua.hpp>

#include "script/script.h"

LuaRef::LuaRef(const LuaRef& other) {
  if (other.IsSet()) {
    state_ = other.state_;
    // The value is pushed on the main state's stack, and luaL_ref pops it into a new slot of its
    // own.
    other.Push(state_);
    ref_ = luaL_ref(state_, LUA_REGISTRYINDEX);
  }
}

LuaRef& LuaRef::operator=(const LuaRef& other) {
  if (this != &other) {
    // The new slot is taken before the old one is freed, and the move assignment below frees the
    // old one. If the copy fails, this reference is left as it was.
    LuaRef copy(other);
    *this = std::move(copy);
  }
  return *this;
}

LuaRef::LuaRef(LuaRef&& other) noexcept : state_(other.state_), ref_(other.ref_) {
  other.state_ = nullptr;
  other.ref_ = -1;
}

LuaRef& LuaRef::operator=(LuaRef&& other) noexcept {
  if (this != &other) {
    Reset();
    state_ = other.state_;
    ref_ = other.ref_;
    other.state_ = nullptr;
    other.ref_ = -1;
  }
  return *this;
}

LuaRef::~LuaRef() { Reset(); }

LuaRef LuaRef::FromStack(lua_State* L, int index) {
  LuaRef r;
  // None or nil takes no registry slot at all, so the reference stays empty and Push gives nil.
  if (lua_isnoneornil(L, index)) return r;
  lua_pushvalue(L, index);
  // Registry entries are shared by all threads of the state; release them
  // later through the main state, which outlives any coroutine thread.
  r.ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
  r.state_ = script::Script::Instance().state();
  return r;
}

void LuaRef::Push(lua_State* L) const {
  if (IsSet()) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  } else {
    lua_pushnil(L);
  }
}

void LuaRef::Reset() {
  if (IsSet()) luaL_unref(state_, LUA_REGISTRYINDEX, ref_);
  state_ = nullptr;
  ref_ = -1;
}
