// The vellmor program: chooses the host backend from the options, then runs
// the game.
#include <cstdio>
#include <string>

#include "flow/hostOptions.h"
#include "flow/startup.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdlBackend.h"
#include "resources/fatalError.h"

namespace {

bool startBackend(const HostOptions& options) {
  if (!options.headless) {
    sdl::start(sdl::Options{options.fullscreen, options.scale, options.mute});
    return true;
  }
  headless::start();
  std::string error;
  if (!options.script.empty() && !headless::loadScriptFile(options.script.c_str(), error)) {
    std::fprintf(stderr, "vellmor: %s: %s\n", options.script.c_str(), error.c_str());
    return false;
  }
  // A minute of virtual time after the last scripted event, then give up.
  headless::setTickLimit(headless::lastScriptedTick() + 18 * 60);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  HostOptions options;
  std::string error;
  if (!parseHostOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "vellmor: %s\n%s\n", error.c_str(), hostUsage);
    return 2;
  }
  if (options.help) {
    std::printf("%s\n", hostUsage);
    return 0;
  }
  if (options.version) {
    std::printf("Vellmor %s\n", versionText);
    return 0;
  }
  if (!startBackend(options)) return 2;
  runVellmor(options.seeded ? options.seed : platform::timeOfDayHundredths());
}
