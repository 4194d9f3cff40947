// Watches the allocations of the actor test program: while a watch is open,
// every call of the global operator new is counted. The program replaces
// operator new for this (allocation_watch.cpp); AddressSanitizer builds keep
// their own allocator, so there QV_WATCH_ALLOCATIONS is 0 and the tests skip
// their allocation checks.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define QV_WATCH_ALLOCATIONS 0
#else
#define QV_WATCH_ALLOCATIONS 1
#endif

#if QV_WATCH_ALLOCATIONS
struct Allocations {
  size_t count = 0;
  size_t largest = 0;  // bytes
};

// Starts counting from zero.
void StartWatchingAllocations();
// Stops counting and answers what was allocated since the start.
Allocations StopWatchingAllocations();
#endif
