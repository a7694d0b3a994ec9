/*
 * Times the conversions between Windows-1252 and UTF-8 on the same repeated phrase, with a plain
 * copy into a new string as the reference. Each loop includes the allocation of its result.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "platform/cp1252.h"
#include "ratio.h"

namespace {

// Windows-1252 text as settings and album files hold it: mostly ASCII with some accents.
std::string SampleCp1252(size_t size) {
  // The literal is split after \xED because a hex escape takes in the hex digits that follow, and
  // the letter a is one.
  const std::string phrase =
      "Fotograf\xED"
      "a de la boda en M\xE1laga, p\xE1gina 12 \x96 \x80 9,95; ";
  std::string s;
  while (s.size() < size) s += phrase;
  // The cut may fall inside the phrase but not inside a character, as Windows-1252 uses one byte
  // for each.
  s.resize(size);
  return s;
}

void BM_Cp1252ToUtf8(benchmark::State& state) {
  const std::string input = SampleCp1252(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::Cp1252ToUtf8(input));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_Utf8ToCp1252(benchmark::State& state) {
  const std::string input =
      platform::Cp1252ToUtf8(SampleCp1252(static_cast<size_t>(state.range(0))));
  // The UTF-8 input is longer than range(0), as accents take two bytes and the euro sign three;
  // the throughput below counts the Windows-1252 size.
  for (auto _ : state) benchmark::DoNotOptimize(platform::Utf8ToCp1252(input));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The reference: copying the same bytes into a new string.
void BM_CodecMemcpy(benchmark::State& state) {
  const std::string input = SampleCp1252(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    std::string out(input.size(), '\0');
    std::memcpy(out.data(), input.data(), input.size());
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(BM_Cp1252ToUtf8)->Arg(65536);
BENCHMARK(BM_Utf8ToCp1252)->Arg(65536);
BENCHMARK(BM_CodecMemcpy)->Arg(65536);

}  // namespace

PB_RATIO(cp1252_to_utf8_vs_memcpy, "BM_Cp1252ToUtf8/65536", "BM_CodecMemcpy/65536", 30.0);
PB_RATIO(utf8_to_cp1252_vs_memcpy, "BM_Utf8ToCp1252/65536", "BM_CodecMemcpy/65536", 45.0);
