#include "script/heap.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>

#include "script/bind/protect.h"

namespace script {

void* ScriptHeap::Alloc(void* ud, void* ptr, size_t osize, size_t nsize) {
  auto* heap = static_cast<ScriptHeap*>(ud);
  if (nsize == 0) {
    std::free(ptr);
    heap->used_ -= osize;
    return nullptr;
  }
  if (nsize > osize && nsize - osize > heap->limit_ - std::min(heap->used_, heap->limit_)) {
    heap->refused_ = true;
    return nullptr;
  }
  void* block = std::realloc(ptr, nsize);
  if (block == nullptr) {
    heap->refused_ = true;
    return nullptr;
  }
  heap->used_ = heap->used_ - osize + nsize;
  return block;
}

ScriptHeap* ScriptHeap::Of(lua_State* L) {
  void* ud = nullptr;
  return lua_getallocf(L, &ud) == &ScriptHeap::Alloc ? static_cast<ScriptHeap*>(ud) : nullptr;
}

void ScriptHeap::Recover(lua_State* L) {
  ScriptHeap* heap = Of(L);
  // A finalizer that the collection runs may call into the state: what it
  // meets waits for the next call.
  if (heap == nullptr || !heap->refused_ || heap->collecting_) return;
  heap->refused_ = false;
  if (heap->skip_ > 0) {
    --heap->skip_;
    return;
  }
  // A refusal during the collection's own call sets the mark again.
  heap->collecting_ = true;
  bind::CollectGarbage(L);
  heap->collecting_ = false;
  const size_t free = heap->limit_ - std::min(heap->used_, heap->limit_);
  if (free < heap->limit_ / 64) {
    heap->wait_ = std::clamp(heap->wait_ * 2, 1, kMaxWait);
    heap->skip_ = heap->wait_;
  } else {
    heap->wait_ = 0;
  }
}

}  // namespace script
