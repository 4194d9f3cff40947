// The binding layer on the hottest path (actor scripts reading and writing
// properties and calling methods every frame), against a hand-written
// __index/__newindex pair that switches on the member name; bound free
// functions and methods against raw lua_CFunctions doing the same work (raw
// methods through a plain method table as __index); and values (a colour)
// made by a script or read from a class-typed property, each a new object
// that the collector frees.
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstring>
#include <string>

#include "script/bind/class.h"

namespace {

// A value type that scripts make and read as copies.
struct Color {
  // Every channel starts at 1, so a Color read from an actor no script has touched has all four
  // channels at 1.
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

// Only x is read, life written and Move called by the loops below; the hand-written binding covers
// the eight scalar members and Move but not color.
struct Actor {
  float x = 0.0f, y = 0.0f, speed = 1.0f, angle = 0.0f;
  int32_t life = 10, type = 0, frame = 0, state = 0;
  Color color;
  void Move(float dx) { x += dx; }
};

// Every push function and BoundActor hand out this one object's address, so all actor userdata
// point at it and closing a state never frees it.
Actor g_actor;

// ---- hand-written binding

Actor* Self(lua_State* L) { return *static_cast<Actor**>(lua_touserdata(L, 1)); }

// Argument 1 is the actor userdata, which the colon call a:Move(0.5) passes as self; argument 2 is
// the distance.
int HandMove(lua_State* L) {
  Self(L)->Move(static_cast<float>(luaL_checknumber(L, 2)));
  return 0;
}

// The key is matched by a chain of strcmp calls, so its cost grows with its place: "x" is found
// only after four failed compares, "Move" after eight. Any other key, color included, reads as
// nil.
int HandIndex(lua_State* L) {
  Actor* a = Self(L);
  const char* k = lua_tostring(L, 2);
  if (std::strcmp(k, "type") == 0) {
    lua_pushnumber(L, a->type);
  } else if (std::strcmp(k, "frame") == 0) {
    lua_pushnumber(L, a->frame);
  } else if (std::strcmp(k, "state") == 0) {
    lua_pushnumber(L, a->state);
  } else if (std::strcmp(k, "life") == 0) {
    lua_pushnumber(L, a->life);
  } else if (std::strcmp(k, "x") == 0) {
    lua_pushnumber(L, a->x);
  } else if (std::strcmp(k, "y") == 0) {
    lua_pushnumber(L, a->y);
  } else if (std::strcmp(k, "speed") == 0) {
    lua_pushnumber(L, a->speed);
  } else if (std::strcmp(k, "angle") == 0) {
    lua_pushnumber(L, a->angle);
  } else if (std::strcmp(k, "Move") == 0) {
    // Returns the C function itself; Lua then calls it with the actor as its first argument.
    lua_pushcfunction(L, &HandMove);
  } else {
    lua_pushnil(L);
  }
  return 1;
}

// Same order of compares as HandIndex. An unknown key raises an error instead of storing a field,
// and integer members truncate toward zero, so a.life = 2.7 stores 2.
int HandNewIndex(lua_State* L) {
  Actor* a = Self(L);
  const char* k = lua_tostring(L, 2);
  if (std::strcmp(k, "type") == 0) {
    a->type = static_cast<int32_t>(luaL_checknumber(L, 3));
  } else if (std::strcmp(k, "frame") == 0) {
    a->frame = static_cast<int32_t>(luaL_checknumber(L, 3));
  } else if (std::strcmp(k, "state") == 0) {
    a->state = static_cast<int32_t>(luaL_checknumber(L, 3));
  } else if (std::strcmp(k, "life") == 0) {
    a->life = static_cast<int32_t>(luaL_checknumber(L, 3));
  } else if (std::strcmp(k, "x") == 0) {
    a->x = static_cast<float>(luaL_checknumber(L, 3));
  } else if (std::strcmp(k, "y") == 0) {
    a->y = static_cast<float>(luaL_checknumber(L, 3));
  } else if (std::strcmp(k, "speed") == 0) {
    a->speed = static_cast<float>(luaL_checknumber(L, 3));
  } else if (std::strcmp(k, "angle") == 0) {
    a->angle = static_cast<float>(luaL_checknumber(L, 3));
  } else {
    return luaL_error(L, "no member %s", k);
  }
  return 0;
}

// ---- raw lua_CFunctions: the same checks the binding makes, by hand

float Scale(float v, float k) { return v * k; }

// Accepts only a true number, so the string "3" raises an error here; luaL_typerror does not
// return.
float CheckFloat(lua_State* L, int i) {
  if (lua_type(L, i) != LUA_TNUMBER) luaL_typerror(L, i, "number");
  return static_cast<float>(lua_tonumber(L, i));
}

// Exactly two arguments are required, so a third raises an error instead of being ignored;
// RawScale(4, 0.5) returns 2.
int RawScale(lua_State* L) {
  if (lua_gettop(L) != 2) return luaL_error(L, "two arguments expected");
  lua_pushnumber(L, Scale(CheckFloat(L, 1), CheckFloat(L, 2)));
  return 1;
}

int RawMove(lua_State* L) {
  if (lua_gettop(L) != 2) return luaL_error(L, "two arguments expected");
  // luaL_checkudata rejects any userdata whose metatable is not the registered "RawActor" one,
  // HandActor's included.
  Actor* a = *static_cast<Actor**>(luaL_checkudata(L, 1, "RawActor"));
  a->Move(CheckFloat(L, 2));
  return 0;
}

// Each call boxes only the pointer in a new userdata; the collector frees the box, never g_actor.
int PushRaw(lua_State* L) {
  *static_cast<Actor**>(lua_newuserdata(L, sizeof(Actor*))) = &g_actor;
  luaL_getmetatable(L, "RawActor");
  lua_setmetatable(L, -2);
  return 1;
}

int PushHand(lua_State* L) {
  *static_cast<Actor**>(lua_newuserdata(L, sizeof(Actor*))) = &g_actor;
  luaL_getmetatable(L, "HandActor");
  lua_setmetatable(L, -2);
  return 1;
}

// Each benchmark gets a fresh state. HandActor sends every key through C functions; RawActor's
// __index is a plain table, so a:Move is a table lookup and its fields read as nil.
lua_State* MakeState() {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaL_newmetatable(L, "HandActor");
  lua_pushcfunction(L, &HandIndex);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, &HandNewIndex);
  lua_setfield(L, -2, "__newindex");
  // The metatable stays in the registry under its name, where luaL_getmetatable finds it for each
  // push.
  lua_pop(L, 1);
  lua_register(L, "HandActor", &PushHand);

  luaL_newmetatable(L, "RawActor");
  lua_newtable(L);
  lua_pushcfunction(L, &RawMove);
  lua_setfield(L, -2, "Move");
  // The method table is at -1 and the metatable at -2, so this makes the method table the
  // metatable's __index.
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);
  lua_register(L, "RawActor", &PushRaw);
  lua_register(L, "RawScale", &RawScale);

  script::bind::Class<Color>(L, "Color")
      .Constructor<float, float, float, float>()
      .Property("r", &Color::r)
      .Property("g", &Color::g)
      .Property("b", &Color::b)
      .Property("a", &Color::a);
  // Unlike the hand-written binding, this one exposes color, so BM_BoundValueRead has no
  // hand-written counterpart.
  script::bind::Class<Actor>(L, "Actor")
      .Property("type", &Actor::type)
      .Property("frame", &Actor::frame)
      .Property("state", &Actor::state)
      .Property("life", &Actor::life)
      .Property("x", &Actor::x)
      .Property("y", &Actor::y)
      .Property("speed", &Actor::speed)
      .Property("angle", &Actor::angle)
      .Property("color", &Actor::color)
      .Method("Move", &Actor::Move);
  script::bind::Function(L, "BoundActor", []() { return &g_actor; });
  script::bind::Function(L, "BoundScale", &Scale);
  return L;
}

// Each benchmark iteration runs the body this many times, and items processed counts body runs.
constexpr int kLoop = 1000;

// Runs `body` kLoop times per benchmark iteration on actor `a`, with
// the function `held` (when given) in the local `f`.
void RunLoop(benchmark::State& state, const char* make, const char* body,
             const char* held = "nil") {
  lua_State* L = MakeState();
  // For HandActor and "s = s + a.x" this builds "local a = HandActor() local f = nil local s = 0
  // return function() for i = 1, 1000 do s = s + a.x end end"; the locals become upvalues of the
  // returned function.
  const std::string code = std::string("local a = ") + make + "() local f = " + held +
                           " local s = 0 return function() for i = 1, " + std::to_string(kLoop) +
                           " do " + body + " end end";
  if (luaL_dostring(L, code.c_str()) != 0) {
    state.SkipWithError(lua_tostring(L, -1));
    lua_close(L);
    return;
  }
  // luaL_dostring leaves the returned function on the stack.
  const int fn = lua_gettop(L);
  for (auto _ : state) {
    // lua_pcall pops the function it calls, so a copy is pushed each iteration to keep fn in
    // place.
    lua_pushvalue(L, fn);
    if (lua_pcall(L, 0, 0, 0) != 0) {
      state.SkipWithError(lua_tostring(L, -1));
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kLoop);
  lua_close(L);
}

void BM_HandRead(benchmark::State& s) { RunLoop(s, "HandActor", "s = s + a.x"); }
void BM_BoundRead(benchmark::State& s) { RunLoop(s, "BoundActor", "s = s + a.x"); }
void BM_HandWrite(benchmark::State& s) { RunLoop(s, "HandActor", "a.life = i"); }
void BM_BoundWrite(benchmark::State& s) { RunLoop(s, "BoundActor", "a.life = i"); }
void BM_HandMethod(benchmark::State& s) { RunLoop(s, "HandActor", "a:Move(0.5)"); }
void BM_BoundMethod(benchmark::State& s) { RunLoop(s, "BoundActor", "a:Move(0.5)"); }
// The body never touches the actor: the baseline cost of the loop and addition.
void BM_EmptyLoop(benchmark::State& s) { RunLoop(s, "HandActor", "s = s + i"); }
// Values made and dropped, with the collector that frees them.
void BM_BoundValueMake(benchmark::State& s) {
  // Each pass makes a new Color, and s keeps only the last one, so the rest are left for the
  // collector.
  RunLoop(s, "BoundActor", "s = Color(1, 0.5, 0.25, i)");
}
void BM_BoundValueRead(benchmark::State& s) { RunLoop(s, "BoundActor", "s = a.color"); }
void BM_RawMethod(benchmark::State& s) { RunLoop(s, "RawActor", "a:Move(0.5)"); }
// The actor is unused here; RawScale is looked up as a global on every call.
void BM_RawFunction(benchmark::State& s) { RunLoop(s, "RawActor", "s = RawScale(i, 0.5)"); }
void BM_BoundFunction(benchmark::State& s) { RunLoop(s, "RawActor", "s = BoundScale(i, 0.5)"); }
void BM_RawLocalFunction(benchmark::State& s) {
  // The held function sits in local f, so the global lookup drops out of the timing.
  RunLoop(s, "RawActor", "s = f(i, 0.5)", "RawScale");
}
void BM_BoundLocalFunction(benchmark::State& s) {
  RunLoop(s, "RawActor", "s = f(i, 0.5)", "BoundScale");
}

// Benchmarks run in this order of registration, the baseline first.
BENCHMARK(BM_EmptyLoop);
BENCHMARK(BM_HandRead);
BENCHMARK(BM_BoundRead);
BENCHMARK(BM_HandWrite);
BENCHMARK(BM_BoundWrite);
BENCHMARK(BM_HandMethod);
BENCHMARK(BM_BoundMethod);
BENCHMARK(BM_BoundValueMake);
BENCHMARK(BM_BoundValueRead);
BENCHMARK(BM_RawMethod);
BENCHMARK(BM_RawFunction);
BENCHMARK(BM_BoundFunction);
BENCHMARK(BM_RawLocalFunction);
BENCHMARK(BM_BoundLocalFunction);

}  // namespace

BENCHMARK_MAIN();
