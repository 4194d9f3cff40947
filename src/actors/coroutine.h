// Actor update scripts as Lua coroutines: one Lua thread per running script,
// from a pool of 1024 created once, so no thread is made during play.
//
// Protocol: Acquire, Start, one Step per frame while not finished, Release.
// The first step calls the function with its actor and ignores what it
// yields; each later step hands the script the actor's `isdead` as the
// result of its yield and finishes when the yielded or returned number is
// not 0.
//
// Failures never escape: a failing look-up of the function is reported like
// a failing call of form A and leaves the coroutine finished; a failing
// resume (a runtime error, a dead or non-function value, a result that is
// not a number) writes "ERROR: ", the message and the backtrace of the
// coroutine's own stack to standard output and stops the script (finished).
// Every allocation the program makes on a thread or for one runs protected
// (script/bind/protect.h): with the script heap full, it fails as a reported
// Lua error. A thread that comes back to the pool suspended or failed is
// replaced by a fresh one in the same slot; when no fresh one can be made
// (reported), the coroutine leaves the pool for good. A thread whose
// function returned is reused as it is.
//
// A resume during which the script heap refused an allocation is followed
// by the heap's recovery (script/heap.h). A thread that failed then is let
// go first, so that the collection frees what its stack held; its coroutine
// gets a fresh thread when it comes back to the pool.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "script/bind/lua_ref.h"
#include "script/heap.h"

struct lua_State;
class Bullet;

class Coroutine {
 public:
  Coroutine();
  virtual ~Coroutine();
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;

  // Runs the global function `name` for `target`.
  void Start(const std::string& name, Bullet* target);
  // Runs field `key` of the global table `table`; a global that is not a
  // table is reported as a script error and the coroutine stays finished.
  void Start(const std::string& table, const std::string& key, Bullet* target);

  // One step: the first resume or a later one. Does nothing when finished.
  void Step();

  bool finished() const { return finished_; }
  void set_finished(bool f) { finished_ = f; }
  bool running() const { return running_; }
  bool started() const { return started_; }
  const script::bind::LuaRef& func() const { return func_; }
  Bullet* target() const { return target_; }
  lua_State* thread() const { return thread_; }

  // Back to the free state; replaces the thread unless its function
  // returned normally. False when it needed a new thread and none could be
  // made. Called by the pool only.
  bool Recycle();

 private:
  void FirstStep();
  void Resume();
  // Resumes the thread with the one argument pushed on it; false when the
  // script failed (already reported).
  bool ResumeThread();
  // Stops the script without a report (its failure was reported already).
  void Stop();
  // Reports a failed resume with the thread's backtrace and stops the script.
  void Fail(const std::string& message);
  // False, with thread_ unchanged, when no thread could be made (reported).
  bool NewThread();
  // Lets the thread go; thread_ is null until NewThread.
  void DropThread();

  lua_State* main_ = nullptr;       // the script host's state; never closed
  script::ScriptHeap& heap_;        // its heap
  lua_State* thread_ = nullptr;     // null when none could be made, or dropped
  script::bind::LuaRef threadRef_;  // keeps thread_ alive
  bool started_ = false;            // the first step has run
  script::bind::LuaRef func_;
  bool finished_ = true;
  bool running_ = false;
  Bullet* target_ = nullptr;
};

class CoroutinePool {
 public:
  static constexpr int32_t kSize = 1024;
  static CoroutinePool& Instance();

  // The front free coroutine, or empty when none is free.
  std::shared_ptr<Coroutine> Acquire();
  // Back to the end of the free list; dropped instead when it cannot be
  // made free (no new thread for it), so the pool shrinks.
  void Release(std::shared_ptr<Coroutine> co);
  int32_t FreeCount() const { return static_cast<int32_t>(free_.size()); }

 private:
  CoroutinePool();
  std::deque<std::shared_ptr<Coroutine>> free_;
};
