/*
 * Runs actor update scripts as Lua threads made from the main state and kept in a pool. Start
 * looks up the function, and Step then drives it one frame at a time: the first step pushes the
 * function and the actor and resumes it, and later steps resume it with whether the actor has died
 * and read back a number, where any non-zero value finishes the script. Failures print a report
 * through Fail and finish the coroutine. After a resume in which the script heap refused memory,
 * the heap is recovered, a failed thread being dropped first. CoroutinePool hands out free
 * coroutines and takes them back through Recycle, which makes a new thread when the old one cannot
 * start a new function.
 */
#include "actors/coroutine.h"

#include <cstdio>

#include <lua.hpp>

#include "actors/bullet.h"
#include "actors/push_actor.h"
#include "script/bind/call.h"
#include "script/script.h"

namespace {

lua_State* MainState() { return script::Script::Instance().state(); }

}  // namespace

Coroutine::Coroutine() : main_(MainState()), heap_(script::Script::Instance().heap()) {
  NewThread();
}

Coroutine::~Coroutine() = default;

bool Coroutine::NewThread() {
  lua_State* thread = nullptr;
  try {
    // The thread is made under protection because allocating it can fail; it is left as one result
    // on the main stack.
    script::bind::ProtectedWork(main_, 0, 1,
                                [&thread](lua_State* S) { thread = lua_newthread(S); });
  } catch (const script::Error&) {
    return false;  // reported
  }
  // The reference keeps the thread from being collected once it is popped from the main stack.
  script::bind::LuaRef ref(main_, -1);
  lua_pop(main_, 1);
  if (!ref) return false;
  thread_ = thread;
  threadRef_ = std::move(ref);
  return true;
}

void Coroutine::Start(const std::string& name, Bullet* target) {
  target_ = target;
  try {
    script::bind::PushGlobal(thread_, name.c_str());
  } catch (const script::Error&) {
    Stop();  // the failed look-up is reported
    return;
  }
  func_ = script::bind::LuaRef(thread_, -1);
  lua_pop(thread_, 1);
  // Only a successful look-up readies the coroutine; Recycle is what clears started_ for a new
  // run.
  finished_ = false;
}

void Coroutine::Start(const std::string& table, const std::string& key, Bullet* target) {
  target_ = target;
  try {
    script::bind::PushGlobal(thread_, table.c_str());
    // A global that is not a table is reported with a message in the form of Lua's own index
    // error, without throwing.
    if (!lua_istable(thread_, -1)) {
      const std::string message =
          "attempt to index global '" + table + "' (a " + luaL_typename(thread_, -1) + " value)";
      lua_pop(thread_, 1);
      func_.Reset();
      Fail(message);
      return;
    }
    script::bind::PushField(thread_, -1, key.c_str());
  } catch (const script::Error&) {
    Stop();  // the failed look-up is reported
    return;
  }
  func_ = script::bind::LuaRef(thread_, -1);
  // Pops both the function and the table it came from.
  lua_pop(thread_, 2);
  finished_ = false;
}

void Coroutine::Step() {
  // running_ stops a call made from inside the script from resuming the thread it is running in.
  if (finished_ || running_) return;
  if (!started_) {
    FirstStep();
  } else {
    Resume();
  }
}

void Coroutine::FirstStep() {
  // Set before the push, so a first step that fails is not tried again as a first step.
  started_ = true;
  try {
    // Handing the actor over makes its handle: pushed protected.
    script::bind::ProtectedWork(thread_, 0, 2, [this](lua_State* S) {
      func_.Push(S);
      PushActor(S, target_);
    });
  } catch (const script::Error&) {
    finished_ = true;  // reported
    return;
  }
  if (!ResumeThread()) return;
  // The values of the first yield are dropped unchecked; only later resumes read a number back.
  lua_settop(thread_, 0);
}

void Coroutine::Resume() {
  if (lua_status(thread_) != LUA_YIELD) {
    Fail("cannot resume dead coroutine");
    return;
  }
  // The one resume argument: true once the actor has died, so the script can end itself.
  lua_pushboolean(thread_, target_ != nullptr && target_->isdead);
  if (!ResumeThread()) return;
  const int n = lua_gettop(thread_);
  if (n == 0 || lua_type(thread_, n) != LUA_TNUMBER) {
    Fail("the script's yield or return value is not a number");
    return;
  }
  const int32_t v = script::NumberToInt(lua_tonumber(thread_, n));
  lua_settop(thread_, 0);
  // For example, yielding 0 keeps the script running, while returning 1 finishes it.
  if (v != 0) finished_ = true;
}

bool Coroutine::ResumeThread() {
  running_ = true;
  const int rc = lua_resume(thread_, 1);
  running_ = false;
  const bool failed = rc != 0 && rc != LUA_YIELD;
  if (failed) Fail(script::ErrorText(thread_, -1));
  // Checked after every resume, successful or not.
  if (heap_.refused()) {
    // A failed thread keeps the stack it failed with, and all the script
    // held in it: it goes first, so that the collection gives that back.
    if (failed) DropThread();
    script::ScriptHeap::Recover(main_);
  }
  return !failed;
}

void Coroutine::Fail(const std::string& message) {
  // Level 0 of the coroutine's own stack is where it failed.
  const std::string report = script::ErrorReport(thread_, message, 0);
  std::printf("%s\n", report.c_str());
  std::fflush(stdout);
  // Clearing the stack lets go of the error object and anything else the failed script left there.
  lua_settop(thread_, 0);
  finished_ = true;
}

void Coroutine::Stop() {
  lua_settop(thread_, 0);
  func_.Reset();
  finished_ = true;
}

void Coroutine::DropThread() {
  threadRef_.Reset();
  // A null thread makes the next Recycle create a new one.
  thread_ = nullptr;
}

bool Coroutine::Recycle() {
  // A suspended or failed thread cannot start a new function; a thread whose
  // function returned (or that never ran) can.
  if (thread_ == nullptr || lua_status(thread_) != 0) {
    if (!NewThread()) return false;
  } else {
    lua_settop(thread_, 0);
  }
  started_ = false;
  target_ = nullptr;
  // Marked finished, so a recycled coroutine does not step until it is started again.
  finished_ = true;
  running_ = false;
  return true;
}

CoroutinePool& CoroutinePool::Instance() {
  static CoroutinePool instance;
  return instance;
}

CoroutinePool::CoroutinePool() {
  for (int32_t i = 0; i < kSize; ++i) {
    auto co = std::make_shared<Coroutine>();
    // Coroutines whose thread could not be made are left out, so the pool may hold fewer than
    // kSize.
    if (co->thread() != nullptr) free_.push_back(std::move(co));
  }
}

std::shared_ptr<Coroutine> CoroutinePool::Acquire() {
  // An empty pool gives a null pointer, which callers check before use.
  if (free_.empty()) return {};
  std::shared_ptr<Coroutine> co = std::move(free_.front());
  free_.pop_front();
  return co;
}

void CoroutinePool::Release(std::shared_ptr<Coroutine> co) {
  // A null coroutine, or one that cannot be recycled, is dropped, and the pool shrinks by one.
  if (!co || !co->Recycle()) return;
  free_.push_back(std::move(co));
}
