#include "script/heap.h"

#include <algorithm>
#include <cstdlib>

namespace script {

void* ScriptHeap::Alloc(void* ud, void* ptr, size_t osize, size_t nsize) {
  auto* heap = static_cast<ScriptHeap*>(ud);
  if (nsize == 0) {
    std::free(ptr);
    heap->used_ -= osize;
    return nullptr;
  }
  if (nsize > osize && nsize - osize > heap->limit_ - std::min(heap->used_, heap->limit_)) {
    return nullptr;
  }
  void* block = std::realloc(ptr, nsize);
  if (block == nullptr) return nullptr;
  heap->used_ = heap->used_ - osize + nsize;
  return block;
}

}  // namespace script
