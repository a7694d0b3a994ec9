// Without libFuzzer: replays every seed of the corpus folders given on the command line, and
// from each seed its truncations, single-bit flips and 32-bit fields set to huge values (both
// byte orders), through the fuzz entry point. Run under the sanitizers by CTest. "--positions N"
// before the folders sets at about how many places of each seed the mutations go (512 unless
// given), for readers that need a long time per input.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "fuzz_reader.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Feed(const Bytes& bytes) { LLVMFuzzerTestOneInput(bytes.data(), bytes.size()); }

size_t Mutate(const Bytes& seed, size_t positions) {
  size_t runs = 0;
  const size_t step = seed.size() / positions + 1;
  for (size_t length = 0; length < seed.size(); length += step, ++runs)
    Feed(Bytes(seed.begin(), seed.begin() + length));
  for (size_t i = 0; i < seed.size(); i += step, ++runs) {
    Bytes flipped = seed;
    flipped[i] ^= static_cast<uint8_t>(1u << (i % 8));
    Feed(flipped);
  }
  constexpr uint32_t kHuge[] = {0x7FFFFFFF, 0xFFFFFFFF, 0x80000000, 0x00FFFFFF};
  for (size_t i = 0; i + 4 <= seed.size(); i += step)
    for (uint32_t value : kHuge)
      for (bool bigEndian : {false, true}) {
        Bytes sized = seed;
        for (int k = 0; k < 4; ++k)
          sized[i + k] = static_cast<uint8_t>(value >> (8 * (bigEndian ? 3 - k : k)));
        Feed(sized);
        ++runs;
      }
  return runs;
}

}  // namespace

int main(int argc, char** argv) {
  size_t positions = 512;
  int first = 1;
  if (argc > 2 && std::string_view(argv[1]) == "--positions") {
    positions = std::max<size_t>(1, std::strtoul(argv[2], nullptr, 10));
    first = 3;
  }
  size_t seeds = 0;
  size_t runs = 0;
  for (int a = first; a < argc; ++a)
    for (const auto& entry : std::filesystem::directory_iterator(argv[a])) {
      std::ifstream file(entry.path(), std::ios::binary);
      const Bytes seed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      Feed(seed);
      runs += 1 + Mutate(seed, positions);
      ++seeds;
    }
  std::printf("%zu seeds, %zu inputs\n", seeds, runs);
  return seeds > 0 ? 0 : 1;
}
