// The headless backend's event scripts and recordings. A file is read twice,
// a block at a time: checked whole before the game starts (so a mistake is
// named with its line before anything runs), then read again as the clock
// reaches its lines. However long it is, only a block of it and the events of
// the lines due are held.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/headless/headless.h"
#include "platform/keyNames.h"
#include "platform/scriptedInput.h"

namespace headless {

namespace {

// A line as long as any script needs (a `type` line of a few thousand
// characters); longer is a mistake, or not a script at all.
constexpr size_t maxLineBytes = 4096;
constexpr uint64_t maxFileBytes = uint64_t(1) << 30;

// Bytes of a file or a line as a message shows them: control bytes escaped.
std::string shown(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = uint8_t(c);
    if (byte >= 32 && byte != 127) {
      out += c;
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", unsigned(byte));
    out += escaped;
  }
  return out;
}

// ---- lines ----------------------------------------------------------------

// The lines of a file, read a block at a time, or of a text in memory.
struct LineSource {
  int fd = -1;
  std::string_view text;  // when there is no file
  std::vector<char> block;
  size_t at = 0, filled = 0;
  uint64_t bytes = 0;
  int number = 0;

  // The next byte, or -1 at the end; -2 when the file cannot be read.
  int nextByte() {
    if (fd < 0) return at < text.size() ? uint8_t(text[at++]) : -1;
    if (at == filled) {
      ssize_t got = 0;
      do got = ::read(fd, block.data(), block.size());
      while (got < 0 && errno == EINTR);
      if (got < 0) return -2;
      at = 0;
      filled = size_t(got);
      if (filled == 0) return -1;
    }
    return uint8_t(block[at++]);
  }

  // The next line without its end (and a carriage return before it); false
  // at the end of the text, or with `problem` set.
  bool next(std::string& line, std::string& problem) {
    line.clear();
    int byte = nextByte();
    if (byte == -1) return false;
    ++number;
    for (; byte >= 0 && byte != '\n'; byte = nextByte()) {
      if (line.size() == maxLineBytes) {
        problem = "longer than " + std::to_string(maxLineBytes) + " characters";
        return false;
      }
      line += char(byte);
    }
    if (byte == -2) {
      problem = std::string("cannot be read: ") + std::strerror(errno);
      return false;
    }
    bytes += line.size() + 1;
    if (bytes > maxFileBytes) {
      problem = "the file goes on past 1 GiB, more than any script needs";
      return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);  // a byte-order mark
    return true;
  }
};

// The words of a line, split at blanks.
struct Words {
  std::string_view rest;

  static bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
  void skipBlanks() {
    size_t n = 0;
    while (n < rest.size() && blank(rest[n])) ++n;
    rest.remove_prefix(n);
  }
  bool next(std::string_view& word) {
    skipBlanks();
    size_t n = 0;
    while (n < rest.size() && !blank(rest[n])) ++n;
    word = rest.substr(0, n);
    rest.remove_prefix(n);
    return !word.empty();
  }
  bool atEnd() {
    skipBlanks();
    return rest.empty();
  }
};

// ---- event lines ------------------------------------------------------------

enum class Action : uint8_t { press, release, tap, type, mouse, close, shot, late };

// One event line, read.
struct EventLine {
  uint32_t tick = 0;
  Action action = Action::press;
  uint8_t scanCode = 0;
  bool grey = false;
  int x = 0, y = 0;
  uint16_t buttons = 0;
  uint32_t lateTicks = 0, latePoll = 0;
  std::string text;       // type: the characters; shot: the file
  uint32_t lastTick = 0;  // of the events it makes
};

// Events may lie up to about two months of play ahead; later ticks are a
// mistake, and keeping them small lets the run's end limit never wrap.
bool withinScript(uint64_t tick, std::string& problem) {
  if (tick <= maxScriptTick) return true;
  problem = "tick " + std::to_string(tick) + " is beyond the last allowed, " + std::to_string(maxScriptTick);
  return false;
}

bool digitsOnly(std::string_view word) { return !word.empty() && word.find_first_not_of("0123456789") == word.npos; }

bool parseTick(std::string_view word, uint32_t previous, uint32_t& tick, std::string& problem) {
  const bool relative = !word.empty() && word[0] == '+';
  const std::string_view digits = relative ? word.substr(1) : word;
  if (!digitsOnly(digits) || digits.size() > 9) {
    problem = "bad tick '" + shown(word) + "'";
    return false;
  }
  uint64_t at = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), at);
  if (relative) at += previous;
  if (!withinScript(at, problem)) return false;
  tick = uint32_t(at);
  return true;
}

// A whole number within [low, high], and nothing else in the word.
bool readNumber(Words& words, long low, long high, long& value) {
  std::string_view word;
  if (!words.next(word) || word.size() > 6) return false;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size() && value >= low && value <= high;
}

// A screenshot goes inside the current folder: a script names the pictures
// it takes, never any other file.
bool insideCurrentFolder(std::string_view path) {
  if (path.empty() || path[0] == '/') return false;
  for (size_t start = 0; start <= path.size();) {
    const size_t slash = std::min(path.find('/', start), path.size());
    if (path.substr(start, slash - start) == "..") return false;
    start = slash + 1;
  }
  return true;
}

bool readKey(Words& words, EventLine& line, std::string& problem) {
  std::string_view name;
  words.next(name);
  if (!platform::keyByName(std::string(name), line.scanCode, line.grey)) {
    problem = "unknown key '" + shown(name) + "'";
    return false;
  }
  line.lastTick = line.tick + (line.action == Action::tap ? 1 : 0);
  return withinScript(line.lastTick, problem);
}

bool readType(Words& words, EventLine& line, std::string& problem) {
  words.skipBlanks();
  line.text = std::string(words.rest);
  for (const char c : line.text) {
    uint8_t scan = 0;
    if (!platform::characterKey(c, scan)) {
      problem = "cannot type '" + shown(std::string_view(&c, 1)) + "'";
      return false;
    }
  }
  const uint64_t last = uint64_t(line.tick) + 2 * line.text.size();
  if (!withinScript(last, problem)) return false;
  line.lastTick = uint32_t(last);
  return true;
}

bool readMouse(Words& words, EventLine& line, std::string& problem) {
  long x = 0, y = 0;
  if (!readNumber(words, 0, 319, x) || !readNumber(words, 0, 199, y)) {
    problem = "mouse needs x from 0 to 319 and y from 0 to 199";
    return false;
  }
  line.x = int(x);
  line.y = int(y);
  for (std::string_view button; words.next(button);) {
    if (button == "left") line.buttons |= 1;
    else if (button == "right") line.buttons |= 2;
    else if (button == "middle") line.buttons |= 4;
    else {
      problem = "unknown button '" + shown(button) + "'";
      return false;
    }
  }
  return true;
}

bool readShot(Words& words, EventLine& line, bool recording, std::string& problem) {
  std::string_view path;
  if (recording) problem = "a recording only feeds input: it takes no screenshots";
  else if (!words.next(path)) problem = "shot needs a file name";
  else if (!insideCurrentFolder(path))
    problem = "shot writes only inside the current folder (no absolute path, no '..'): '" + shown(path) + "'";
  line.text = std::string(path);
  return problem.empty();
}

// "late <ticks> poll <n>": the recorded game's clock jumped on.
bool readLate(Words& words, EventLine& line, std::string& problem) {
  std::string_view ticks, pollWord, poll;
  if (!words.next(ticks) || !words.next(pollWord) || !words.next(poll) || pollWord != "poll" || !digitsOnly(ticks) ||
      ticks.size() > 9 || !digitsOnly(poll) || poll.size() > 9 || !words.atEnd()) {
    problem = "late needs \"late <ticks> poll <n>\"";
    return false;
  }
  std::from_chars(ticks.data(), ticks.data() + ticks.size(), line.lateTicks);
  std::from_chars(poll.data(), poll.data() + poll.size(), line.latePoll);
  const uint64_t last = uint64_t(line.tick) + line.lateTicks;
  if (line.lateTicks == 0 || !withinScript(last, problem)) {
    if (problem.empty()) problem = "late needs at least 1 tick";
    return false;
  }
  line.lastTick = uint32_t(last);
  return true;
}

bool readAction(Words& words, std::string_view action, bool recording, EventLine& line, std::string& problem) {
  line.lastTick = line.tick;
  if (action == "press" || action == "release" || action == "tap") {
    line.action = action == "press" ? Action::press : action == "release" ? Action::release : Action::tap;
    return readKey(words, line, problem);
  }
  if (action == "type") {
    line.action = Action::type;
    return readType(words, line, problem);
  }
  if (action == "mouse") {
    line.action = Action::mouse;
    return readMouse(words, line, problem);
  }
  if (action == "close") {
    line.action = Action::close;
    return true;
  }
  if (action == "shot") {
    line.action = Action::shot;
    return readShot(words, line, recording, problem);
  }
  if (action == "late") {
    line.action = Action::late;
    return readLate(words, line, problem);
  }
  problem = "unknown action '" + shown(action) + "'";
  return false;
}

void scheduleLine(const EventLine& line) {
  switch (line.action) {
    case Action::press:
    case Action::release:
    case Action::tap:
      if (line.action != Action::release) scheduleKey(line.tick, line.scanCode, line.grey, false);
      if (line.action != Action::press) scheduleKey(line.lastTick, line.scanCode, line.grey, true);
      return;
    case Action::type: {
      uint32_t tick = line.tick;
      for (const char c : line.text) {
        uint8_t scan = 0;
        platform::characterKey(c, scan);
        scheduleKey(tick, scan, false, false);
        scheduleKey(tick + 1, scan, false, true);
        tick += 2;
      }
      return;
    }
    case Action::mouse: return scheduleMouse(line.tick, line.x, line.y, line.buttons);
    case Action::close: return scheduleClose(line.tick);
    case Action::shot: return scheduleCapture(line.tick, line.text);
    case Action::late: return platform::scheduleLateJump({line.tick, line.latePoll, line.lastTick});
  }
}

// ---- scripts and recordings ---------------------------------------------------

// A recording's header and end lines: "version <v>", "seed <n>" and
// "end <tick> <checksum>".
enum class Stage { version, seed, events, ended };

// Reads a script, or a recording (its header, its events, its end), line by
// line; event lines must not go back in time.
struct ScriptReader {
  LineSource source;
  bool recording = false;
  std::string version;
  Stage stage = Stage::events;
  uint32_t previous = 0;
  Recording header;

  bool readHeader(Words& words, std::string_view first, std::string& problem) {
    std::string_view value;
    if (stage == Stage::version) {
      if (first != "version" || !words.next(value) || !words.atEnd())
        problem = "a recording starts with \"version <version>\"";
      else if (value != version) problem = "recorded by version " + shown(value) + ", this is version " + version;
      stage = Stage::seed;
      return problem.empty();
    }
    uint64_t seed = 0;
    if (first != "seed" || !words.next(value) || !digitsOnly(value) || value.size() > 10 || !words.atEnd() ||
        (std::from_chars(value.data(), value.data() + value.size(), seed), seed > 0xFFFFFFFFull))
      problem = "the second line of a recording is \"seed <0 to 4294967295>\"";
    header.seed = uint32_t(seed);
    stage = Stage::events;
    return problem.empty();
  }

  bool readEnd(Words& words, std::string& problem) {
    std::string_view tickWord, checksum;
    uint32_t tick = 0;
    if (!words.next(tickWord) || !words.next(checksum) || !words.atEnd() ||
        !parseTick(tickWord, previous, tick, problem) || checksum.size() != 8 ||
        checksum.find_first_not_of("0123456789abcdef") != checksum.npos) {
      if (problem.empty()) problem = "the end line is \"end <tick> <checksum: 8 hex digits>\"";
      return false;
    }
    if (tick < previous) {
      problem = "the end line's tick is before the last event's";
      return false;
    }
    header.endTick = tick;
    std::from_chars(checksum.data(), checksum.data() + checksum.size(), header.checksum, 16);
    stage = Stage::ended;
    return true;
  }

  bool readEvent(Words& words, std::string_view when, EventLine& line, std::string& problem) {
    line = EventLine{};
    std::string_view action;
    if (!parseTick(when, previous, line.tick, problem)) return false;
    if (line.tick < previous) {
      problem = "tick " + std::to_string(line.tick) + " is before the previous line's, " + std::to_string(previous) +
                " (lines go in time order)";
      return false;
    }
    if (!words.next(action)) {
      problem = "no action";
      return false;
    }
    if (!readAction(words, action, recording, line, problem)) return false;
    previous = line.tick;
    return true;
  }

  // The next event line; false at the end, or with `error` set.
  bool next(EventLine& line, std::string& error) {
    std::string text, problem;
    while (source.next(text, problem)) {
      text.resize(std::min(text.find('#'), text.size()));
      Words words{text};
      std::string_view first;
      if (!words.next(first)) continue;
      bool read = false;
      if (recording && stage == Stage::ended) problem = "a line after the end line";
      else if (recording && (stage == Stage::version || stage == Stage::seed)) read = readHeader(words, first, problem);
      else if (recording && first == "end") read = readEnd(words, problem);
      else if (readEvent(words, first, line, problem)) return true;
      if (!read) break;
    }
    if (problem.empty() && recording && stage != Stage::ended) problem = "no end line, so the recording was cut short";
    if (!problem.empty()) error = "line " + std::to_string(source.number) + ": " + problem;
    return false;
  }
};

// Checks every line, noting the last tick its events reach.
bool checkWhole(ScriptReader& reader, std::string& error) {
  EventLine line;
  uint32_t last = 0;
  while (reader.next(line, error)) last = std::max(last, line.lastTick);
  if (!error.empty()) return false;
  platform::noteScriptedTick(last);
  return true;
}

bool scheduleWhole(ScriptReader& reader, std::string& error) {
  error.clear();
  EventLine line;
  while (reader.next(line, error)) scheduleLine(line);
  return error.empty();
}

// ---- a file played as the clock reaches its lines ---------------------------

struct Stream {
  ScriptReader reader;
  std::string path;
  EventLine due;
  bool holding = false;
};
Stream stream;

void endStream() {
  platform::setScriptFeed(nullptr);
  if (stream.reader.source.fd >= 0) ::close(stream.reader.source.fd);
  stream = Stream{};
}

void feedStream(uint32_t tick) {
  for (;;) {
    if (!stream.holding) {
      std::string error;
      if (!stream.reader.next(stream.due, error)) {
        if (!error.empty()) {
          platform::consoleWriteLine(("vellmor: " + stream.path + ": " + error + " (changed while it played)").c_str());
          endStream();
          platform::exitProgram(2);
        }
        return endStream();
      }
      stream.holding = true;
    }
    if (stream.due.tick > tick) return;
    scheduleLine(stream.due);
    stream.holding = false;
  }
}

// Opens a regular file (a pipe or a device cannot be read twice, and may
// never end).
int openScript(const char* path, std::string& error) {
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot read ") + path + ": " + std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = std::string(path) + ": not a regular file (a script or recording is a file read from its start)";
    ::close(fd);
    return -1;
  }
  return fd;
}

// Checks the file whole, then plays it from its start as the clock goes.
bool streamFile(const char* path, ScriptReader reader, std::string& error) {
  error.clear();
  endStream();
  reader.source.fd = openScript(path, error);
  if (reader.source.fd < 0) return false;
  reader.source.block.resize(size_t(1) << 16);
  ScriptReader checked = reader;
  if (!checkWhole(checked, error) || ::lseek(reader.source.fd, 0, SEEK_SET) != 0) {
    if (error.empty()) error = std::string("cannot read ") + path + ": " + std::strerror(errno);
    ::close(reader.source.fd);
    return false;
  }
  stream.reader = std::move(reader);
  stream.reader.header = checked.header;
  stream.path = path;
  platform::setScriptFeed(feedStream);
  return true;
}

ScriptReader recordingReader(const std::string& version) {
  ScriptReader reader;
  reader.recording = true;
  reader.version = version;
  reader.stage = Stage::version;
  return reader;
}

}  // namespace

bool loadScript(const std::string& text, std::string& error) {
  ScriptReader reader;
  reader.source.text = text;
  return scheduleWhole(reader, error);
}

bool loadRecording(const std::string& text, const std::string& version, Recording& recording, std::string& error) {
  ScriptReader reader = recordingReader(version);
  reader.source.text = text;
  if (!scheduleWhole(reader, error)) return false;
  recording = reader.header;
  return true;
}

bool loadScriptFile(const char* path, std::string& error) { return streamFile(path, ScriptReader{}, error); }

bool loadRecordingFile(const char* path, const std::string& version, Recording& recording, std::string& error) {
  if (!streamFile(path, recordingReader(version), error)) return false;
  recording = stream.reader.header;
  return true;
}

void stopScriptFile() { endStream(); }

}  // namespace headless
