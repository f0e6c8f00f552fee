// Showing one picture in a 960 x 720 window: palette conversion and the
// sharp scaling, beside a plain copy of the same output for scale.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/present.h"

namespace {

// A 960 x 720 output, three times 320 x 240, so both benchmarks write the same number of 32-bit
// pixels.
constexpr int outWidth = 960, outHeight = 720;

void BM_ConvertAndScale(benchmark::State& state) {
  std::vector<uint8_t> picture(64000);
  // Spreads the 64000 palette indices so the scaler reads many different entries rather than one
  // colour over and over.
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint8_t(i * 31 / 7);
  uint8_t palette[768];
  // Each palette byte is i % 64, so every component stays within 0 to 63.
  for (int i = 0; i < 768; ++i) palette[i] = uint8_t(i % 64);
  std::vector<uint32_t> out(size_t(outWidth) * outHeight);
  platform::PictureScaler scaler;
  for (auto _ : state) {
    scaler.scale(picture.data(), palette, out.data(), outWidth, outHeight);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  // Counts the output written each iteration: 960 * 720 * 4 = 2,764,800 bytes, the same figure the
  // plain copy below reports.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size() * sizeof(uint32_t)));
}
BENCHMARK(BM_ConvertAndScale);

void BM_CopyOutputBuffer(benchmark::State& state) {
  std::vector<uint32_t> from(size_t(outWidth) * outHeight, 0x123456), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  // The same byte count as the scaling benchmark, so this copy is the baseline it is read against.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(to.size() * sizeof(uint32_t)));
}
BENCHMARK(BM_CopyOutputBuffer);

}  // namespace
