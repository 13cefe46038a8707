#pragma once

#include <functional>

namespace vexlor::test
{
// The number of heap allocations that work made on the calling thread. The test program counts
// at malloc, where its operator new ends too, or under AddressSanitizer through the sanitizer's
// allocation hook, so C and C++ allocations are both caught. -1 when the counter is not the one in
// use (then the test cannot decide).
int heapAllocationsDuring (const std::function<void()>& work);
} // namespace vexlor::test
