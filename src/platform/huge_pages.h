#pragma once

#include <cstddef>

namespace platform {

// Large buffers sit on huge pages where the kernel allows them: a fresh buffer then takes a few
// page faults per 2 MiB instead of 512, which is most of the cost of filling new memory.
constexpr size_t kHugePageSize = size_t{2} << 20;

// Advises the whole 2 MiB pages inside [memory, memory + bytes) for huge pages. Only advice: a
// kernel without them, or a buffer too small to hold one, changes nothing.
void AdviseHugePages(void* memory, size_t bytes);

}  // namespace platform
