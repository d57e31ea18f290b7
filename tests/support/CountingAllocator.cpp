/*
 * Replaces the global allocation functions so that each operator new, plain or aligned, throwing
 * or not, goes through malloc or aligned_alloc and bumps a per-thread counter while counting is
 * on. start resets the counter and switches counting on, and stop switches it off and returns the
 * total. Every operator delete frees with free.
 */
#include "tests/support/CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace
{
void* volatile keptAllocation = nullptr;
thread_local bool counting = false;
thread_local long allocations = 0;

void* allocate (std::size_t size)
{
    if (counting)
        ++allocations;
    // A zero-byte request asks malloc for 1 byte, because malloc(0) may return null, which would
    // throw bad_alloc.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t align)
{
    if (counting)
        ++allocations;
    const auto a = static_cast<std::size_t> (align);
    // aligned_alloc needs a size that is a multiple of the alignment: 10 bytes at alignment 64
    // becomes (10+63)/64*64 = 64.
    if (void* p = std::aligned_alloc (a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}
} // namespace

namespace counting_allocator
{
void start()
{
    allocations = 0;
    counting = true;
}

long stop()
{
    counting = false;
    return allocations;
}

void keep (void* p)
{
    keptAllocation = p;
}
} // namespace counting_allocator

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms turn the bad_alloc from allocate into a null return.
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
// free fits every form, since both allocate paths use the malloc family.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
