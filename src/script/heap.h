// The memory of the script state: the standard allocator with a ceiling, so
// that a runaway script meets "not enough memory" as an ordinary Lua error
// long before the machine runs out.
//
// Only growing a block counts against the ceiling; freeing and shrinking
// always succeed, so the collector never fails for lack of memory. The
// ceiling is fixed for the game; a test may lower it.
//
// Once the heap has refused an allocation, what the scripts let go of would
// stay taken: Lua 5.1 collects nothing in an emergency, and its collector,
// paced by allocations that now fail, never ends a cycle. So the program
// runs Recover after every call into the state: after a refusal, it runs a
// full collection, protected. Below the ceiling it does nothing.
//
// A collection that leaves the heap full (less than a 64th of it free) found
// what fills it still in use: a script keeps it. Collecting again at every
// failing call would then cost a full collection each for nothing, so after
// such collections in a row the next one waits for 1, 2, 4 ... and at most
// kMaxWait refusals; a collection that frees room ends the waiting.
#pragma once

#include <cstddef>

struct lua_State;

namespace script {

class ScriptHeap {
 public:
  // Four times and more the largest script heap the sample game reaches.
  static constexpr size_t kLimit = size_t{64} << 20;
  // The longest wait, in refusals, between collections of a full heap.
  static constexpr int kMaxWait = 64;

  // The lua_Alloc of the state; `ud` is the ScriptHeap.
  static void* Alloc(void* ud, void* ptr, size_t osize, size_t nsize);

  // The heap `L` was made on; null for a state on another allocator.
  static ScriptHeap* Of(lua_State* L);

  // After a call into `L` has ended (its stack as its caller will see it):
  // when the heap refused an allocation since the last Recover, a full
  // collection, itself protected, unless it waits (above).
  static void Recover(lua_State* L);

  size_t used() const { return used_; }
  // Whether an allocation was refused since the last Recover.
  bool refused() const { return refused_; }
  // Test seam: another ceiling (kLimit restores the game's), with no
  // collection waiting.
  void set_limit(size_t bytes) {
    limit_ = bytes;
    skip_ = wait_ = 0;
  }

 private:
  size_t used_ = 0;
  size_t limit_ = kLimit;
  bool refused_ = false;
  int skip_ = 0;  // refusals to let pass before the next collection
  int wait_ = 0;  // skip_ after the next collection that leaves the heap full
  bool collecting_ = false;
};

}  // namespace script
