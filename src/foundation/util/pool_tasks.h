#pragma once

#include <cstddef>
#include <functional>

#include "foundation/util/worker_pool.h"

namespace foundation {

// Runs task(0) .. task(count - 1), each once, on the pool's workers and on the calling thread,
// and returns when all have ended. The caller takes tasks itself rather than wait for a worker,
// so this also ends when every worker is busy (or is the caller) and when the pool drops the
// jobs not begun. The first exception a task throws is thrown here once all have ended.
//
//   RunTasks(TWorkerPool::Shared(), blocks.size(), [&](size_t i) { Pack(blocks[i]); });
void RunTasks(TWorkerPool& pool, size_t count, const std::function<void(size_t)>& task);

}  // namespace foundation
