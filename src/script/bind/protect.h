// Protected calls from the program into Lua. Outside one, a Lua error has
// nowhere to go but the panic function, which ends the program; and not only
// a script's error raises one: so does every allocation once the script heap
// is full. So whatever the program does to the state that can allocate or
// run a script goes through here.
#pragma once

#include <lua.hpp>

namespace script::bind {

// The message handler of every protected call made here (forms A and B of
// call.h); it writes the report of a failed call.
void SetMessageHandler(lua_State* L, lua_CFunction handler);

// What runs after every protected call made here, failed or not, once the
// stack is as the caller will find it (the script host gives back memory
// there, script/heap.h); null for nothing. A resume is not made here: its
// caller runs what it needs itself.
void SetAfterCall(lua_State* L, void (*afterCall)(lua_State*));

// Calls the value below the `nargs` arguments on top of the stack; on success
// leaves `nresults` results, on failure pops everything and throws
// script::Error. A failure the message handler never saw (no memory left, or
// a failing handler) is reported here, in the handler's words.
void ProtectedCall(lua_State* L, int nargs, int nresults);

// A full garbage collection, as a protected call on the main thread (`L` may
// be a coroutine that failed). It reports nothing and runs no after-call
// function; when it fails (its call finds no memory, a finalizer raises an
// error), what it freed so far stays free. Needs SetMessageHandler or
// SetAfterCall first.
void CollectGarbage(lua_State* L);

// ProtectedWork without its type: `run(L, work)`.
void RunProtected(lua_State* L, int nargs, int nresults, void (*run)(lua_State*, void*),
                  void* work);

// Runs `work(L)` as a protected call: its stack is the `nargs` values on top
// of the stack, and the `nresults` values it leaves on top (nil for any it
// does not leave) come back in their place. What in it raises a Lua error (an
// allocation when the script heap is full, a script's metamethod) or throws
// is reported as ProtectedCall reports, the arguments are popped and
// script::Error is thrown.
template <class F>
void ProtectedWork(lua_State* L, int nargs, int nresults, F work) {
  RunProtected(
      L, nargs, nresults, [](lua_State* S, void* w) { (*static_cast<F*>(w))(S); }, &work);
}

}  // namespace script::bind
