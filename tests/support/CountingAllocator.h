#pragma once

// Counts heap allocations. A test binary that compiles CountingAllocator.cpp has the global
// allocation functions replaced; only allocations made on a thread while it counts are counted,
// so other threads (the framework's, for instance) do not disturb the count.
namespace counting_allocator
{
void start();  // starts counting on the calling thread, from zero
long stop();   // stops counting on the calling thread and returns the count

// Keeps an allocation observable, so the compiler cannot leave out a new/delete pair.
void keep (void* p);
} // namespace counting_allocator
