// A strong reference from the program to one Lua value of the game's state,
// kept in the Lua registry. Empty means nil; clearing releases the value.
#pragma once

struct lua_State;

class LuaRef {
 public:
  LuaRef() = default;
  LuaRef(const LuaRef& other);
  LuaRef& operator=(const LuaRef& other);
  LuaRef(LuaRef&& other) noexcept;
  LuaRef& operator=(LuaRef&& other) noexcept;
  ~LuaRef();

  // Takes the value at `index` of L's stack (nil empties the reference).
  static LuaRef FromStack(lua_State* L, int index);

  bool IsSet() const { return ref_ >= 0; }
  explicit operator bool() const { return IsSet(); }
  // Pushes the value, or nil when empty.
  void Push(lua_State* L) const;
  void Reset();

 private:
  lua_State* state_ = nullptr;  // the main state of the script host
  int ref_ = -1;
};
