#pragma once

// Each fuzz target defines this entry point: it feeds the bytes to one picture reader and lets
// only that reader's own errors pass; anything else (another exception, a sanitizer report)
// is a finding.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
