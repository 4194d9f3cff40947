// The memory of the script state: the standard allocator with a ceiling, so
// that a runaway script meets "not enough memory" as an ordinary Lua error
// long before the machine runs out.
//
// Only growing a block counts against the ceiling; freeing and shrinking
// always succeed, so the collector never fails for lack of memory. The
// ceiling is fixed for the game; a test may lower it.
#pragma once

#include <cstddef>

namespace script {

class ScriptHeap {
 public:
  // Four times and more the largest script heap the sample game reaches.
  static constexpr size_t kLimit = size_t{64} << 20;

  // The lua_Alloc of the state; `ud` is the ScriptHeap.
  static void* Alloc(void* ud, void* ptr, size_t osize, size_t nsize);

  size_t used() const { return used_; }
  // Test seam: another ceiling; kLimit restores the game's.
  void set_limit(size_t bytes) { limit_ = bytes; }

 private:
  size_t used_ = 0;
  size_t limit_ = kLimit;
};

}  // namespace script
