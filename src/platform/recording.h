// Recording the input the game receives, as a headless script that plays it
// back: a version line, a seed line, then every key, mouse and close event
// with the clock tick at which it reached the game (and a late line where a
// busy machine fell behind the game's clock), and an end line with the last
// tick and the final state's checksum (a file without it was cut short).
#pragma once
#include <cstdint>
#include <string>

#include "platform/scriptedClock.h"

namespace platform {

// False, with the reason, if the file cannot be created.
bool startRecording(const std::string& path, const char* version, uint32_t seed, std::string& error);
bool isRecording();

// Called where each event reaches the game (keyboard, mouse, window), and
// where the game's clock jumped on to keep up with the real one.
void recordKey(uint8_t scanCode, bool greyKey, bool released);
void recordMouse(int column, int row, uint16_t buttons);
void recordClose();
void recordLate(const LateJump& jump);

// The end line, then the file is closed. False if anything of the recording
// could not be written (the console has said which file and why, once, when
// it happened).
bool finishRecording(uint32_t finalChecksum);
// A run stopped before its end: the file is closed without its end line, as a
// recording cut short (a replay refuses it).
void abandonRecording();

}  // namespace platform
