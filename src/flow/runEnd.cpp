#include "flow/runEnd.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "flow/hostOptions.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/recording.h"
#include "platform/scriptedInput.h"
#include "world/savedGame.h"

RunEnd runEnd;

namespace {

// False, with the reason, when the file could not be written whole.
bool writeFinalState(const std::string& path, std::string& reason) {
  uint8_t image[savedGameSize];
  encodeSavedGame(image);
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file && std::fwrite(image, 1, sizeof image, file) == sizeof image;
  written = file && std::fclose(file) == 0 && written;
  if (!written) reason = errno != 0 ? std::strerror(errno) : "write failed";
  return written;
}

}  // namespace

// The checksum of the world as the run ends: closes a recording with it, and
// for a replay says whether it ended as recorded (exit code 4 if not). A
// recording, screenshot or final state that could not be written makes it
// exit code 5, unless the game had already failed.
int endRun(int code) {
  runEnd.checksum = savedGameChecksum();
  runEnd.tick = uint32_t(platform::backend().now() / platform::timerCyclesPerTick);
  bool written = platform::finishRecording(runEnd.checksum) && platform::scriptedCapturesWritten();
  std::string reason;
  if (!runEnd.finalState.empty() && !writeFinalState(runEnd.finalState, reason)) {
    std::fprintf(stderr, "vellmor: cannot write %s: %s\n", runEnd.finalState.c_str(), reason.c_str());
    written = false;
  }
  if (code == 0 && !written) code = incompleteOutputExit;
  if (!runEnd.replaying) return code;
  runEnd.asRecorded = runEnd.checksum == runEnd.recording.checksum && runEnd.tick == runEnd.recording.endTick;
  std::printf("replay: tick %u, final state %08x, %s\n", unsigned(runEnd.tick), unsigned(runEnd.checksum),
              runEnd.asRecorded ? "as recorded" : "NOT as recorded");
  if (!runEnd.asRecorded && runEnd.tick != runEnd.recording.endTick)
    std::printf("replay: the recording ended at tick %u\n", unsigned(runEnd.recording.endTick));
  return runEnd.asRecorded ? code : 4;
}
