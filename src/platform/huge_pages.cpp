/*
 * Rounds the buffer's start up and its end down to 2 MiB boundaries, so that madvise covers only
 * pages wholly inside it.
 */
#include "platform/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

void AdviseHugePages(void* memory, size_t bytes) {
  const auto start = reinterpret_cast<uintptr_t>(memory);
  // A 3 MiB buffer at address 1 MiB gives first = 2 MiB and last = 4 MiB.
  const uintptr_t first = (start + kHugePageSize - 1) & ~uintptr_t{kHugePageSize - 1};
  const uintptr_t last = (start + bytes) & ~uintptr_t{kHugePageSize - 1};
  if (memory == nullptr || last <= first) return;
  ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace platform
