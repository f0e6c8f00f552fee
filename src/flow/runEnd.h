// How a recorded or replayed run ends, whichever host runs it: the recording
// closed with the tick and the checksum of the world as it stands, the final
// state written when asked for, and a replay's verdict printed (exit code 4
// when it did not end as recorded, 5 when something could not be written).
#pragma once
#include <cstdint>
#include <string>

#include "platform/headless/headless.h"

struct RunEnd {
  bool replaying = false;
  headless::Recording recording;
  std::string finalState;  // where the world's image goes at the end ("": nowhere)
  // What the end found.
  uint32_t tick = 0, checksum = 0;
  bool asRecorded = false;
};
extern RunEnd runEnd;

// The program's end-of-run hook (platform/host.h).
int endRun(int code);
