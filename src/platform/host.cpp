#include "platform/host.h"

#include <cstdio>

namespace platform {

namespace {

// Until a backend is chosen: no display, a clock that stands still.
bool noDisplay() { return false; }
void nothing() {}
uint64_t zeroTime() { return 0; }
void noSleep(uint64_t, bool) {}
uint64_t seventyHertz() { return 1193182 / 70; }
void noSound(uint16_t, uint64_t) {}

const Backend noBackend{"none", noDisplay, nothing, zeroTime, nothing, noSleep, seventyHertz, noSound, nothing};
const Backend* current = &noBackend;

}  // namespace

void useBackend(const Backend& chosen) { current = &chosen; }
const Backend& backend() { return *current; }

}  // namespace platform
