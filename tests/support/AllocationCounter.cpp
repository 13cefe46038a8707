#include "support/AllocationCounter.h"
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define KZTA_SANITIZER_OWNS_MALLOC 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define KZTA_SANITIZER_OWNS_MALLOC 1
 #endif
#endif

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

#if KZTA_SANITIZER_OWNS_MALLOC
// The sanitizer owns malloc: it reports every allocation, operator new's included, to a hook. (Its
// header for this is not shipped with every compiler; the runtime always has the function.)
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                          void (*) (const volatile void*));

namespace
{
void onAllocation (const volatile void*, std::size_t) { countOne(); }
void onFree (const volatile void*) {}

[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onAllocation, onFree);
} // namespace
#else
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);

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
#endif

namespace vexlor::test
{
int heapAllocationsDuring (const std::function<void()>& work)
{
    // The probe is allocated through a pointer the compiler cannot see through: calling malloc by
    // name, it may assume the call leaves the counter alone.
    static void* (*volatile allocate) (std::size_t) = std::malloc;

    counting = true;
    allocations = 0;
    void* volatile probe = allocate (16);
    const bool counts = allocations == 1;
    allocations = 0;

    work();

    const int made = allocations;
    counting = false;
    std::free (probe);
    return counts ? made : -1;
}
} // namespace vexlor::test
