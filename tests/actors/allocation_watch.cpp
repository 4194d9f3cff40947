/*
 * Counts the calls of the global operator new, and the largest request, while a watch is open, by
 * replacing global new and delete with malloc and free.
 */
#include "allocation_watch.h"

#include <cstdlib>
#include <new>

#if QV_WATCH_ALLOCATIONS
namespace {
bool watching = false;
Allocations seen;
}  // namespace

void StartWatchingAllocations() {
  seen = Allocations{};
  watching = true;
}

Allocations StopWatchingAllocations() {
  watching = false;
  return seen;
}

void* operator new(size_t n) {
  if (watching) {
    ++seen.count;
    if (n > seen.largest) seen.largest = n;
  }
  // A zero-byte request asks malloc for one byte, so it still gets a usable pointer.
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
// GCC takes the free() in a replaced delete for a mismatch with new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif
