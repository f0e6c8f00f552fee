#include "flow/hostOptions.h"

#include <cstdlib>

const char* const hostUsage =
    "usage: vellmor [--fullscreen] [--scale N] [--mute] [--volume N] [--speaker cone|raw] [--no-gamepad]\n"
    "               [--data DIR] [--screenshot-scale N] [--seed N] [--record FILE]\n"
    "               [--headless [--script FILE]] [--replay FILE] [--final-state FILE] [--help] [--version]";

const char* const hostHelp =
    "Vellmor: find the chalice and bring it home.\n"
    "\n"
    "  --fullscreen        start full screen (Alt+Enter switches)\n"
    "  --scale N           a window of 320*N x 240*N pixels (1-16, default 3)\n"
    "  --mute              no sound device\n"
    "  --volume N          the speaker's loudness, 0-100 (default 50)\n"
    "  --speaker raw       the bare square wave (default cone: softened as a speaker's cone did)\n"
    "  --no-gamepad        leave game controllers alone (by default the d-pad and left stick\n"
    "                      steer, A drops, B and Back quit, Start pauses; A and B answer dialogs)\n"
    "  --data DIR          look for the data files in DIR too\n"
    "  --screenshot-scale N  F12's screenshots 320*N x 240*N (1-8; 1: 320 x 200)\n"
    "  --seed N            start the random numbers from N\n"
    "  --record FILE       write every input event to FILE, as a recording\n"
    "  --replay FILE       play a recording back, then say whether it ended as recorded\n"
    "  --final-state FILE  at the end, write the world to FILE as a saved game\n"
    "  --headless          no window and no sound, a virtual clock (tests, tools)\n"
    "  --script FILE       with --headless: key and mouse events by clock tick\n"
    "  --help, --version   say so and stop\n"
    "\n"
    "Files: the data files VELLMOR.IDF, VELLMOR.IMG and VELLMOR.TXT are looked for in\n"
    "the current folder, then in --data DIR (or $VELLMOR_DATA), then in the installed\n"
    "data folder (share/vellmor beside the program's bin/), then in data/ beside the\n"
    "program (a build). The saved game VELLMOR.SAV stays in the current folder when\n"
    "the game was started from its data and may write there; otherwise it goes to\n"
    "$XDG_DATA_HOME/vellmor/ (~/.local/share/vellmor/ by default). F12 writes a\n"
    "screenshot into screenshots/ beside the saved game.\n"
    "\n"
    "Exit codes: 0 the game ended, 1 it could not start, 2 bad options or a bad\n"
    "script or recording, 3 a headless script left the game waiting, 4 a replay\n"
    "did not end as recorded, 5 the game ended but a recording, a scripted\n"
    "screenshot or the final state could not be written whole.";

namespace {

bool readScale(const std::string& text, int& scale) {
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  scale = std::atoi(text.c_str());
  return scale >= 1 && scale <= 16;
}

bool readVolume(const std::string& text, int& volume) {
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  volume = std::atoi(text.c_str());
  return volume <= 100;
}

bool readSpeaker(const std::string& text, bool& raw) {
  raw = text == "raw";
  return text == "raw" || text == "cone";
}

bool readSeed(const std::string& text, uint32_t& seed) {
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
  seed = uint32_t(value);
  return value <= 0xFFFFFFFFull;
}

}  // namespace

bool readHostArguments(int argc, const char* const* argv, HostOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    const bool hasFile = hasValue && argv[i + 1][0] != '\0';
    if (arg == "--headless") options.headless = true;
    else if (arg == "--fullscreen") options.fullscreen = true;
    else if (arg == "--mute") options.mute = true;
    else if (arg == "--no-gamepad") options.gamepad = false;
    else if (arg == "--help" || arg == "-h") options.help = true;
    else if (arg == "--version") options.version = true;
    else if (arg == "--scale" && hasValue && readScale(argv[i + 1], options.scale)) ++i;
    else if (arg == "--volume" && hasValue && readVolume(argv[i + 1], options.volume)) ++i;
    else if (arg == "--speaker" && hasValue && readSpeaker(argv[i + 1], options.rawSpeaker)) ++i;
    else if (arg == "--screenshot-scale" && hasValue && readScale(argv[i + 1], options.screenshotScale) &&
             options.screenshotScale <= 8)
      ++i;
    else if (arg == "--script" && hasFile) options.script = argv[++i];
    else if (arg == "--record" && hasFile) options.record = argv[++i];
    else if (arg == "--replay" && hasFile) options.replay = argv[++i];
    else if (arg == "--final-state" && hasFile) options.finalState = argv[++i];
    else if (arg == "--data" && hasValue) options.data = argv[++i];
    else if (arg == "--seed" && hasValue && readSeed(argv[i + 1], options.seed)) {
      options.seeded = true;
      ++i;
    } else {
      error = arg == "--scale"              ? "--scale takes a whole number from 1 to 16"
              : arg == "--screenshot-scale" ? "--screenshot-scale takes a whole number from 1 to 8"
              : arg == "--volume"           ? "--volume takes a whole number from 0 to 100"
              : arg == "--speaker"          ? "--speaker takes cone or raw"
              : arg == "--script" || arg == "--record" || arg == "--replay" || arg == "--final-state"
                  ? arg + " takes a file name"
              : arg == "--data" ? "--data takes a folder"
              : arg == "--seed" ? "--seed takes a whole number from 0 to 4294967295"
                                : "unknown option '" + arg + "'";
      return false;
    }
  }
  return true;
}

bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error) {
  if (!readHostArguments(argc, argv, options, error)) return false;
  if (!options.script.empty() && !options.headless) {
    error = "--script needs --headless";
    return false;
  }
  if (!options.replay.empty() && (!options.script.empty() || options.seeded || !options.record.empty())) {
    error = "--replay takes its events and seed from the recording: no --script, --seed or --record with it";
    return false;
  }
  return true;
}
