#include "support/AllocationCounter.h"
#include <cstdlib>

extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);

namespace
{
thread_local bool counting = false;
thread_local int allocations = 0;

void countOne() noexcept
{
    if (counting)
        ++allocations;
}
} // namespace

extern "C" void* malloc (std::size_t size) noexcept
{
    countOne();
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size) noexcept
{
    countOne();
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* p, std::size_t size) noexcept
{
    countOne();
    return __libc_realloc (p, size);
}

namespace vexlor::test
{
int heapAllocationsDuring (const std::function<void()>& work)
{
    counting = true;
    allocations = 0;
    void* volatile probe = std::malloc (16);
    const bool counts = allocations == 1;
    allocations = 0;

    work();

    const int made = allocations;
    counting = false;
    std::free (probe);
    return counts ? made : -1;
}
} // namespace vexlor::test
