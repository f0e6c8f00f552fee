// A long script or recording played from its file: the events of every line
// handed to the game at their ticks, as a replay does. Its memory stays that
// of a block of the file and the lines due, however long the file.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/scriptedInput.h"

namespace {

// About `megabytes` of key and mouse lines, one a tick; the lines written.
long writeEvents(const std::string& path, int megabytes) {
  std::ofstream file(path);
  long lines = 0;
  for (uint64_t bytes = 0; bytes < uint64_t(megabytes) << 20; ++lines) {
    const std::string line =
        std::to_string(lines + 1) + (lines % 3 == 0   ? " press Right"
                                     : lines % 3 == 1 ? " release Right"
                                                      : " mouse " + std::to_string(lines % 320) + " 100 left");
    file << line << '\n';
    bytes += line.size() + 1;
  }
  return lines;
}

void BM_ReplayFileOfEvents(benchmark::State& state) {
  const int megabytes = int(state.range(0));
  const std::string path = "/tmp/vellmor-bench-events-" + std::to_string(megabytes) + ".txt";
  const long lines = writeEvents(path, megabytes);
  for (auto _ : state) {
    headless::start();
    std::string error;
    if (!headless::loadScriptFile(path.c_str(), error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    const uint32_t last = platform::lastScriptedTick();
    while (platform::tickCount() < last) {
      headless::advanceTicks(std::min<uint32_t>(64, last - platform::tickCount()));
      platform::resetKeyboard();  // the keys go nowhere
    }
  }
  std::remove(path.c_str());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["lines"] = double(lines);
  state.counters["time_per_line"] = benchmark::Counter(double(lines) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ReplayFileOfEvents)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
